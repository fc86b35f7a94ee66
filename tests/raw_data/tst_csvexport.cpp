// Runs in Europe/London (2025-03-30 has 23 hours).
#include "raw_data/csvwriter.h"
#include "reportfixtures.h"

#include "model/recordtypes.h"
#include "platform/clock.h"
#include "store/storemanager.h"
#include "support/registeredstores.h"

#include <QTemporaryDir>
#include <QTest>

// QTest carries column values as meta-types, so addColumn and QFETCH need CsvKind declared before
// they use it.
Q_DECLARE_METATYPE(CsvKind)

class TestCsvExport : public QObject {
    Q_OBJECT
private slots:
    // QTest runs a _data slot first to collect the rows, then calls the slot of the same name once
    // for each row.
    void fileText_data();
    void fileText();
    void headerAloneWithoutEntries_data();
    void headerAloneWithoutEntries();
    void quoting_data();
    void quoting();
    void writerGrowsAndKeepsWhatItGaveOut();
    void lookupKeepsFirstPlaceAndLastValue();
    void hoursRoundToThreeDecimals();
    void suggestedName();
    void exportWritesOrCancels();
    void exportReportsFailure();
};

void TestCsvExport::fileText_data() {
    QTest::addColumn<CsvKind>("kind");
    QTest::addColumn<QString>("golden");
    QTest::newRow("task lookup") << CsvKind::taskLookup << "csv_task_lookup.csv";
    QTest::newRow("raw time log") << CsvKind::rawTimeLog << "csv_time_log_raw.csv";
    QTest::newRow("weekly") << CsvKind::weeklyTotals << "csv_totals_weekly.csv";
    QTest::newRow("daily detailed") << CsvKind::dailyTotalsDetailed << "csv_totals_daily_detailed.csv";
    QTest::newRow("daily by task") << CsvKind::dailyTotalsByTask << "csv_totals_daily_by_task.csv";
}

void TestCsvExport::fileText() {
    QFETCH(CsvKind, kind);
    QFETCH(QString, golden);
    const QByteArray text = CsvReports::buildCsv(kind, fixtureTasks(), fixtureEntries());
    // Compared as text first, for a readable difference on failure; the byte comparison below also
    // catches invalid UTF-8, which decoding could hide behind replacement characters. If the
    // golden file can't be opened, goldenFile returns a message with its name, and that shows up
    // here.
    QCOMPARE(QString::fromUtf8(text), QString::fromUtf8(goldenFile(golden)));
    QCOMPARE(text, goldenFile(golden));
    // Whatever the golden files hold, the output has no byte order mark, uses bare line feeds and
    // ends its last line.
    QVERIFY(!text.startsWith("\xEF\xBB\xBF"));
    QVERIFY(!text.contains('\r'));
    QVERIFY(text.endsWith('\n'));
}

// The task lookup has no row here because its lines come from the catalogue, not from entries; the
// test checks it with an empty task list instead.
void TestCsvExport::headerAloneWithoutEntries_data() {
    QTest::addColumn<CsvKind>("kind");
    QTest::addColumn<QByteArray>("header");
    QTest::newRow("raw time log") << CsvKind::rawTimeLog
                                  << QByteArray(
                                         "start_local,end_local,duration_minutes,task_id,task_name,subtask_id,"
                                         "subtask_name,activity_id,activity_label,note\n");
    QTest::newRow("weekly") << CsvKind::weeklyTotals
                            << QByteArray(
                                   "week_start_local,task_id,task_name,subtask_id,subtask_name,activity_id,"
                                   "activity_label,minutes,hours\n");
    QTest::newRow("daily detailed") << CsvKind::dailyTotalsDetailed
                                    << QByteArray(
                                           "date_local,task_id,task_name,subtask_id,subtask_name,activity_id,"
                                           "activity_label,minutes,hours\n");
    QTest::newRow("daily by task") << CsvKind::dailyTotalsByTask
                                   << QByteArray("date_local,task_id,task_name,minutes,hours\n");
}

void TestCsvExport::headerAloneWithoutEntries() {
    QFETCH(CsvKind, kind);
    QFETCH(QByteArray, header);
    // The catalogue is filled while the entries are empty, so a task without entries must not
    // produce a row of zeros.
    QCOMPARE(CsvReports::buildCsv(kind, fixtureTasks(), {}), header);
    QCOMPARE(CsvReports::taskLookupCsv({}), QByteArray("type,id,label_or_name\n"));
}

// Comma, double quote, line feed and carriage return force quotes around a field; semicolons,
// outer spaces and non-ASCII letters do not. Inner quotes are doubled: the 8 characters of say
// "hi" become 12, two from doubling and two from the enclosing pair.
void TestCsvExport::quoting_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << "Teaching"
                           << "Teaching";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("comma") << "a,b"
                           << "\"a,b\"";
    QTest::newRow("quote") << "say \"hi\""
                           << "\"say \"\"hi\"\"\"";
    QTest::newRow("line feed") << "a\nb"
                               << "\"a\nb\"";
    QTest::newRow("carriage return") << "a\rb"
                                     << "\"a\rb\"";
    QTest::newRow("semicolon and spaces") << " a; b "
                                          << " a; b ";
    QTest::newRow("non-ASCII") << "Zürich 東京"
                               << "Zürich 東京";
    QTest::newRow("non-ASCII quoted") << "Zürich, \"CH\""
                                      << "\"Zürich, \"\"CH\"\"\"";
}

void TestCsvExport::quoting() {
    QFETCH(QString, field);
    QFETCH(QString, written);
    CsvWriter out;
    // Writing field by field and writing a whole line must quote alike. The second line holds the
    // field twice, so the separating comma is checked next to quoted text as well.
    out.field(field).endLine();
    out.line({field, field});
    const QString text = written + QLatin1Char('\n') + written + QLatin1Char(',') + written + QLatin1Char('\n');
    QCOMPARE(out.bytes(), text.toUtf8());
}

// The writer starts small and grows as it writes; bytes handed out before
// more is written stay as they were.
void TestCsvExport::writerGrowsAndKeepsWhatItGaveOut() {
    CsvWriter out;
    QByteArray expected;
    QByteArray earlier;
    for (int i = 0; i < 5000; ++i) {
        // The numbers run from -2500 to 2499, covering the sign and zero. hours takes minutes and
        // writes hours: row 10 reads -2490,"a,b",0.167,é, as 10 / 60 rounds to 0.167.
        out.number(i - 2500).field(QStringLiteral("a,b")).hours(i).field(QStringLiteral("é")).endLine();
        expected +=
            QByteArray::number(i - 2500) + ",\"a,b\"," + QByteArray::number(double(i) / 60.0, 'f', 3) + ",\xc3\xa9\n";
        // Rows 0 to 10 make 11 lines at this point. QByteArray shares its data between copies, so
        // a writer that went on filling the same buffer could alter this one; the count after the
        // remaining 4989 rows checks that it did not.
        if (i == 10) {
            earlier = out.bytes();
            QCOMPARE(earlier, expected);
        }
    }
    QCOMPARE(out.bytes(), expected);
    QCOMPARE(earlier.count('\n'), 11);
}

void TestCsvExport::lookupKeepsFirstPlaceAndLastValue() {
    TaskList tasks = fixtureTasks();
    // A second task with id t1 comes after t2. It must replace the name stored for t1 without
    // adding a key or moving t1 behind t2.
    tasks.append(std::make_shared<TaskCategory>(QStringLiteral("Renamed"), QStringLiteral("t1")));
    const auto l = CsvReports::Lookup::build(tasks);
    QCOMPARE(l.tasks.keys(), (QStringList{"t1", "t2"}));
    QCOMPARE(l.tasks.value(QStringLiteral("t1")), QStringLiteral("Renamed"));
}

void TestCsvExport::hoursRoundToThreeDecimals() {
    // The entries lie on three different days, so each gets a line of its own after the header in
    // lines[0]. 90 / 60 is 1.500, 5 / 60 rounds to 0.083 and 1 / 60 rounds up to 0.017.
    const EntryList entries{entry("2025-03-03 09:00", "2025-03-03 10:30", "t1", std::nullopt, "a1"),
                            entry("2025-03-04 09:00", "2025-03-04 09:05", "t1", std::nullopt, "a1"),
                            entry("2025-03-05 09:00", "2025-03-05 09:01", "t1", std::nullopt, "a1")};
    const QList<QByteArray> lines = CsvReports::dailyTotalsByTaskCsv(fixtureTasks(), entries).split('\n');
    QVERIFY(lines[1].endsWith(",90,1.500"));
    QVERIFY(lines[2].endsWith(",5,0.083"));
    QVERIFY(lines[3].endsWith(",1,0.017"));
}

// Date and time parts are zero-padded and hours count to 24: 09:05:07 gives 090507 and 14:25:01
// gives 142501.
void TestCsvExport::suggestedName() {
    QCOMPARE(
        CsvExportService::suggestedName(CsvExportService::baseName(CsvKind::weeklyTotals), at("2025-03-02 09:05:07")),
        QStringLiteral("time_totals_weekly_20250302_090507.csv"));
    QCOMPARE(
        CsvExportService::suggestedName(CsvExportService::baseName(CsvKind::rawTimeLog), at("2025-01-31 14:25:01")),
        QStringLiteral("time_log_raw_20250131_142501.csv"));
}

void TestCsvExport::exportWritesOrCancels() {
    QTemporaryDir dir;
    RegisteredStores stores(dir.path() + QStringLiteral("/stores"));
    auto tasks = stores.openTyped<TaskCategory>(QStringLiteral("taskCategories"));
    // The stores receive the same fixtures, in the same order, that fileText passes to buildCsv
    // directly, so the exported file can be held against the same golden file.
    for (const auto& t : fixtureTasks()) tasks.add(t);
    auto entries = stores.openTyped<AppointmentModel>(QStringLiteral("appointmentsBox"));
    for (const auto& e : fixtureEntries()) entries.add(e);
    // A clock set by hand makes the time stamp in the suggested name predictable.
    ManualClock clock(at("2025-03-02 09:05:07"));

    RecordingSink sink;
    // An empty path stands for a cancelled dialog. The export then returns false without a
    // message, though the suggested name and filter have already reached the dialog.
    FakeFileDialogs cancel{QString()};
    QVERIFY(!CsvExportService::exportWeeklyTotalsCsv(stores, clock, cancel, sink));
    QCOMPARE(cancel.suggested, QStringLiteral("time_totals_weekly_20250302_090507.csv"));
    QCOMPARE(cancel.filter, QStringLiteral("CSV (*.csv)"));
    QVERIFY(sink.messages.isEmpty());

    const QString path = dir.path() + QStringLiteral("/out.csv");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("a much longer file that the export replaces entirely, not partly\n");
    // Closing flushes the old text to disk before the export runs; any of it left in the result
    // would break the comparison below.
    old.close();
    FakeFileDialogs save(path);
    QVERIFY(CsvExportService::exportWeeklyTotalsCsv(stores, clock, save, sink));
    // A successful export is silent too, so the return value is what tells it from a cancelled
    // one.
    QVERIFY(sink.messages.isEmpty());
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), goldenFile(QStringLiteral("csv_totals_weekly.csv")));
}

void TestCsvExport::exportReportsFailure() {
    QTemporaryDir dir;
    RegisteredStores stores(dir.path());
    ManualClock clock(at("2025-03-02 09:05:07"));
    RecordingSink sink;
    // The parent folders do not exist, so the file can't be created. The result is false as after
    // cancelling, but here one message tells the user why.
    FakeFileDialogs save(dir.path() + QStringLiteral("/no/such/folder/out.csv"));
    QVERIFY(!CsvExportService::exportTaskLookupCsv(stores, clock, save, sink));
    // The count is checked before messages[0] is read, since indexing an empty list is not
    // allowed. Only the start of the text is compared, because the temporary path differs from run
    // to run.
    QCOMPARE(sink.messages.size(), 1);
    QVERIFY2(sink.messages[0].startsWith(QStringLiteral("CSV export failed: Cannot write ")),
             qPrintable(sink.messages[0]));
}

// File dialogs and messages are faked, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestCsvExport)
#include "tst_csvexport.moc"
