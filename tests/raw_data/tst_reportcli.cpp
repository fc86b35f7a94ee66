// Runs the built plumwick-cli on temporary store folders (Europe/London).
#include "backupfixtures.h"
#include "meetings/notificationservice.h"
#include "model/storenames.h"
#include "raw_data/rawbackupservice.h"
#include "support/clirunner.h"
#include "support/registeredstores.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {
// Joins names and contents in name order, so two results are equal only if no file was added,
// removed, renamed or changed in between.
QByteArray filesOf(const QString& dir) {
    QByteArray all;
    for (const QFileInfo& fi : QDir(dir).entryInfoList(QDir::Files, QDir::Name)) {
        QFile f(fi.filePath());
        f.open(QIODevice::ReadOnly);
        all += fi.fileName().toUtf8() + '\n' + f.readAll();
    }
    return all;
}

// The units of the reminders a meeting may have scheduled, as the desktop's
// timers name them; its 15-minute step stands for all.
QString reminderUnit(const QString& meetingId) {
    // The modulo is applied before the multiplication: an id of 123456789 leaves 3456789, the root
    // is 345678900 and the unit number 345678915. The largest root is 1999999900, so adding 15
    // still fits a 32-bit int.
    const int root = NotificationService::stableIdForMeeting(meetingId) % 20000000 * 100;
    return QStringLiteral("plumwick-reminder-%1.timer").arg(root + 15);
}

// A stand-in for systemctl, first on PATH: it answers every call with success
// and appends its arguments as one line to "calls" beside it.
QProcessEnvironment withFakeSystemctl(const QString& bin) {
    QDir().mkpath(bin);
    QFile script(bin + QStringLiteral("/systemctl"));
    if (script.open(QIODevice::WriteOnly)) {
        // "$*" joins the arguments with spaces, so a test can search for "stop " followed by a
        // unit name. The >> keeps the lines of earlier calls, and the file comes into being only
        // with the first call.
        script.write("#!/bin/sh\necho \"$*\" >> \"$(dirname \"$0\")/calls\"\nexit 0\n");
        // A newly written file is not executable, and a search along PATH would pass over it.
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only this copy of the environment is changed. The test's own PATH stays as it is, and the
    // rest of PATH still follows for the other programs the script needs.
    env.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    return env;
}

// Opens the stores of a folder the ordinary way and returns their content as one backup. With the
// same moment passed in, backups of equal data can be compared byte for byte. The stores go out of
// scope on return, so the folder can be used by a command afterwards.
QByteArray backupOf(const QString& dir, const QDateTime& moment) {
    RegisteredStores stores(dir);
    return RawBackupService::buildBackup(stores, moment);
}
}  // namespace

// Each test runs the command line as a separate process on folders of its own, so locks and files
// are shared between processes as in real use. The exit codes expected here are 0 for success, 1
// when a well-formed command is refused (stores in use, unsupported backup version) and 2 for bad
// arguments, a backup file that does not exist or output that cannot be written.
class TestReportCli : public QObject {
    Q_OBJECT
private slots:
    void badInput_data();
    void badInput();
    void readsWhileTheAppHoldsTheStores();
    void writingCommandsSayWhoHoldsTheStores_data();
    void writingCommandsSayWhoHoldsTheStores();
    void backupRestoreAndWipe();
    void backupToAFullOutputFails();
    void restoreAndWipeCancelTheRemindersOfChangedMeetings();
    void killedMidRestoreLeavesOldOrNew();
};

void TestReportCli::badInput_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::newRow("unknown kind") << QStringList{"csv", "bogus"} << 2;
    QTest::newRow("no kind") << QStringList{"csv"} << 2;
    QTest::newRow("unknown option") << QStringList{"backup", "--bogus"} << 2;
    // badInput appends --dir and the folder, so the command line really ends in "--out --dir
    // <folder>". A word does follow --out, and the run must still be rejected.
    QTest::newRow("option without value") << QStringList{"csv", "weekly", "--out"} << 2;
    // Has the right shape but names no real day, so checking the pattern alone would not be
    // enough.
    QTest::newRow("bad date") << QStringList{"summary", "--from", "2025-02-30"} << 2;
    QTest::newRow("date not padded") << QStringList{"summary", "--to", "2025-3-1"} << 2;
    QTest::newRow("date with a letter") << QStringList{"summary", "--to", "2025-0a-01"} << 2;
    // Begins with the valid date 2025-03-01, so a parser that stops after ten characters would
    // accept it.
    QTest::newRow("date with more after it") << QStringList{"summary", "--to", "2025-03-011"} << 2;
    QTest::newRow("date with other separators") << QStringList{"summary", "--to", "2025/03/01"} << 2;
    // Both dates are valid by themselves; only their order is wrong.
    QTest::newRow("from after to") << QStringList{"summary", "--from", "2025-03-02", "--to", "2025-03-01"} << 2;
    QTest::newRow("bad level") << QStringList{"summary", "--level", "project"} << 2;
    QTest::newRow("bad top") << QStringList{"summary", "--top", "ten"} << 2;
    QTest::newRow("missing backup file") << QStringList{"restore", "/no/such/file.json"} << 2;
    QTest::newRow("wipe without --yes") << QStringList{"wipe"} << 2;
}

void TestReportCli::badInput() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QTemporaryDir dir;
    const CliRun r = runCli(args << QStringLiteral("--dir") << dir.path());
    QCOMPARE(r.exitCode, status);
    // A rejected command must print nothing on standard output, where a caller might take it for a
    // report, and must not create any store files in the folder.
    QVERIFY(r.out.isEmpty());
    QCOMPARE(r.err.count('\n'), 1);  // one line
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestReportCli::readsWhileTheAppHoldsTheStores() {
    QTemporaryDir dir;
    // Stays open to the end of the test, so every command below runs against held stores.
    RegisteredStores app(dir.path());
    fillStores(app, backupFixture());
    const QByteArray before = filesOf(dir.path());

    CliRun r = runCli({"csv", "weekly", "--dir", dir.path()});
    QCOMPARE(r.exitCode, 0);
    // The expected text comes from the same report function applied to the fixture, so this checks
    // how the command loads and prints the data, not the report's own layout.
    QCOMPARE(r.out, CsvReports::weeklyTotalsCsv(backupFixture().tasks, backupFixture().entries));

    r = runCli({"summary", "--dir", dir.path(), "--from", "2025-03-03", "--to", "2025-03-10", "--level", "subtask"});
    QCOMPARE(r.exitCode, 0);
    const QString text = QString::fromUtf8(r.out);
    // Both end dates count, so 3 to 10 March is 8 days, and 2.2 h over 8 days is 0.275, shown as
    // 0.3.
    QVERIFY2(
        text.startsWith(QStringLiteral("Span: 2025-03-03 \u2192 2025-03-10 (8 days)\nTotal: 2.2 h\nAvg/day: 0.3 h\n")),
        qPrintable(text));
    // Rows and total are rounded separately: 1.3 h and 1.0 h stand under a total of 2.2 h, while
    // the shares 55.6% and 44.4% add up to 100%.
    QVERIFY2(text.contains(QStringLiteral("Teaching, lectures \u2022 Prep  1.3 h    55.6%\n")), qPrintable(text));
    // This label has 14 characters but takes 16 bytes in UTF-8, so the columns line up only if the
    // padding counts characters.
    QVERIFY2(text.contains(QStringLiteral("R\u00e9sum\u00e9 \"draft\"             1.0 h    44.4%\n")),
             qPrintable(text));

    r = runCli({"backup", "--dir", dir.path()});
    QCOMPARE(r.exitCode, 0);
    // Only the beginning is compared, because exportedAt depends on when the command runs.
    QVERIFY(r.out.startsWith("{\n  \"schemaVersion\": 2,\n  \"exportedAt\": \""));

    // The writing commands refuse while the stores are held.
    r = runCli({"wipe", "--yes", "--dir", dir.path()});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("is using the data files"), r.err.constData());
    // The bytes were taken before the first command, so this covers the three reading commands as
    // well as the refused wipe.
    QCOMPARE(filesOf(dir.path()), before);
}

void TestReportCli::writingCommandsSayWhoHoldsTheStores_data() {
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("says");  // "%1": the folder, "%2": the holder's process id
    const QString app = QStringLiteral(
        "plumwick-cli: Plum Wick's Time Management App is running and is using the data files in %1. Close the app "
        "first, then run this command again.\n");
    const QString cli = QStringLiteral(
        "plumwick-cli: Another program (plumwick-cli restore, process %2) is using the data files in %1. Wait until "
        "it has finished, then run this command again.\n");
    // The wording must follow the name of the lock's owner, not the command that was refused: the
    // first two rows share one text.
    QTest::newRow("the app, wipe") << storenames::AppLockOwner << "wipe" << app;
    QTest::newRow("the app, restore") << storenames::AppLockOwner << "restore" << app;
    QTest::newRow("a restore, wipe") << "plumwick-cli restore"
                                     << "wipe" << cli;
}

void TestReportCli::writingCommandsSayWhoHoldsTheStores() {
    QFETCH(QString, holder);
    QFETCH(QString, command);
    QFETCH(QString, says);
    QTemporaryDir dir, other;
    // This test process is itself the holder, so the process id expected in the message is its
    // own.
    RegisteredStores held(dir.path());
    held.setLockOwner(holder);
    fillStores(held, backupFixture());
    const QByteArray before = filesOf(dir.path());
    const QString backup = other.filePath(QStringLiteral("b.json"));
    // A backup only reads, so it succeeds although the stores are held. It is written to the other
    // folder to keep it out of the comparison of files.
    QVERIFY(runCli({"backup", "--dir", dir.path(), "--out", backup}).exitCode == 0);

    const CliRun r = runCli(command == QLatin1String("wipe") ? QStringList{"wipe", "--yes", "--dir", dir.path()}
                                                             : QStringList{"restore", backup, "--dir", dir.path()});
    QCOMPARE(r.exitCode, 1);
    // The two-argument arg fills both markers in one pass, so a percent sign in the folder's path
    // cannot be taken for a marker. The app's text has no %2 and leaves the process id unused.
    QCOMPARE(QString::fromUtf8(r.err),
             says.arg(QDir::toNativeSeparators(dir.path()), QString::number(QCoreApplication::applicationPid())));
    QCOMPARE(filesOf(dir.path()), before);
}

void TestReportCli::backupToAFullOutputFails() {
    // On Linux each write to this device fails as if the disk were full. Systems without it skip
    // the test.
    if (!QFileInfo(QStringLiteral("/dev/full")).exists()) QSKIP("no /dev/full here");
    QTemporaryDir dir;
    {
        RegisteredStores stores(dir.path());
        fillStores(stores, backupFixture());
    }
    QProcess p;
    // The process is started directly here because its standard output has to go to the device
    // instead of being captured.
    p.setStandardOutputFile(QStringLiteral("/dev/full"));
    p.start(QStringLiteral(PW_CLI), {"backup", "--dir", dir.path()});
    QVERIFY(p.waitForFinished(60000));
    // Checked first, since the exit code means something only if the process ended by itself.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 2);
    QCOMPARE(p.readAllStandardError(), QByteArray("plumwick-cli: Cannot write the standard output.\n"));
}

void TestReportCli::backupRestoreAndWipe() {
    QTemporaryDir a, b;
    {
        RegisteredStores stores(a.path());
        fillStores(stores, backupFixture());
    }
    const QString backup = b.path() + QStringLiteral("/backup.json");
    QCOMPARE(runCli({"backup", "--dir", a.path(), "--out", backup}).exitCode, 0);
    const QString target = b.path() + QStringLiteral("/stores");
    // Nothing has created this folder yet, so the wipe must also work on a path that does not
    // exist.
    QCOMPARE(runCli({"wipe", "--yes", "--dir", target}).exitCode, 0);

    CliRun r = runCli({"restore", backup, "--dir", target});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(QString::fromUtf8(r.out).trimmed(), RawBackupService::ImportedMessage);
    // Compares the reports of both folders, which shows that the restored data reads the same
    // without depending on how the store files are laid out.
    for (const char* kind : {"task-lookup", "time-log", "daily-detailed"})
        QCOMPARE(runCli({"csv", kind, "--dir", target}).out, runCli({"csv", kind, "--dir", a.path()}).out);

    QFile old(backup);
    // WriteOnly empties the file, so the good backup is replaced by well-formed JSON that differs
    // in its version. Closing it flushes the text before the command reads it.
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(R"({"schemaVersion": 1, "taskCategories": [], "appointments": [], "todos": [], "meetings": []})");
    old.close();
    r = runCli({"restore", backup, "--dir", target});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err, QByteArray("Unsupported backup schema version: 1\n"));

    r = runCli({"wipe", "--yes", "--dir", target});
    QCOMPARE(r.exitCode, 0);
    const QByteArray lookup = runCli({"csv", "task-lookup", "--dir", target}).out;
    // That is 36 lines, so a wipe does not leave the task lookup empty. The time log checked below
    // does shrink to a single line.
    QCOMPARE(lookup.count('\n'), 1 + 4 + 15 + 16);
    QCOMPARE(runCli({"csv", "time-log", "--dir", target, "--out", b.path() + "/log.csv"}).exitCode, 0);
    QFile log(b.path() + QStringLiteral("/log.csv"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll().count('\n'), 1);
}

// The command line cancels the desktop reminders of the meetings it removes
// or changes, as the Import/Export screen does, and leaves the others.
void TestReportCli::restoreAndWipeCancelTheRemindersOfChangedMeetings() {
    QTemporaryDir dir, other;
    const QProcessEnvironment env = withFakeSystemctl(other.filePath(QStringLiteral("bin")));
    const QString calls = other.filePath(QStringLiteral("bin/calls"));
    {
        RegisteredStores stores(dir.path());
        StoreSnapshot s = backupFixture();
        // One meeting for each outcome of the restore below: "kept" comes back unchanged, "moved"
        // comes back with another text under the same id, and "gone" is absent from the backup.
        s.meetings = {{StoreKey("kept"), fullMeeting(QStringLiteral("kept"), QStringLiteral("Review"))},
                      {StoreKey("moved"), fullMeeting(QStringLiteral("moved"), QStringLiteral("Seminar"))},
                      {StoreKey("gone"), fullMeeting(QStringLiteral("gone"), QStringLiteral("Lunch"))}};
        fillStores(stores, s);
    }
    StoreSnapshot replacement;
    replacement.meetings = {
        {StoreKey("kept"), fullMeeting(QStringLiteral("kept"), QStringLiteral("Review"))},
        {StoreKey("moved"), fullMeeting(QStringLiteral("moved"), QStringLiteral("Seminar, room 2"))}};
    const QString backup = other.filePath(QStringLiteral("b.json"));
    QFile file(backup);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(RawBackupService::buildBackup(replacement, at("2026-03-01 10:00")));
    file.close();

    // Returns the calls recorded since the last time and deletes the file, so each command is
    // judged by its own calls alone.
    auto stopped = [&] {
        QFile f(calls);
        f.open(QIODevice::ReadOnly);
        const QString text = QString::fromUtf8(f.readAll());
        f.remove();
        return text;
    };
    CliRun r = runCli({"restore", backup, "--dir", dir.path()}, env);
    QCOMPARE(r.exitCode, 0);
    QString text = stopped();
    QVERIFY2(text.contains(QStringLiteral("stop ") + reminderUnit(QStringLiteral("gone"))), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("stop ") + reminderUnit(QStringLiteral("moved"))), qPrintable(text));
    // Searches for the unit without "stop ", so no call of any sort may mention the unchanged
    // meeting.
    QVERIFY2(!text.contains(reminderUnit(QStringLiteral("kept"))), qPrintable(text));

    r = runCli({"wipe", "--yes", "--dir", dir.path()}, env);
    QCOMPARE(r.exitCode, 0);
    text = stopped();
    // After the restore the folder holds "kept" and "moved", and the wipe removes both, so this
    // time both must be stopped.
    QVERIFY2(text.contains(QStringLiteral("stop ") + reminderUnit(QStringLiteral("kept"))), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("stop ") + reminderUnit(QStringLiteral("moved"))), qPrintable(text));

    // With no meeting changed nothing is asked of the desktop.
    r = runCli({"wipe", "--yes", "--dir", dir.path()}, env);
    QCOMPARE(r.exitCode, 0);
    // stopped() deleted the file and the script creates it again on any call, so its absence
    // proves that systemctl was not run at all.
    QVERIFY(!QFile::exists(calls));
}

// plumwick-cli restore killed (SIGKILL) while it writes: the next open finds
// exactly the old or exactly the new data in all four stores.
void TestReportCli::killedMidRestoreLeavesOldOrNew() {
    QTemporaryDir work;
    const QString original = work.filePath(QStringLiteral("original"));
    const QString source = work.filePath(QStringLiteral("source"));
    const QString backup = work.filePath(QStringLiteral("backup.json"));
    // Different lengths and seeds give two data sets that cannot be confused. Several hundred days
    // of data also make the restore long enough to be interrupted.
    QCOMPARE(runCli({"generate-demo", original, "--days", "400", "--seed", "1"}).exitCode, 0);
    QCOMPARE(runCli({"generate-demo", source, "--days", "300", "--seed", "2"}).exitCode, 0);
    QCOMPARE(runCli({"backup", "--dir", source, "--out", backup}).exitCode, 0);
    const QDateTime moment = at("2026-03-07 12:00");
    const QByteArray oldData = backupOf(original, moment);
    const QByteArray newData = backupOf(source, moment);
    // If both backups were equal, the comparison after each kill would prove nothing.
    QVERIFY(oldData != newData);

    int sawOld = 0, sawNew = 0;
    // Delays in microseconds after the first new file appears. Growing from 0 to 50000, they place
    // the kill at different points of the change, and the exact point still varies from run to
    // run.
    for (int delayUs : {0, 0, 100, 300, 1000, 2000, 5000, 10000, 20000, 50000}) {
        const QString dir = work.filePath(QStringLiteral("run"));
        // Each round starts again from the original files, so nothing left by the previous kill
        // can affect it. Only the .plum files are copied.
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        for (const QString& f : QDir(original).entryList({QStringLiteral("*.plum")}, QDir::Files))
            QVERIFY(QFile::copy(original + QLatin1Char('/') + f, dir + QLatin1Char('/') + f));

        QProcess cli;
        cli.start(QStringLiteral(PW_CLI), {"restore", backup, "--dir", dir});
        QVERIFY(cli.waitForStarted());
        // Wait for the first new file of the change, then kill at the delay.
        QElapsedTimer waited;
        waited.start();
        // Polls every 50 microseconds so the kill can follow closely on the first .plumnew file,
        // and gives up after 20 seconds so that a stuck command cannot hang the test.
        while (cli.state() == QProcess::Running &&
               QDir(dir).entryList({QStringLiteral("*.plumnew")}, QDir::Files).isEmpty() && waited.elapsed() < 20000)
            QThread::usleep(50);
        QThread::usleep(ulong(delayUs));
        ::kill(pid_t(cli.processId()), SIGKILL);
        // The process must be gone before its folder is opened here, or it could still be writing
        // to the files or holding the locks.
        QVERIFY(cli.waitForFinished(20000));

        // Opening the stores settles the interrupted change one way or the other, so this has to
        // come before the check that no .plumnew file or commit marker is left.
        const QByteArray after = backupOf(dir, moment);
        QVERIFY2(after == oldData || after == newData, qPrintable(QStringLiteral("a mix after %1 us").arg(delayUs)));
        (after == oldData ? sawOld : sawNew)++;
        QVERIFY(QDir(dir).entryList({QStringLiteral("*.plumnew"), StoreManager::CommitMarkerName}).isEmpty());
    }
    // How the rounds divide depends on timing, so the counts are only reported. Either result is
    // valid as long as it is not a mix.
    qInfo("killed mid-restore: %d times the old data, %d times the new", sawOld, sawNew);
}

QTEST_GUILESS_MAIN(TestReportCli)
#include "tst_reportcli.moc"
