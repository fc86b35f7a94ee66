#include "model/appointmentmodel.h"
#include "model/recordtypes.h"
#include "platform/localtime.h"
#include "store/storemanager.h"
#include "support/registeredstores.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

// Two processes on one store directory: the lock, and a date-time written in
// one time zone and read in another. This test runs in Europe/Berlin.
class TestStoreProcess : public QObject {
    Q_OBJECT

private slots:
    void lockHeldByAnotherProcess();
    void dateTimeReadInAnotherZone();
};

void TestStoreProcess::lockHeldByAnotherProcess() {
    QTemporaryDir dir;
    QProcess holder;
    holder.start(QStringLiteral(PW_STORE_HELPER), {"hold", dir.path(), "todoItems"});
    QVERIFY(holder.waitForStarted());
    QVERIFY(holder.waitForReadyRead(20000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("open"));

    // As if the holder were compacting right now.
    {
        QFile compacting(dir.filePath("todoitems.plumc"));
        QVERIFY(compacting.open(QIODevice::WriteOnly));
        compacting.write("in progress");
    }
    {
        StoreManager manager(dir.path());
        try {
            manager.open(QStringLiteral("TodoItems"));
            QFAIL("the open should fail while another process holds the lock");
        } catch (const StoreLockedError& e) {
            QVERIFY(e.message().contains(QStringLiteral("todoitems.lock")));
            QCOMPARE(e.lockPath(), dir.filePath("todoitems.lock"));
            // The holder named itself in the lock file.
            QCOMPARE(e.holderPid(), holder.processId());
            QCOMPARE(e.holderProgram(), QStringLiteral("pw_store_helper"));
        }
        QVERIFY(!manager.isOpen(QStringLiteral("todoItems")));
        // The failed open must not have touched the holder's files: the lock is
        // taken before leftover files are settled.
        QVERIFY(QFile::exists(dir.filePath("todoitems.lock")));
        QVERIFY(QFile::exists(dir.filePath("todoitems.plumc")));
    }

    holder.kill();  // dies without closing: the kernel releases the lock
    QVERIFY(holder.waitForFinished(20000));

    StoreManager manager(dir.path());
    Store& s = manager.open(QStringLiteral("todoItems"));
    QVERIFY(!QFile::exists(dir.filePath("todoitems.plumc")));  // now it is a leftover
    s.put("id", "value");
    QCOMPARE(s.length(), 1);
}

void TestStoreProcess::dateTimeReadInAnotherZone() {
    QCOMPARE(QTimeZone::systemTimeZoneId(), QByteArray("Europe/Berlin"));
    QTemporaryDir dir;
    QProcess writer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TZ"), QStringLiteral("America/New_York"));
    writer.setProcessEnvironment(env);
    writer.start(QStringLiteral(PW_STORE_HELPER), {"write", dir.path(), "appointmentsBox"});
    QVERIFY(writer.waitForFinished(20000));
    QCOMPARE(writer.exitCode(), 0);
    const QList<QByteArray> out = writer.readAllStandardOutput().trimmed().split(' ');
    QCOMPARE(out.size(), 2);
    QCOMPARE(out[0], QByteArray("0"));
    // 10:00:00.250 on 7 March 2026 in New York (UTC-5) is 15:00:00.250 UTC.
    const qint64 expectedMs = QDateTime(QDate(2026, 3, 7), QTime(15, 0, 0, 250), Qt::UTC).toMSecsSinceEpoch();
    QCOMPARE(out[1].toLongLong(), expectedMs);

    RegisteredStores manager(dir.path());
    auto entry = manager.openTyped<AppointmentModel>(QStringLiteral("appointmentsBox")).get(0);
    QVERIFY(entry);
    QCOMPARE(entry->startTime.ms, expectedMs);
    QVERIFY(!entry->startTime.utc);
    QCOMPARE(entry->startTime.toDateTime().time(), QTime(16, 0, 0, 250));  // Berlin, UTC+1
    QCOMPARE(entry->startTime.toDateTime().offsetFromUtc(), 3600);
    QCOMPARE(LocalTime::system().timeOf(entry->startTime), QTime(16, 0, 0, 250));
    QCOMPARE(entry->endTime.toDateTime().time(), QTime(16, 30, 0, 250));
}

QTEST_GUILESS_MAIN(TestStoreProcess)
#include "tst_storeprocess.moc"
