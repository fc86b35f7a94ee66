// Runs in Europe/London.
#include "backupfixtures.h"
#include "raw_data/importexportactions.h"
#include "raw_data/rawbackupservice.h"
#include "support/files.h"

#include "platform/clock.h"
#include "store/apperror.h"
#include "support/registeredstores.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The stores hold the backup fixture plus meetings m2 and m3; the screen's
// hooks are recorded, and the questions answered from a list.
struct Fixture {
    // The folder comes first because stores is built from its path. Members are destroyed in
    // reverse order, so the stores go before the folder is removed.
    QTemporaryDir dir;
    RegisteredStores stores{dir.path()};
    // This clock stands still, so a file name or backup built again later in a test carries the
    // same time as the one the action made.
    ManualClock clock{at("2026-03-07 14:05:09")};
    FakeFileDialogs files;
    RecordingSink messages;
    // Answers are used up from the front, and a question asked after the list has run out counts
    // as "no".
    QStringList answers;  // "yes"/"no" per question, in order
    QStringList asked;    // the titles of the questions asked
    QStringList cancelled;
    int meetingsChanged = 0;
    bool recording = false;
    bool discarded = false;
    // It stays last, since it is built from the members above and its hooks read and write the
    // flags and lists of this object.
    ImportExportActions actions;

    // A null chosenPath stands for a user who cancels the file dialog.
    explicit Fixture(const QString& chosenPath = QString())
        : files(chosenPath), actions(stores, clock, files, messages, hooks()) {
        fillStores(stores, backupFixture());
        Store& meetings = stores.open(QStringLiteral("meetingItems"));
        // m2 matches its counterpart in replacementBackup and m3 differs in its title, which lets
        // a test tell an unchanged meeting from a changed one.
        meetings.put(StoreKey("m2"), fullMeeting(QStringLiteral("m2"), QStringLiteral("Review")));
        meetings.put(StoreKey("m3"), fullMeeting(QStringLiteral("m3"), QStringLiteral("Seminar")));
    }
    QString path(const QString& name) const { return dir.filePath(name); }

private:
    // Each lambda holds this, so the hooks work only while the Fixture stays where it was built.
    // They look at the members when called, which lets a test set recording or answers after
    // construction.
    ImportExportActions::Hooks hooks() {
        ImportExportActions::Hooks h;
        h.confirm = [this](const ImportExportActions::Question& q) {
            // The title is noted before the answer is looked up, so a declined question shows in
            // asked as well.
            asked.append(q.title);
            // The emptiness check has to come first, because takeFirst needs a list with at least
            // one element.
            return !answers.isEmpty() && answers.takeFirst() == QLatin1String("yes");
        };
        h.cancelMeetingReminder = [this](const QString& id) { cancelled.append(id); };
        h.meetingsChanged = [this] { ++meetingsChanged; };
        h.isRecording = [this] { return recording; };
        h.discardRecording = [this] {
            // Clearing the flag as well keeps isRecording truthful after a discard. A test that
            // starts with recording on can therefore expect recording and discarded to be
            // opposites.
            recording = false;
            discarded = true;
        };
        return h;
    }
};

// A backup of the catalogue alone, with meeting m2 unchanged and m3 renamed
// (m1 is left out).
QByteArray replacementBackup() {
    // Entries and to-dos are left empty on purpose: after a restore of this backup those stores
    // must be empty too, which shows that a restore replaces and does not merge.
    StoreSnapshot s;
    s.tasks = fixtureTasks();
    s.meetings = {{StoreKey("m2"), fullMeeting(QStringLiteral("m2"), QStringLiteral("Review"))},
                  {StoreKey("m3"), fullMeeting(QStringLiteral("m3"), QStringLiteral("Seminar moved"))}};
    return RawBackupService::buildBackup(s, at("2026-03-01 10:00"));
}

// The data tables name the button to press with these values, and the test bodies turn them into
// calls on ImportExportActions.
enum class Op { backup, restore, csv, wipe };
}  // namespace

// Qt Test keeps table cells as QVariant, so both enums must be declared as metatypes before the
// first addColumn or QFETCH that uses them. The macro has to stand outside the anonymous
// namespace.
Q_DECLARE_METATYPE(Op)
Q_DECLARE_METATYPE(CsvKind)

class TestImportExportActions : public QObject {
    Q_OBJECT
private slots:
    // Test mode sends the standard paths to separate test locations, away from the settings and
    // data of the user who runs the tests.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void buttonPaths_data();
    void buttonPaths();
    void declinedQuestionsChangeNoByte_data();
    void declinedQuestionsChangeNoByte();
    void remindersAndRecording_data();
    void remindersAndRecording();
};

void TestImportExportActions::buttonPaths_data() {
    QTest::addColumn<Op>("op");
    QTest::addColumn<CsvKind>("kind");
    QTest::addColumn<QString>("target");  // "file", "cancel", "unwritable" or "malformed"
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("message");  // the whole message, or its prefix ending in ": "

    // The kind column needs a value in every row, but only the Op::csv rows read it; the others
    // carry this filler.
    const auto k = CsvKind::taskLookup;
    QTest::newRow("backup saved") << Op::backup << k << "file" << true << "Backup exported.";
    // An empty message means that no message at all may appear: cancelling is the user's choice
    // and not an error, though the result is still false.
    QTest::newRow("backup cancelled") << Op::backup << k << "cancel" << false << "";
    QTest::newRow("backup unwritable") << Op::backup << k << "unwritable" << false << "Export failed: ";
    for (CsvKind kind : {CsvKind::dailyTotalsByTask, CsvKind::dailyTotalsDetailed, CsvKind::rawTimeLog,
                         CsvKind::weeklyTotals, CsvKind::taskLookup}) {
        // The base name keeps the row names distinct: five kinds with three outcomes each give
        // fifteen rows.
        const QString base = CsvExportService::baseName(kind);
        QTest::addRow("%s saved", qPrintable(base)) << Op::csv << kind << "file" << true << "CSV saved.";
        QTest::addRow("%s cancelled", qPrintable(base)) << Op::csv << kind << "cancel" << false << "";
        QTest::addRow("%s unwritable", qPrintable(base))
            << Op::csv << kind << "unwritable" << false << "CSV export failed: ";
    }
    QTest::newRow("restore") << Op::restore << k << "file" << true << RawBackupService::ImportedMessage;
    QTest::newRow("restore cancelled") << Op::restore << k << "cancel" << false << "";
    QTest::newRow("restore malformed") << Op::restore << k << "malformed" << false << "Import failed: ";
    QTest::newRow("wipe") << Op::wipe << k << "file" << true << "All data wiped.";
}

// Presses one button per row with a fresh set of stores, then checks the result, the message, what
// the dialog was offered and what changed on disk. The checks at the end depend on the operation,
// so a new Op needs its own.
void TestImportExportActions::buttonPaths() {
    QFETCH(Op, op);
    QFETCH(CsvKind, kind);
    QFETCH(QString, target);
    QFETCH(bool, result);
    QFETCH(QString, message);

    QTemporaryDir out;
    // A folder that is a plain file takes no file, whoever runs the test.
    writeFile(out.filePath(QStringLiteral("blocker")), "x");
    // The three targets become a null path, a path below a plain file, which cannot be created,
    // and an ordinary path in the folder.
    const QString chosen = target == QLatin1String("cancel")       ? QString()
                           : target == QLatin1String("unwritable") ? out.filePath(QStringLiteral("blocker/out"))
                                                                   : out.filePath(QStringLiteral("chosen"));
    Fixture f(chosen);
    // A restore needs its file in place beforehand. In the cancelled row chosen is empty, so the
    // content goes to "unused", a path the dialog never hands out. The malformed text breaks off
    // inside an array and so fails as JSON.
    if (op == Op::restore)
        writeFile(chosen.isEmpty() ? out.filePath(QStringLiteral("unused")) : chosen,
                  target == QLatin1String("malformed") ? QByteArray("{\"schemaVersion\": 2, \"taskCategories\": [")
                                                       : replacementBackup());
    // One "yes" is enough for a restore or a wipe here, because recording is false and the
    // question about a recording does not come up.
    f.answers = {QStringLiteral("yes")};
    // Both snapshots must be taken after the Fixture has filled its stores and before the action
    // runs.
    const auto filesBefore = storeFiles(f.dir.path());
    const StoreSnapshot before = StoreSnapshot::fromStores(f.stores, false);

    bool ok = false;
    switch (op) {
    case Op::backup: ok = f.actions.exportBackup(); break;
    case Op::restore: ok = f.actions.importBackup(); break;
    case Op::csv: ok = f.actions.exportCsv(kind); break;
    case Op::wipe: ok = f.actions.wipeAllData(); break;
    }
    QCOMPARE(ok, result);
    // Either nothing was reported or exactly one message was, so a failure reported twice would be
    // caught as well.
    if (message.isEmpty()) {
        QCOMPARE(f.messages.messages, QStringList());
    } else {
        QCOMPARE(f.messages.messages.size(), 1);
        // Where only a prefix is known, the message must also be longer than it: "Export failed: "
        // with no reason after it does not pass.
        if (message.endsWith(QLatin1String(": ")))
            QVERIFY2(f.messages.messages[0].startsWith(message) && f.messages.messages[0].size() > message.size(),
                     qPrintable(f.messages.messages[0]));
        else
            QCOMPARE(f.messages.messages[0], message);
    }

    // What the dialog was offered, and what ended up where.
    if (op == Op::csv) {
        // These two hold for the cancelled and unwritable rows too, since the dialog is offered
        // its filter and name before anything is written.
        QCOMPARE(f.files.filter, CsvExportService::FileFilter);
        QCOMPARE(f.files.suggested, CsvExportService::suggestedName(CsvExportService::baseName(kind), f.clock.now()));
        if (ok) {
            QFile file(chosen);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The expected bytes come from the snapshot taken before the export, not from the
            // stores as they are now.
            QCOMPARE(file.readAll(), CsvReports::buildCsv(kind, before.tasks, before.entries));
        }
    }
    if (op == Op::backup) {
        QCOMPARE(f.files.filter, RawBackupService::FileFilter);
        // The clock reads 14:05:09 on 7 March 2026, and the name keeps 20260307 and 1405 without
        // the seconds.
        QCOMPARE(f.files.suggested, QStringLiteral("plum_wick_time_backup_20260307_1405.json"));
        if (ok) {
            QFile file(chosen);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The backup is built a second time here. The bytes can agree only because the clock
            // has not moved and the export left the stores as they were.
            QCOMPARE(file.readAll(), RawBackupService::buildBackup(f.stores, f.clock.now()));
        }
    }
    // Checked for the cancelled and malformed rows as well: the question comes before the file is
    // chosen or read.
    if (op == Op::restore) QCOMPARE(f.asked, QStringList{"Import RAW data"});
    if (op == Op::wipe) QCOMPARE(f.asked, QStringList{"WIPE ALL DATA"});
    if (op == Op::restore && ok) {
        QCOMPARE(f.stores.store(QStringLiteral("taskCategories")).length(), 2);
        QVERIFY(f.stores.store(QStringLiteral("appointmentsBox")).isEmpty());
        // m1 is gone because the backup does not hold it.
        QCOMPARE(f.stores.store(QStringLiteral("meetingItems")).keys(),
                 (QList<StoreKey>{StoreKey("m2"), StoreKey("m3")}));
    }
    if (op == Op::wipe) {
        // A wipe does not leave the catalogue empty: four tasks stand under the keys 0 to 3, while
        // the stores in the loop below end up with nothing.
        QCOMPARE(f.stores.store(QStringLiteral("taskCategories")).keys(),
                 (QList<StoreKey>{StoreKey(0), StoreKey(1), StoreKey(2), StoreKey(3)}));
        for (const char* name : {"appointmentsBox", "todoItems", "meetingItems"})
            QVERIFY(f.stores.store(QLatin1String(name)).isEmpty());
    }
    // Whether the user cancelled or the action failed, the store files must be the same byte for
    // byte.
    if (!ok) QCOMPARE(storeFiles(f.dir.path()), filesBefore);
}

// Each row lists the answers given and the exact questions expected, so a question too many fails
// as surely as one too few.
void TestImportExportActions::declinedQuestionsChangeNoByte_data() {
    QTest::addColumn<Op>("op");
    QTest::addColumn<bool>("recording");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("asked");

    const QString rec = QStringLiteral("Recording in progress");
    QTest::newRow("restore declined") << Op::restore << false << QStringList{"no"} << QStringList{"Import RAW data"};
    QTest::newRow("wipe declined") << Op::wipe << false << QStringList{"no"} << QStringList{"WIPE ALL DATA"};
    // With a recording running, its question comes first, and a "no" there ends the action: the
    // question about the restore itself is not asked.
    QTest::newRow("restore, recording kept") << Op::restore << true << QStringList{"no"} << QStringList{rec};
    QTest::newRow("wipe, recording kept") << Op::wipe << true << QStringList{"no"} << QStringList{rec};
    // Giving up the recording is only a promise until the wipe is confirmed. After "yes" and then
    // "no" the recording must still be running.
    QTest::newRow("wipe, recording given up, wipe declined")
        << Op::wipe << true << QStringList{"yes", "no"} << QStringList{rec, "WIPE ALL DATA"};
}

void TestImportExportActions::declinedQuestionsChangeNoByte() {
    QFETCH(Op, op);
    QFETCH(bool, recording);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, asked);

    QTemporaryDir out;
    const QString backup = out.filePath(QStringLiteral("b.json"));
    // The backup is a good one, so nothing but the "no" can stop the restore.
    writeFile(backup, replacementBackup());
    Fixture f(backup);
    f.recording = recording;
    f.answers = answers;
    const auto filesBefore = storeFiles(f.dir.path());

    QVERIFY(!(op == Op::wipe ? f.actions.wipeAllData() : f.actions.importBackup()));
    QCOMPARE(f.asked, asked);
    QCOMPARE(storeFiles(f.dir.path()), filesBefore);
    QVERIFY(f.files.filter.isEmpty());  // no file dialog was opened
    QCOMPARE(f.messages.messages, QStringList());
    QCOMPARE(f.cancelled, QStringList());
    // The discard hook would have set this to false, so equality shows that it was not called.
    QCOMPARE(f.recording, recording);
}

void TestImportExportActions::remindersAndRecording_data() {
    QTest::addColumn<Op>("op");
    QTest::addColumn<QString>("how");  // "ok", "fails", "cancel" or "malformed"
    QTest::addColumn<QStringList>("cancelled");
    QTest::addColumn<bool>("discarded");
    QTest::addColumn<QString>("message");

    // These are the ids of all the meetings in the stores, in the sorted order the test compares
    // in.
    const QStringList all{"m1", "m2", "m3"};
    QTest::newRow("wipe") << Op::wipe << "ok" << all << true << "All data wiped.";
    // A failed wipe or restore changed nothing, so every reminder stands.
    QTest::newRow("wipe failing") << Op::wipe << "fails" << QStringList() << false << "Wipe failed: Disk full";
    QTest::newRow("restore failing") << Op::restore << "fails" << QStringList() << false << "Import failed: Disk full";
    // m2 comes back unchanged and keeps its reminders.
    QTest::newRow("restore") << Op::restore << "ok" << QStringList{"m1", "m3"} << true
                             << RawBackupService::ImportedMessage;
    QTest::newRow("restore cancelled") << Op::restore << "cancel" << QStringList() << false << "";
    // This file is valid JSON that lacks its lists, so it is refused with a message of its own and
    // without the "Import failed: " prefix that broken JSON gets.
    QTest::newRow("restore malformed") << Op::restore << "malformed" << QStringList() << false
                                       << "Backup missing required fields.";
}

// Runs a wipe or restore while recording and checks when the side effects happen: reminders are
// cancelled and the recording is discarded only if the action succeeded, while the meetingsChanged
// hook is called once in every row.
void TestImportExportActions::remindersAndRecording() {
    QFETCH(Op, op);
    QFETCH(QString, how);
    QFETCH(QStringList, cancelled);
    QFETCH(bool, discarded);
    QFETCH(QString, message);

    QTemporaryDir out;
    const QString backup = out.filePath(QStringLiteral("b.json"));
    writeFile(backup, how == QLatin1String("malformed") ? QByteArray(R"({"schemaVersion": 2})") : replacementBackup());
    Fixture f(how == QLatin1String("cancel") ? QString() : backup);
    f.recording = true;
    // The first "yes" gives up the recording and the second confirms the wipe or restore.
    f.answers = {QStringLiteral("yes"), QStringLiteral("yes")};
    // The fault strikes at the last of the new files, when those of the other stores have been
    // written, and the action must still count as having changed nothing.
    if (how == QLatin1String("fails"))
        f.stores.setFileFaultForTesting([](FileStep step, const QString& path) {
            // The last store's new file does not fit.
            if (step == FileStep::Write && path.endsWith(QLatin1String("meetingitems.plumnew")))
                throw AppError(QStringLiteral("Disk full"));
        });

    const bool ok = op == Op::wipe ? f.actions.wipeAllData() : f.actions.importBackup();
    QCOMPARE(ok, how == QLatin1String("ok"));
    QCOMPARE(f.asked.value(0), QStringLiteral("Recording in progress"));
    // The order in which reminders are cancelled does not matter, so the list is sorted before the
    // comparison.
    f.cancelled.sort();
    QCOMPARE(f.cancelled, cancelled);
    // The in-app reminders hear of every restore or wipe that ran.
    QCOMPARE(f.meetingsChanged, 1);
    QCOMPARE(f.discarded, discarded);
    QCOMPARE(f.recording, !discarded);
    // value(0) gives an empty string for an empty list, which is how the cancelled row expects no
    // message.
    QCOMPARE(f.messages.messages.value(0), message);
}

QTEST_GUILESS_MAIN(TestImportExportActions)
#include "tst_importexportactions.moc"
