#include "main/instancechannel.h"

#include "model/appointmentmodel.h"
#include "model/recordtypes.h"
#include "model/taskcategory.h"
#include "store/storemanager.h"
#include "support/registeredstores.h"
#include "time/recordingpersistence.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <future>

namespace {
// A home folder of its own for a copy of the app, sharing the test's runtime
// folder so that copies on the same documents folder find each other.
QProcessEnvironment appEnvironment(const QString& home, const QString& runtime) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    return env;
}
}  // namespace

class TestInstanceChannel : public QObject {
    Q_OBJECT

private:
    QTemporaryDir runtime;  // 0700, as a runtime folder must be

    void startApp(QProcess& app, const QString& home, const QStringList& args = {}) {
        app.setProcessEnvironment(appEnvironment(home, runtime.path()));
        app.setProcessChannelMode(args.isEmpty() ? QProcess::ForwardedChannels : QProcess::ForwardedErrorChannel);
        app.start(QStringLiteral(PW_APP), args);
        QVERIFY(app.waitForStarted(10000));
    }
    // Runs a second start to its end; its first line of output.
    QString runApp(const QString& home, const QStringList& args) {
        QProcess p;
        startApp(p, home, args);
        if (!p.waitForFinished(60000)) return QStringLiteral("(still running)");
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return QStringLiteral("(failed)");
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // A recording kept from an earlier run, last seen `agoMs` before now.
    static away::StoredRecording keepRecording(const QString& docs, qint64 agoMs) {
        ActiveRecording r;
        r.startTime = QDateTime::currentDateTime().addMSecs(-agoMs - 3'600'000);
        r.taskId = QStringLiteral("task-r");
        r.activityId = QStringLiteral("act-w");
        r.displayLabel = QStringLiteral("Research • Writing");
        r.color = 0xFF4CAF50u;
        const QDateTime lastSeen = QDateTime::currentDateTime().addMSecs(-agoMs);
        RecordingPersistence(docs).save(r, lastSeen);
        return {r, RecordingPersistence(docs).loadStored()->lastSeen};
    }
    static void endApp(QProcess& app) {
        app.terminate();
        if (!app.waitForFinished(10000)) app.kill();
    }

private slots:
    void initTestCase() {
        QVERIFY(runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }

    void namesFollowTheFolder() {
        QTemporaryDir a;
        QTemporaryDir b;
        QCOMPARE(InstanceChannel::serverName(a.path()), InstanceChannel::serverName(a.path() + "/./"));
        QVERIFY(InstanceChannel::serverName(a.path()) != InstanceChannel::serverName(b.path()));
        QVERIFY(InstanceChannel::serverName(a.path()).startsWith(runtime.path() + "/"));
    }

    // No copy listening, or one that accepts but never answers (it hangs):
    // the second start goes on, and the store locks decide.
    void unreachableCopies() {
        QTemporaryDir docs;
        QVERIFY(!InstanceChannel::askRunningCopyToShow(docs.path(), 500));

        QLocalServer hung;
        QVERIFY(hung.listen(InstanceChannel::serverName(docs.path())));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!InstanceChannel::askRunningCopyToShow(docs.path(), 500));
        QVERIFY(timer.elapsed() < 5000);
    }

    // The real app started a second time on the same folder asks the running
    // copy to show itself, exits, and opens no store.
    void secondStartHandsOff() {
        QTemporaryDir home;
        const QString docs = home.path() + "/Documents";
        QVERIFY(QDir().mkpath(docs));
        InstanceChannel running;
        QVERIFY(running.listen(docs));
        QSignalSpy shown(&running, &InstanceChannel::showRequested);

        QProcess second;
        startApp(second, home.path());
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 60000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(QDir(docs).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // Beyond "show", a request and its argument reach the handler, and its
    // reply comes back to the second start.
    void requestsAndReplies() {
        QTemporaryDir docs;
        InstanceChannel running;
        QVERIFY(running.listen(docs.path()));
        auto ask = [&](const InstanceChannel::Request& r) {
            auto reply = std::async(std::launch::async, [&] { return InstanceChannel::send(docs.path(), r, 10000); });
            // The running copy answers from this thread's event loop.
            if (!QTest::qWaitFor([&] { return reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                                 15000))
                return std::optional<QString>(QStringLiteral("(no answer)"));
            return reply.get();
        };
        QCOMPARE(ask({"stop", ""}), std::optional<QString>("Not understood: stop"));
        QList<InstanceChannel::Request> seen;
        running.setHandler([&](const InstanceChannel::Request& r) {
            seen.append(r);
            return QStringLiteral("did %1\nsomething").arg(r.command);
        });
        QCOMPARE(ask({"meeting", "1765 x"}), std::optional<QString>("did meeting something"));
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().command, QStringLiteral("meeting"));
        QCOMPARE(seen.first().argument, QStringLiteral("1765 x"));
        QCOMPARE(ask({InstanceChannel::Show, ""}), std::optional<QString>(InstanceChannel::Shown));
        QCOMPARE(seen.size(), 1);
    }

    // --start-last and --stop from a second start reach the running copy,
    // which records and saves; with no copy running, --stop with nothing
    // kept says so and opens nothing.
    void startAndStopFromOutside() {
        QTemporaryDir home;
        const QString docs = home.path() + "/Documents";
        QVERIFY(QDir().mkpath(docs));
        QCOMPARE(runApp(home.path(), {"--stop"}), QStringLiteral("Not recording"));
        QCOMPARE(QDir(docs).entryList(QDir::Files), QStringList());
        {
            RegisteredStores stores(docs);
            stores.openTyped<TaskCategory>("taskCategories")
                .add(std::make_shared<TaskCategory>("Research", QStringLiteral("task-r"), 0xFF4CAF50u, std::nullopt,
                                                    QList<ActivityTag>{ActivityTag("Writing", QStringLiteral("act-w"))},
                                                    0));
            const QDateTime end = QDateTime::currentDateTime().addSecs(-3600);
            stores.openTyped<AppointmentModel>("appointmentsBox")
                .add(std::make_shared<AppointmentModel>(end.addSecs(-600), end, QStringLiteral("task-r"), std::nullopt,
                                                        QStringLiteral("act-w")));
        }
        QProcess first;
        startApp(first, home.path());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(InstanceChannel::serverName(docs)), 60000);

        QCOMPARE(runApp(home.path(), {"--start-last"}), QStringLiteral("Recording Research • Writing"));
        QVERIFY(RecordingPersistence(docs).load());
        QVERIFY(runApp(home.path(), {"--stop"}).startsWith(QStringLiteral("Stopped Research • Writing after 00:0")));
        QVERIFY(!RecordingPersistence(docs).load());
        QCOMPARE(runApp(home.path(), {"--stop"}), QStringLiteral("Not recording"));
        QCOMPARE(runApp(home.path(), {"--bogus"}), QStringLiteral("(failed)"));
        QCOMPARE(first.state(), QProcess::Running);
        endApp(first);
    }

    // While start-up asks about a recording from long ago, a second start
    // finds the running copy (not the locks) and brings the question
    // forward. Ended by SIGTERM before an answer, the copy leaves the kept
    // recording as it was, to be asked about at the next start.
    void secondStartWhileTheQuestionIsOpen() {
        QTemporaryDir home;
        const QString docs = home.path() + "/Documents";
        QVERIFY(QDir().mkpath(docs));
        const away::StoredRecording kept = keepRecording(docs, 2 * 24 * 3'600'000LL);
        QProcess first;
        startApp(first, home.path());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(InstanceChannel::serverName(docs)), 60000);

        QCOMPARE(runApp(home.path(), {}), QString());
        QCOMPARE(runApp(home.path(), {"--start-last"}),
                 QStringLiteral("The app is asking about a recording from its last run first"));
        QCOMPARE(first.state(), QProcess::Running);

        first.terminate();
        QVERIFY(first.waitForFinished(20000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
        const auto after = RecordingPersistence(docs).loadStored();
        QVERIFY(after);
        QCOMPARE(after->lastSeen, kept.lastSeen);
        QCOMPARE(after->recording.startTime, kept.recording.startTime);
    }

    // SIGTERM while recording: the app ends through its quit and writes the
    // last second, where the ticks write once a minute.
    void terminationKeepsTheLastSecond() {
        QTemporaryDir home;
        const QString docs = home.path() + "/Documents";
        QVERIFY(QDir().mkpath(docs));
        const away::StoredRecording kept = keepRecording(docs, 60'000);  // short: resumed without asking
        QProcess app;
        startApp(app, home.path());
        // Resumed: the file is written once at the resume.
        QDateTime resumed;
        QTRY_VERIFY_WITH_TIMEOUT((resumed = RecordingPersistence(docs).loadStored()->lastSeen) > kept.lastSeen, 60000);
        // Long enough after that write that a lost tail would show.
        QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentDateTime() > resumed.addMSecs(2500), 10000);

        const QDateTime signalled = QDateTime::currentDateTime();
        QCOMPARE(::kill(pid_t(app.processId()), SIGTERM), 0);
        QVERIFY(app.waitForFinished(20000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        const auto after = RecordingPersistence(docs).loadStored();
        QVERIFY(after);
        QVERIFY2(
            after->lastSeen >= signalled.addMSecs(-1000),
            qPrintable(QStringLiteral("last seen %1, signalled %2")
                           .arg(after->lastSeen.toString(Qt::ISODateWithMs), signalled.toString(Qt::ISODateWithMs))));
        QCOMPARE(after->recording.startTime, kept.recording.startTime);
    }

    // Two copies of the real app: the first listens once it has started, the
    // second hands off to it and exits while the first runs on.
    void twoCopiesOfTheApp() {
        QTemporaryDir home;
        const QString name = InstanceChannel::serverName(home.path() + "/Documents");
        QProcess first;
        startApp(first, home.path());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(name), 60000);

        QProcess second;
        startApp(second, home.path());
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);

        first.terminate();
        if (!first.waitForFinished(10000)) first.kill();
    }
};

QTEST_MAIN(TestInstanceChannel)
#include "tst_instancechannel.moc"
