#include "platform/systemdtimerscheduler.h"
#include "store/apperror.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Stand-ins for systemd-run and systemctl, first on PATH: each call writes
// its program name and arguments, NUL-separated, to its own file and exits
// with the status found in "status-<program>" (0 when there is none), after
// waiting for "go-<program>" to exist when "hold-<program>" does.
const char* FakeScript = R"sh(#!/bin/sh
dir=$(dirname "$0")
n=$(ls "$dir" | grep -c '^call\.')
printf '%s\0' "$(basename "$0")" "$@" > "$dir/call.$n"
if [ -f "$dir/hold-$(basename "$0")" ]; then
  while [ ! -f "$dir/go-$(basename "$0")" ]; do sleep 0.05; done
fi
status=0
[ -f "$dir/status-$(basename "$0")" ] && status=$(cat "$dir/status-$(basename "$0")")
exit "$status"
)sh";
}  // namespace

class TestSystemdTimerScheduler : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;
    QString m_bin;
    QString m_cli;

    QList<QStringList> calls() const {
        QList<QStringList> out;
        for (int n = 0;; ++n) {
            QFile f(m_bin + QStringLiteral("/call.%1").arg(n));
            if (!f.open(QIODevice::ReadOnly)) return out;
            QStringList args = QString::fromUtf8(f.readAll()).split(QChar(0));
            args.removeLast();  // after the last NUL
            out.append(args);
        }
    }
    void setStatus(const QString& program, int status) {
        touch(QStringLiteral("status-") + program, QByteArray::number(status));
    }
    void touch(const QString& name, const QByteArray& content = {}) {
        QFile f(m_bin + QLatin1Char('/') + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    static void waitIdle(SystemdTimerScheduler& s) { QTRY_VERIFY_WITH_TIMEOUT(!s.isBusy(), 20000); }

private slots:
    void initTestCase() {
        m_bin = m_tmp.path() + QStringLiteral("/bin");
        QVERIFY(QDir().mkpath(m_bin));
        for (const QString& name :
             {QStringLiteral("systemd-run"), QStringLiteral("systemctl"), QStringLiteral("plumwick-cli")}) {
            QFile f(m_bin + QLatin1Char('/') + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(FakeScript);
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        }
        m_cli = m_bin + QStringLiteral("/plumwick-cli");
        qputenv("PATH", (m_bin + QLatin1Char(':')).toLocal8Bit() + qgetenv("PATH"));
    }
    void init() {
        for (const QString& f : QDir(m_bin).entryList({QStringLiteral("call.*"), QStringLiteral("status-*"),
                                                       QStringLiteral("hold-*"), QStringLiteral("go-*")}))
            QFile::remove(m_bin + QLatin1Char('/') + f);
    }

    // User text reaches systemd-run as single arguments, unchanged but for
    // "$", which systemd would expand and which "$$" keeps literal.
    void scheduleHandsOverAnArgumentList() {
        SystemdTimerScheduler s(m_cli);
        const QString title = QStringLiteral("Meeting in 15 minutes");
        const QString body = QStringLiteral("Budget \"Q1\"; 'x' $(rm -rf ~) `id` & | > a\nsecond line $HOME");
        const QDateTime at(QDate(2026, 3, 7), QTime(8, 45), Qt::UTC);
        s.schedule(200661915, title, body, at, QStringLiteral("abc"));
        waitIdle(s);

        const QList<QStringList> c = calls();
        QCOMPARE(c.size(), 1);
        const QStringList expected = {
            QStringLiteral("systemd-run"),
            QStringLiteral("--user"),
            QStringLiteral("--quiet"),
            QStringLiteral("--collect"),
            QStringLiteral("--unit=plumwick-reminder-200661915"),
            QStringLiteral("--description=Plum Wick meeting reminder"),
            QStringLiteral("--on-calendar=2026-03-07 08:45:00 UTC"),
            QStringLiteral("--timer-property=AccuracySec=1s"),
            QStringLiteral("--timer-property=RemainAfterElapse=no"),
            QStringLiteral("--"),
            m_cli,
            QStringLiteral("notify"),
            QStringLiteral("--id"),
            QStringLiteral("200661915"),
            QStringLiteral("--title"),
            title,
            QStringLiteral("--body"),
            QStringLiteral("Budget \"Q1\"; 'x' $$(rm -rf ~) `id` & | > a\nsecond line $$HOME"),
            QStringLiteral("--payload"),
            QStringLiteral("abc"),
        };
        QCOMPARE(c.first(), expected);
    }

    void instantIsWrittenInUtc() {
        SystemdTimerScheduler s(m_cli);
        const QDateTime at = QDateTime(QDate(2026, 7, 1), QTime(12, 0), Qt::OffsetFromUTC, 2 * 3600);
        QVERIFY(s.scheduleArguments(1, "t", "b", at, std::nullopt)
                    .contains(QStringLiteral("--on-calendar=2026-07-01 10:00:00 UTC")));
        QVERIFY(!s.scheduleArguments(1, "t", "b", at, std::nullopt).contains(QStringLiteral("--payload")));
    }

    // Stopping a timer that is not there is success; other failures are told.
    void cancelStopsTheTimer_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("fails");
        QTest::newRow("stopped") << 0 << false;
        QTest::newRow("never scheduled") << 5 << false;
        QTest::newRow("no manager") << 1 << true;
    }
    void cancelStopsTheTimer() {
        QFETCH(int, status);
        setStatus(QStringLiteral("systemctl"), status);
        SystemdTimerScheduler s(m_cli);
        QSignalSpy failed(&s, &SystemdTimerScheduler::failed);
        QFETCH(bool, fails);
        s.cancel(42);
        waitIdle(s);
        QCOMPARE(failed.count(), fails ? 1 : 0);
        QCOMPARE(calls(),
                 (QList<QStringList>{{QStringLiteral("systemctl"), QStringLiteral("--user"), QStringLiteral("--quiet"),
                                      QStringLiteral("stop"), QStringLiteral("plumwick-reminder-42.timer")}}));
    }

    // A failing run is told once, however many calls of it failed.
    void failuresAreToldOnce() {
        setStatus(QStringLiteral("systemd-run"), 1);
        SystemdTimerScheduler s(m_cli);
        QSignalSpy failed(&s, &SystemdTimerScheduler::failed);
        for (int id : {1, 2, 3}) s.schedule(id, "t", "b", QDateTime::currentDateTimeUtc(), std::nullopt);
        waitIdle(s);
        QCOMPARE(calls().size(), 3);
        QCOMPARE(failed.count(), 1);
        QVERIFY(failed[0][0].toString().startsWith(QStringLiteral("Could not schedule a meeting reminder")));
        // A later run that fails is told again.
        s.cancel(4);
        setStatus(QStringLiteral("systemctl"), 1);
        s.cancel(5);
        waitIdle(s);
        QCOMPARE(failed.count(), 2);
    }

    // An edit's eleven cancels and its schedules return at once, while the
    // programs still run, and run one at a time in the order asked.
    void callsRunInOrderWithoutWaiting() {
        touch(QStringLiteral("hold-systemctl"));
        SystemdTimerScheduler s(m_cli);
        for (int id = 1; id <= 11; ++id) s.cancel(id);
        for (int id : {60, 30}) s.schedule(id, "t", "b", QDateTime::currentDateTimeUtc(), std::nullopt);
        // Returned while the first systemctl still waits for its go.
        QVERIFY(s.isBusy());
        QTRY_COMPARE_WITH_TIMEOUT(calls().size(), 1, 10000);
        touch(QStringLiteral("go-systemctl"));
        waitIdle(s);
        const QList<QStringList> c = calls();
        QCOMPARE(c.size(), 13);
        for (int i = 0; i < 11; ++i) QCOMPARE(c[i].last(), SystemdTimerScheduler::unitName(i + 1) + ".timer");
        QCOMPARE(c[11].first(), QStringLiteral("systemd-run"));
        QVERIFY(c[11].contains(QStringLiteral("--unit=plumwick-reminder-60")));
        QVERIFY(c[12].contains(QStringLiteral("--unit=plumwick-reminder-30")));
    }

    // A program that hangs is ended after the time-out and told; the queue
    // goes on with the next call.
    void aHangingCallIsEndedAndTold() {
        touch(QStringLiteral("hold-systemctl"));
        SystemdTimerScheduler s(m_cli);
        s.setTimeoutMs(300);
        QSignalSpy failed(&s, &SystemdTimerScheduler::failed);
        s.cancel(7);
        s.schedule(8, "t", "b", QDateTime::currentDateTimeUtc(), std::nullopt);
        waitIdle(s);
        QCOMPARE(failed.count(), 1);
        QVERIFY(failed[0][0].toString().contains(QStringLiteral("did not finish in time")));
        QCOMPARE(calls().size(), 2);
        QCOMPARE(calls().last().first(), QStringLiteral("systemd-run"));
    }

    // Calls still queued when the scheduler ends (the app quits) are made.
    void queuedCallsAreMadeBeforeTheEnd() {
        {
            SystemdTimerScheduler s(m_cli);
            for (int id = 1; id <= 3; ++id) s.cancel(id);
        }
        QCOMPARE(calls().size(), 3);
    }

    void availability() {
        QVERIFY(SystemdTimerScheduler(m_cli).isAvailable());
        QVERIFY(!SystemdTimerScheduler(m_bin + QStringLiteral("/missing-cli")).isAvailable());
        setStatus(QStringLiteral("systemctl"), 1);
        QVERIFY(!SystemdTimerScheduler(m_cli).isAvailable());
    }
};

QTEST_GUILESS_MAIN(TestSystemdTimerScheduler)
#include "tst_systemdtimerscheduler.moc"
