// Runs the built plumwick-cli on temporary store folders (Europe/London).
#include "backupfixtures.h"
#include "raw_data/rawbackupservice.h"
#include "support/clirunner.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
QByteArray filesOf(const QString& dir) {
    QByteArray all;
    for (const QFileInfo& fi : QDir(dir).entryInfoList(QDir::Files, QDir::Name)) {
        QFile f(fi.filePath());
        f.open(QIODevice::ReadOnly);
        all += fi.fileName().toUtf8() + '\n' + f.readAll();
    }
    return all;
}
}  // namespace

class TestReportCli : public QObject {
    Q_OBJECT
private slots:
    void badInput_data();
    void badInput();
    void readsWhileTheAppHoldsTheStores();
    void backupRestoreAndWipe();
};

void TestReportCli::badInput_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::newRow("unknown kind") << QStringList{"csv", "bogus"} << 2;
    QTest::newRow("no kind") << QStringList{"csv"} << 2;
    QTest::newRow("unknown option") << QStringList{"backup", "--bogus"} << 2;
    QTest::newRow("option without value") << QStringList{"csv", "weekly", "--out"} << 2;
    QTest::newRow("bad date") << QStringList{"summary", "--from", "2025-02-30"} << 2;
    QTest::newRow("date not padded") << QStringList{"summary", "--to", "2025-3-1"} << 2;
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
    QVERIFY(r.out.isEmpty());
    QCOMPARE(r.err.count('\n'), 1);  // one line
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestReportCli::readsWhileTheAppHoldsTheStores() {
    QTemporaryDir dir;
    StoreManager app(dir.path());
    registerRecordTypes(app.registry());
    fillStores(app, backupFixture());
    const QByteArray before = filesOf(dir.path());

    CliRun r = runCli({"csv", "weekly", "--dir", dir.path()});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, CsvReports::weeklyTotalsCsv(backupFixture().tasks, backupFixture().entries));

    r = runCli({"summary", "--dir", dir.path(), "--from", "2025-03-03", "--to", "2025-03-10", "--level", "subtask"});
    QCOMPARE(r.exitCode, 0);
    const QString text = QString::fromUtf8(r.out);
    QVERIFY2(
        text.startsWith(QStringLiteral("Span: 2025-03-03 \u2192 2025-03-10 (8 days)\nTotal: 2.2 h\nAvg/day: 0.3 h\n")),
        qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Teaching, lectures \u2022 Prep  1.3 h    55.6%\n")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("R\u00e9sum\u00e9 \"draft\"             1.0 h    44.4%\n")),
             qPrintable(text));

    r = runCli({"backup", "--dir", dir.path()});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.startsWith("{\n  \"schemaVersion\": 2,\n  \"exportedAt\": \""));

    // The writing commands refuse while the stores are held.
    r = runCli({"wipe", "--yes", "--dir", dir.path()});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("Cannot lock"), r.err.constData());
    QCOMPARE(filesOf(dir.path()), before);
}

void TestReportCli::backupRestoreAndWipe() {
    QTemporaryDir a, b;
    {
        StoreManager stores(a.path());
        registerRecordTypes(stores.registry());
        fillStores(stores, backupFixture());
    }
    const QString backup = b.path() + QStringLiteral("/backup.json");
    QCOMPARE(runCli({"backup", "--dir", a.path(), "--out", backup}).exitCode, 0);
    const QString target = b.path() + QStringLiteral("/stores");
    QCOMPARE(runCli({"wipe", "--yes", "--dir", target}).exitCode, 0);

    CliRun r = runCli({"restore", backup, "--dir", target});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(QString::fromUtf8(r.out).trimmed(), RawBackupService::ImportedMessage);
    for (const char* kind : {"task-lookup", "time-log", "daily-detailed"})
        QCOMPARE(runCli({"csv", kind, "--dir", target}).out, runCli({"csv", kind, "--dir", a.path()}).out);

    QFile old(backup);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(R"({"schemaVersion": 1, "taskCategories": [], "appointments": [], "todos": [], "meetings": []})");
    old.close();
    r = runCli({"restore", backup, "--dir", target});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err, QByteArray("Unsupported backup schema version: 1\n"));

    r = runCli({"wipe", "--yes", "--dir", target});
    QCOMPARE(r.exitCode, 0);
    const QByteArray lookup = runCli({"csv", "task-lookup", "--dir", target}).out;
    QCOMPARE(lookup.count('\n'), 1 + 4 + 15 + 16);
    QCOMPARE(runCli({"csv", "time-log", "--dir", target, "--out", b.path() + "/log.csv"}).exitCode, 0);
    QFile log(b.path() + QStringLiteral("/log.csv"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll().count('\n'), 1);
}

QTEST_GUILESS_MAIN(TestReportCli)
#include "tst_reportcli.moc"
