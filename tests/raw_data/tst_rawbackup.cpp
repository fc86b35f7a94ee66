// Runs in Europe/London.
#include "backupfixtures.h"
#include "raw_data/backupjson.h"
#include "raw_data/fileexport.h"
#include "raw_data/rawbackupservice.h"
#include "raw_data/wholefile.h"
#include "support/files.h"

#include "platform/clock.h"
#include "platform/zonescope.h"
#include "support/failingsteps.h"
#include "support/registeredstores.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
// Every backup the tests compare is stamped with this one moment, so two documents differ only
// where their contents do.
const QDateTime exportMoment = at("2026-03-07 14:05:09").addMSecs(123);

QByteArray backupOf(StoreManager& stores) { return RawBackupService::buildBackup(stores, exportMoment); }

// Each list argument is the inside of a JSON array, with its elements already separated by commas.
// The version is put in as raw JSON, so a caller can pass text, a real number or a whole object in
// its place.
QByteArray doc(const QByteArray& tasks, const QByteArray& appointments, const QByteArray& todos,
               const QByteArray& meetings, const QByteArray& version = "2") {
    return "{\"schemaVersion\": " + version + ", \"exportedAt\": \"x\", \"taskCategories\": [" + tasks +
           "], \"appointments\": [" + appointments + "], \"todos\": [" + todos + "], \"meetings\": [" + meetings + "]}";
}

// These four are small records that a restore accepts. The refusal tests put them ahead of a bad
// one to show that nothing is stored before the whole file has been checked.
const QByteArray goodTask = R"({"id": "n1", "name": "New"})";
const QByteArray goodEntry =
    R"({"startTime": "2025-01-01T10:00:00.000", "endTime": "2025-01-01T11:00:00.000", "taskId": "n1", "subTaskId": null, "activityId": "x", "note": null})";
const QByteArray goodTodo = R"({"id": "td", "title": "t"})";
const QByteArray goodMeeting = R"({"id": "mt", "title": "m"})";

// A record with the id given whose deepest value lies levels deep, the
// record itself being level 1.
QByteArray nestedRecord(const QByteArray& id, int levels) {
    // The record takes one level, so levels - 1 arrays follow: nestedRecord("m", 200) holds 199
    // opening and 199 closing brackets.
    return "{\"id\": \"" + id + "\", \"deep\": " + QByteArray(levels - 1, '[') + QByteArray(levels - 1, ']') + "}";
}

// The fixture with enough more entries for the document to span several
// blocks of a sink; every seventh has a note to escape, every third no
// sub-task.
StoreSnapshot largeFixture() {
    StoreSnapshot s = backupFixture();
    const QDateTime start = at("2024-01-01 08:00");
    for (int i = 0; i < 7000; ++i) {
        // Entries start 5,400 seconds apart and last 3,600, so each ends half an hour before the
        // next begins.
        const QDateTime from = start.addSecs(qint64(i) * 5400);
        s.entries.push_back(std::make_shared<AppointmentModel>(
            from, from.addSecs(3600), "t1", i % 3 ? std::optional<QString>(QStringLiteral("s1")) : std::nullopt, "a1",
            i % 7 ? std::nullopt : std::optional<QString>(QStringLiteral("R\u00e9sum\u00e9 \"%1\"\n\t").arg(i))));
    }
    return s;
}

// The names in the folder.
QStringList filesIn(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System); }

// Here, too, the folder must be declared before the stores that live in it, so that it outlasts
// them.
struct Fixture {
    QTemporaryDir dir;
    RegisteredStores stores{dir.path()};
    Fixture() { fillStores(stores, backupFixture()); }
};
}  // namespace

// Covers the backup from several sides: the document's bytes, what a restore accepts, refuses and
// fills in, what is left when a step fails, and how files and date-times are written. Most restore
// tests compare backupOf before and after, which turns all four stores into one byte string, and
// many also compare the store files themselves.
class TestRawBackup : public QObject {
    Q_OBJECT
private slots:
    void exportMatchesGolden();
    void roundTripMemberForMember();
    void emptyStoresRoundTrip();
    void refusalsLeaveStoresUntouched_data();
    void refusalsLeaveStoresUntouched();
    void lockedStoreLeavesStoresUntouched();
    void nestingAtTheLimitRestoresAndReopens();
    void everyFailedStepLeavesOldOrNew_data();
    void everyFailedStepLeavesOldOrNew();
    void largeTextsRestore();
    void restoreRules();
    void exportFailsOnMistypedMember_data();
    void exportFailsOnMistypedMember();
    void dialogsAndMessages();
    void streamedBackupReadsBack();
    void failedStepKeepsOldFile_data();
    void failedStepKeepsOldFile();
    void exportFailingMidStreamKeepsOldFile();
    void pipeIsWrittenInPlace();
    void isoDateTimes_data();
    void isoDateTimes();
    void writtenDateTimesReadBack_data();
    void writtenDateTimesReadBack();
};

void TestRawBackup::exportMatchesGolden() {
    const QByteArray bytes = RawBackupService::buildBackup(backupFixture(), exportMoment);
    // Both sides are turned into text so that a mismatch is printed in readable form.
    QCOMPARE(QString::fromUtf8(bytes), QString::fromUtf8(goldenFile(QStringLiteral("backup_export.json"))));
    QVERIFY(bytes.contains("\"Standup \xE2\x98\x95\""));  // written as itself, not escaped
    // 14:05:59 becomes 1405: the seconds are cut off, not rounded up.
    QCOMPARE(RawBackupService::suggestedFileName(at("2026-03-07 14:05:59")),
             QStringLiteral("plum_wick_time_backup_20260307_1405.json"));
}

// Restores the fixture's backup into a second set of stores and exports it again. Equal bytes
// alone could hide a member lost on both ways, so the entries are also compared with the fixture
// one member at a time.
void TestRawBackup::roundTripMemberForMember() {
    Fixture a;
    const QByteArray bytes = backupOf(a.stores);
    QTemporaryDir dirB;
    RegisteredStores b(dirB.path());
    StoreSnapshot old;
    // The second stores start with a task of their own, which must be gone after the restore.
    old.tasks = {std::make_shared<TaskCategory>(QStringLiteral("Old"))};
    fillStores(b, old);

    const auto outcome = RawBackupService::restoreBackup(b, bytes);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QCOMPARE(outcome.message,
             QStringLiteral("Backup imported. Note: meeting reminders may need resync\u2014open Meetings "
                            "once if you use reminders."));
    // Holds only if the restore replaced the old content and kept the order of every list.
    QCOMPARE(backupOf(b), bytes);

    const auto tasks = b.typed<TaskCategory>(QStringLiteral("taskCategories")).entries();
    QCOMPARE(tasks.size(), size_t(2));
    // Tasks have no key in the backup, so the store hands out 0 and 1 in the order of the array.
    QCOMPARE(tasks[0].first, StoreKey(0));  // new automatic keys in array order
    QCOMPARE(tasks[1].second->id, QStringLiteral("t2"));
    QCOMPARE(tasks[1].second->sortOrder, std::optional<int>(0));
    const auto entries = b.typed<AppointmentModel>(QStringLiteral("appointmentsBox")).values();
    const auto original = backupFixture().entries;
    QCOMPARE(entries.size(), original.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QCOMPARE(entries[i]->startTime, original[i]->startTime);
        // The flag is checked apart from the time, so an entry that changed between UTC and local
        // form would be noticed.
        QCOMPARE(entries[i]->startTime.utc, original[i]->startTime.utc);
        QCOMPARE(entries[i]->endTime, original[i]->endTime);
        QCOMPARE(entries[i]->taskId, original[i]->taskId);
        QCOMPARE(entries[i]->subTaskId, original[i]->subTaskId);
        QCOMPARE(entries[i]->activityId, original[i]->activityId);
        QCOMPARE(entries[i]->note, original[i]->note);
    }
    // To-dos are stored under their own ids as text keys, so even an id made up of digits does not
    // become a number.
    QCOMPARE(b.store(QStringLiteral("todoItems")).keys(), (QList<StoreKey>{"1700000000000001", "k2"}));
    QCOMPARE(b.store(QStringLiteral("todoItems")).get("k2").mapValue(QStringLiteral("completedAt")).isNull(), true);
}

// Empty stores must still write all their lists, because a restore refuses a file in which one is
// missing. Restoring such a file over full stores empties them.
void TestRawBackup::emptyStoresRoundTrip() {
    QTemporaryDir dir;
    RegisteredStores stores(dir.path());
    const QByteArray bytes = backupOf(stores);
    QVERIFY(bytes.contains("\"taskCategories\": []"));
    QVERIFY(bytes.contains("\"meetings\": []"));
    Fixture full;
    QVERIFY(RawBackupService::restoreBackup(full.stores, bytes).ok);
    QCOMPARE(backupOf(full.stores), bytes);
}

// One row for each kind of refusal. Some have a message of their own, and the errors found while
// reading the text or its records come with the "Import failed: " prefix.
void TestRawBackup::refusalsLeaveStoresUntouched_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");  // ending in "*": a prefix
    const QByteArray ok = goodTask, e = goodEntry, td = goodTodo, mt = goodMeeting;
    QTest::newRow("not an object") << QByteArray("[1, 2]") << "Invalid backup format.";
    QTest::newRow("schema 1") << doc(ok, e, td, mt, "1") << "Unsupported backup schema version: 1";
    // The message shows the same 2 a good file would have, but the version is text here and only a
    // number is accepted.
    QTest::newRow("schema as text") << doc(ok, e, td, mt, "\"2\"") << "Unsupported backup schema version: 2";
    QTest::newRow("schema missing") << QByteArray(
                                           R"({"taskCategories": [], "appointments": [], "todos": [], "meetings": []})")
                                    << "Unsupported backup schema version: null";
    QTest::newRow("no meetings")
        << QByteArray(R"({"schemaVersion": 2, "taskCategories": [], "appointments": [], "todos": []})")
        << "Backup missing required fields.";
    QTest::newRow("todos not a list")
        << QByteArray(R"({"schemaVersion": 2, "taskCategories": [], "appointments": [], "todos": {}, "meetings": []})")
        << "Backup missing required fields.";
    // The text ends after a comma, inside the object.
    QTest::newRow("syntax error") << QByteArray("{\"schemaVersion\": 2,") << "Import failed: *";
    // A lone 0xE9 byte is "é" in Latin-1. In UTF-8 it must be followed by continuation bytes, and
    // here a quote follows.
    QTest::newRow("not UTF-8") << doc(ok, e, R"({"id": "a", "title": "caf)" + QByteArray("\xE9") + "\"}", mt)
                               << "Import failed: Invalid UTF-8 text: malformed byte sequence.";
    // Valid elements come first in each of these: none of them may land.
    QTest::newRow("task name a number") << doc(ok + R"(, {"name": 5})", e, td, mt) << "Import failed: *";
    QTest::newRow("colour as text") << doc(ok + R"(, {"name": "x", "color": "red"})", e, td, mt) << "Import failed: *";
    QTest::newRow("sort order real") << doc(R"({"name": "x", "subTasks": [{"name": "s", "sortOrder": 1.5}]})", e, td,
                                            mt)
                                     << "Import failed: *";
    QTest::newRow("bad time")
        << doc(ok,
               e + R"(, {"startTime": "yesterday", "endTime": "2025-01-01T11:00:00", "taskId": "n1", "activityId": "x"})",
               td, mt)
        << "Import failed: Invalid date format: yesterday";
    QTest::newRow("entry without task")
        << doc(ok, e + R"(, {"startTime": "2025-01-01T10:00:00", "endTime": "2025-01-01T11:00:00", "activityId": "x"})",
               td, mt)
        << "Import failed: *";
    // An id of the wrong type refuses the whole file, whereas a to-do without any id is merely
    // skipped, as restoreRules shows.
    QTest::newRow("to-do id a number") << doc(ok, e, td + R"(, {"id": 5})", mt) << "Import failed: *";
    QTest::newRow("to-do title a number") << doc(ok, e, td + R"(, {"id": "b", "title": 7})", mt) << "Import failed: *";
    QTest::newRow("meeting start as text")
        << doc(ok, e, td, mt + R"(, {"id": "m", "startMs": "9"})") << "Import failed: *";
    // Deeper than a store reads back: refused before any store is touched;
    // deeper than any backup can be: refused while parsing, so nothing
    // recursive ever sees it.
    QTest::newRow("meeting nested 201 levels")
        << doc(ok, e, td, mt + ", " + nestedRecord("m", 201))
        << "Import failed: A meeting holds a value nested more than 200 levels deep.";
    // The parser still lets 999 levels through, so the refusal comes from the check on the meeting
    // itself. One level more, in the row for 1,000, and the parser's own limit answers first.
    QTest::newRow("meeting nested 999 levels")
        << doc(ok, e, td, mt + ", " + nestedRecord("m", 999))
        << "Import failed: A meeting holds a value nested more than 200 levels deep.";
    const QString tooDeep = QStringLiteral("Import failed: The backup is nested more than 1000 levels deep.");
    QTest::newRow("meeting nested 1,000 levels") << doc(ok, e, td, mt + ", " + nestedRecord("m", 1000)) << tooDeep;
    QTest::newRow("to-do nested 20,000 levels") << doc(ok, e, td + ", " + nestedRecord("d", 20000), mt) << tooDeep;
    // The version is as deep as the to-do above, and the depth must be reported before the version
    // is looked at.
    QTest::newRow("schema nested 20,000 levels") << doc(ok, e, td, mt, nestedRecord("s", 20000)) << tooDeep;
    // The limit applies to members the backup does not know as well: "a" is not one of its lists.
    QTest::newRow("100,000 levels before another member")
        << "{\"a\": " + QByteArray(100000, '[') + QByteArray(100000, ']') + ", \"b\": 1}" << tooDeep;
    // An id of 256 characters is refused.
    QTest::newRow("meeting id too long") << doc(ok, e, td, mt + R"(, {"id": ")" + QByteArray(256, 'x') + "\"}")
                                         << "Import failed: *";
}

// Compares the stores twice, through a fresh backup for what is in memory and through the raw
// files for what is on disk. A refusal must leave both alone.
void TestRawBackup::refusalsLeaveStoresUntouched() {
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    Fixture f;
    const QByteArray before = backupOf(f.stores);
    const auto filesBefore = storeFiles(f.dir.path());
    const auto outcome = RawBackupService::restoreBackup(f.stores, file);
    QVERIFY(!outcome.ok);
    // The star is cut off before the comparison, and the message must go on beyond the prefix, so
    // a failure without a reason does not pass.
    if (message.endsWith(QLatin1Char('*')))
        QVERIFY2(outcome.message.startsWith(message.chopped(1)) && outcome.message.size() > message.size(),
                 qPrintable(outcome.message));
    else
        QCOMPARE(outcome.message, message);
    QCOMPARE(backupOf(f.stores), before);
    QCOMPARE(storeFiles(f.dir.path()), filesBefore);
}

// Two sets of stores share one folder, and the first holds the lock on the meetings. The restore
// through the second must fail as a whole, although the catalogue it has open is free.
void TestRawBackup::lockedStoreLeavesStoresUntouched() {
    QTemporaryDir dir;
    RegisteredStores app(dir.path());  // another process in real life: it holds "meetingItems"
    // The meetings must be opened here before the other stores attempt the restore, or there would
    // be no lock to meet.
    app.open(QStringLiteral("meetingItems")).put("m", mapOf({{"id", "m"}}));
    RegisteredStores cli(dir.path());
    cli.openTyped<TaskCategory>(QStringLiteral("taskCategories"))
        .add(std::make_shared<TaskCategory>(QStringLiteral("Keep")));
    const auto filesBefore = storeFiles(dir.path());
    // All four lists are good, so the lock is the only possible reason for a refusal.
    const auto outcome = RawBackupService::restoreBackup(cli, doc(goodTask, goodEntry, goodTodo, goodMeeting));
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.message.startsWith(QStringLiteral("Import failed: Cannot lock ")), qPrintable(outcome.message));
    // The backup also holds one task, so this count alone does not tell "Keep" from "New"; the
    // comparison of the files does.
    QCOMPARE(cli.store(QStringLiteral("taskCategories")).length(), 1);
    QCOMPARE(storeFiles(dir.path()), filesBefore);
}

// Exactly 200 levels is the deepest a record may go, one less than the 201 refused above. Closing
// and reopening matters here, because the limit stands for what a store can read back.
void TestRawBackup::nestingAtTheLimitRestoresAndReopens() {
    Fixture f;
    const auto outcome = RawBackupService::restoreBackup(
        f.stores, doc(goodTask, goodEntry, nestedRecord("d", 200), nestedRecord("m", 200)));
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    f.stores.closeAll();
    RegisteredStores again(f.dir.path());
    QCOMPARE(again.open(QStringLiteral("meetingItems")).length(), 1);
    QCOMPARE(again.open(QStringLiteral("todoItems")).length(), 1);
}

// A single failure leaves the clean-up steps working; a lasting one makes the clean-up fail as
// well.
void TestRawBackup::everyFailedStepLeavesOldOrNew_data() {
    QTest::addColumn<bool>("fromThenOn");
    QTest::newRow("one step fails") << false;
    QTest::newRow("every step fails from then on") << true;
}

// A restore that fails at any write, fsync, rename or removal leaves all four
// stores exactly as they were, in memory and on disk; past its commit it
// completes (or, when the renames keep failing, the next open completes it).
void TestRawBackup::everyFailedStepLeavesOldOrNew() {
    // The test first counts the file steps of a restore that succeeds, then repeats the restore
    // once per step with that step failing. Each time the stores must hold either all of the old
    // content or all of the new.
    QFETCH(bool, fromThenOn);
    QByteArray file;
    {
        QTemporaryDir d;
        RegisteredStores other(d.path());
        StoreSnapshot s = backupFixture();
        // The new content has a task more and no meetings, so old and new differ in two stores,
        // and a mixture of them would match neither document.
        s.tasks.append(std::make_shared<TaskCategory>(QStringLiteral("Extra"), QStringLiteral("x1")));
        s.meetings.clear();
        fillStores(other, s);
        file = backupOf(other);
    }
    // A trial run whose only use is the number of steps. It starts from the same fixture as the
    // runs below, so the step numbers mean the same there.
    int steps = 0;
    {
        Fixture f;
        f.stores.setFileFaultForTesting(countingSteps(steps));
        QVERIFY(RawBackupService::restoreBackup(f.stores, file).ok);
    }
    // Without a lower bound the loop could run zero times and the test would pass without having
    // tried anything.
    QVERIFY(steps >= 20);
    // Inside the loop at is the number of the failing step and hides the helper at() that makes
    // date-times.
    for (int at = 0; at < steps; ++at) {
        const QByteArray where = "failing step " + QByteArray::number(at);
        Fixture f;
        const QByteArray old = backupOf(f.stores);
        // If both documents were equal, the checks below could not tell a kept store from a
        // replaced one.
        QVERIFY(old != file);
        f.stores.setFileFaultForTesting(failingAt(at, fromThenOn));
        const auto outcome = RawBackupService::restoreBackup(f.stores, file);
        // The fault is lifted here so that it strikes the restore alone, and not the closing and
        // reopening that follow.
        f.stores.setFileFaultForTesting({});
        if (!outcome.ok)
            QVERIFY2(outcome.message.startsWith(QStringLiteral("Import failed: ")), qPrintable(outcome.message));
        // A restore can report failure and still be past its commit: then the new files are
        // complete and only could not be put in place. In that case the new content is expected,
        // as after a success.
        const bool committed = outcome.ok || outcome.message.contains(QStringLiteral("could not be put in place"));
        QVERIFY2(backupOf(f.stores) == (committed ? file : old), (where + ": in memory").constData());
        f.stores.closeAll();
        // Opening the stores again finishes a commit that was left halfway, so this line must come
        // before the check of the files on disk.
        RegisteredStores again(f.dir.path());
        QVERIFY2(backupOf(again) == (committed ? file : old), (where + ": on disk").constData());
        // Neither a new file nor the commit marker may remain, or a later open could act on a
        // restore that is long over.
        QVERIFY2(QDir(f.dir.path()).entryList({QStringLiteral("*.plumnew"), StoreManager::CommitMarkerName}).isEmpty(),
                 (where + ": files left behind").constData());
    }
}

// Texts of megabytes restore whole.
void TestRawBackup::largeTextsRestore() {
    // "é" takes two bytes in UTF-8, so this title is 3,000,000 characters in memory and 6,000,000
    // bytes in the file.
    const QString title(3'000'000, QChar(0x00E9));
    const QByteArray note(5'000'000, 'n');
    const QByteArray file = doc(
        goodTask,
        R"({"startTime": "2025-01-01T10:00:00.000", "endTime": "2025-01-01T11:00:00.000", "taskId": "n1", "activityId": "x", "note": ")" +
            note + "\"}",
        R"({"id": "td", "title": ")" + title.toUtf8() + "\"}", goodMeeting);
    Fixture f;
    const auto outcome = RawBackupService::restoreBackup(f.stores, file);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    // The texts are read back through newly opened stores, so they come from the files and not
    // from memory.
    f.stores.closeAll();
    RegisteredStores again(f.dir.path());
    QCOMPARE(again.open(QStringLiteral("todoItems")).get("td").mapValue(QStringLiteral("title")).toText(), title);
    const auto entries = again.openTyped<AppointmentModel>(QStringLiteral("appointmentsBox")).values();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0]->note, std::optional<QString>(QString::fromLatin1(note)));
}

// Shows what a restore forgives. Elements that are not objects and to-dos without a usable id are
// left out, missing members get their defaults, and unknown ones are kept. The entry names task
// n1, which this file does not contain, and is accepted too.
void TestRawBackup::restoreRules() {
    Fixture f;
    const QByteArray file = doc(
        R"({"name": "No acts"}, {"id": "t", "name": "Ordered", "color": 4282622023, "activities": [{"label": "B", "id": "b"}, {"label": "Not Classified", "id": "nc"}, {"label": "A", "id": "a", "isPinnedQuick": true}]}, 7)",
        goodEntry,
        R"({"title": "no id"}, {"id": "  "}, {"id": " a ", "completedAt": "yes", "extra": {"k": [1, 2.5]}}, {"id": "d", "title": "first"}, {"id": "d", "title": "second"}, "skip")",
        R"({"id": "m"})", "2.0");
    // The version in this file is 2.0, which counts as 2 although it is written as a real number.
    const auto outcome = RawBackupService::restoreBackup(f.stores, file);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));

    const auto tasks = f.stores.typed<TaskCategory>(QStringLiteral("taskCategories")).values();
    // Three elements went in; the bare 7 is no task and was passed over.
    QCOMPARE(tasks.size(), 2);
    QCOMPARE(tasks[0]->name, QStringLiteral("No acts"));
    // A task without activities gets one named "Not Classified".
    QCOMPARE(tasks[0]->activities.size(), 1);
    QCOMPARE(tasks[0]->activities[0].label, QStringLiteral("Not Classified"));
    // The colour used when the file gives none.
    QCOMPARE(tasks[0]->color, 0xFF448AFFu);
    QStringList order;
    for (const auto& a : tasks[1]->activities) order << a.label + QString::number(a.sortOrder.value_or(-1));
    // "Not Classified" moves to the front, the others keep their order, and all are numbered anew:
    // B, Not Classified, A becomes 0 for Not Classified, 1 for B and 2 for A.
    QCOMPARE(order, (QStringList{"Not Classified0", "B1", "A2"}));
    // 4282622023 in the file is 0xFF43A047. It is larger than a signed 32-bit number can hold, so
    // it must be read as a wider or unsigned one.
    QCOMPARE(tasks[1]->color, 0xFF43A047u);

    Store& todos = f.stores.store(QStringLiteral("todoItems"));
    // Of the six elements two remain: those with no id, with a blank id or that are plain text are
    // dropped, and the two with id "d" share one key. The blanks around " a " are kept and are
    // part of the key.
    QCOMPARE(todos.keys(), (QList<StoreKey>{" a ", "d"}));
    const Value a = todos.get(" a ");
    QCOMPARE(a.mapValue(QStringLiteral("id")).toText(), QStringLiteral(" a "));
    // A completion time of the wrong type becomes null and does not refuse the file, unlike a
    // wrong type in the id or title.
    QVERIFY(a.mapValue(QStringLiteral("completedAt")).isNull());
    QCOMPARE(a.mapValue(QStringLiteral("priority")).toText(), QStringLiteral("moderate"));
    // A member the program does not know survives with its nested values, and 2.5 stays a real
    // number.
    QCOMPARE(a.mapValue(QStringLiteral("extra")).mapValue(QStringLiteral("k")).toList()[1].toReal(), 2.5);
    // When an id occurs twice, the later record wins.
    QCOMPARE(todos.get("d").mapValue(QStringLiteral("title")).toText(), QStringLiteral("second"));

    const Value m = f.stores.store(QStringLiteral("meetingItems")).get("m");
    // The meeting had nothing but its id, so the values here and below are the defaults: 15
    // minutes, reminders on, start 0 and an empty title.
    QCOMPARE(m.mapValue(QStringLiteral("reminderMinutesBefore")).toInt(), qint64(15));
    QCOMPARE(m.mapValue(QStringLiteral("remindersEnabled")).toBool(), true);
    QCOMPARE(m.mapValue(QStringLiteral("startMs")).toInt(), qint64(0));
    QCOMPARE(m.mapValue(QStringLiteral("title")).toText(), QString());
}

// Each row puts one value of the wrong type into an otherwise plain record. The export must refuse
// it, since a restore would refuse the same file later.
void TestRawBackup::exportFailsOnMistypedMember_data() {
    QTest::addColumn<bool>("todo");
    QTest::addColumn<QString>("member");
    QTest::addColumn<Value>("value");
    QTest::newRow("to-do title a number") << true << "title" << Value(qint64(5));
    QTest::newRow("to-do id a number") << true << "id" << Value(qint64(5));
    QTest::newRow("to-do completed as text") << true << "completed" << Value("no");
    QTest::newRow("meeting start as text") << false << "startMs" << Value("9");
    QTest::newRow("meeting created as real") << false << "createdAt" << Value(1.5);
    // The name "extra" is free to hold what it likes, but JSON has no date-time type, so this
    // value cannot be written.
    QTest::newRow("date-time member") << false << "extra" << Value(QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
}

void TestRawBackup::exportFailsOnMistypedMember() {
    QFETCH(bool, todo);
    QFETCH(QString, member);
    QFETCH(Value, value);
    StoreSnapshot s;
    ValueMap record = mapOf({{"id", "r"}});
    // The record is emptied when the id is the member under test, or it would hold a good "id" in
    // front of the bad one.
    if (member == QLatin1String("id")) record.clear();
    record.emplace_back(Value(member), value);
    (todo ? s.todos : s.meetings).emplace_back(StoreKey("r"), Value(record));
    QVERIFY_THROWS_EXCEPTION(AppError, RawBackupService::buildBackup(s, exportMoment));
}

// Walks export and import through their dialogs: cancelled, successful, and failing on bad content
// or a missing file. The sink is shared by all of them, so the later checks look at the last
// message.
void TestRawBackup::dialogsAndMessages() {
    Fixture f;
    ManualClock clock(exportMoment);
    RecordingSink sink;
    // A null path plays the cancelled dialog. It records the suggested name and the filter all the
    // same.
    FakeFileDialogs cancel{QString()};
    QVERIFY(!RawBackupService::exportBackup(f.stores, clock, cancel, sink));
    QCOMPARE(cancel.suggested, QStringLiteral("plum_wick_time_backup_20260307_1405.json"));
    QCOMPARE(cancel.filter, QStringLiteral("JSON (*.json)"));
    QVERIFY(!RawBackupService::importBackup(f.stores, cancel, sink));
    // Neither the cancelled export nor the cancelled import may say anything.
    QVERIFY(sink.messages.isEmpty());

    const QString path = f.dir.path() + QStringLiteral("/backup.json");
    FakeFileDialogs chosen(path);
    QVERIFY(RawBackupService::exportBackup(f.stores, clock, chosen, sink));
    // The service keeps quiet about an export that worked, while the import below reports its own
    // success.
    QVERIFY(sink.messages.isEmpty());
    QVERIFY(RawBackupService::importBackup(f.stores, chosen, sink));
    QCOMPARE(sink.messages, QStringList{RawBackupService::ImportedMessage});

    // A number as title makes the stores impossible to export, so this has to come after the good
    // export and import.
    f.stores.store(QStringLiteral("todoItems")).put("bad", mapOf({{"id", "bad"}, {"title", qint64(3)}}));
    QVERIFY(!RawBackupService::exportBackup(f.stores, clock, chosen, sink));
    QVERIFY2(sink.messages.last().startsWith(QStringLiteral("Export failed: ")), qPrintable(sink.messages.last()));

    FakeFileDialogs missing(f.dir.path() + QStringLiteral("/none.json"));
    QVERIFY(!RawBackupService::importBackup(f.stores, missing, sink));
    QVERIFY(sink.messages.last().startsWith(QStringLiteral("Import failed: Cannot read ")));
}

// Writes a backup of several blocks to disk and compares it with the one built in memory, then
// parses it to check the content independently.
void TestRawBackup::streamedBackupReadsBack() {
    const StoreSnapshot content = largeFixture();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("backup.json"));
    writeWholeFile(path, RawBackupService::prepareBackup(content, exportMoment));
    const QByteArray written = readFile(path);
    // The file must be longer than four blocks, or the seams between blocks would hardly be
    // tested.
    QVERIFY(written.size() > 4 * ByteSink::BlockSize);
    QCOMPARE(written, RawBackupService::buildBackup(content, exportMoment));
    // Read back on its own, so a block lost or repeated in both would show.
    const RawBackupService::Reading back = RawBackupService::readBackup(written);
    QVERIFY2(back.content, qPrintable(back.refusal));
    QCOMPARE(back.content->entries.size(), content.entries.size());
    // A sample of the entries is enough. 997 shares no factor with 3 or 7, so the samples do not
    // all fall on the same pattern of notes and sub-tasks.
    for (qsizetype i = 0; i < content.entries.size(); i += 997) {
        const AppointmentModel& got = *back.content->entries[i];
        const AppointmentModel& want = *content.entries[i];
        QCOMPARE(got.startTime.ms, want.startTime.ms);
        QCOMPARE(got.subTaskId, want.subTaskId);
        QCOMPARE(got.note, want.note);
    }
    // Nothing but the finished file may be in the folder, so no temporary file was left.
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("backup.json")});
}

// The rows name the step that fails; its number depends on how many blocks the document has and is
// worked out in the test.
void TestRawBackup::failedStepKeepsOldFile_data() {
    QTest::addColumn<QString>("which");
    QTest::newRow("first block") << "first";
    QTest::newRow("a middle block") << "middle";
    QTest::newRow("last block") << "last";
    QTest::newRow("sync") << "sync";
    QTest::newRow("rename") << "rename";
}

void TestRawBackup::failedStepKeepsOldFile() {
    QFETCH(QString, which);
    const StoreSnapshot content = largeFixture();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("backup.json"));
    // A first, undisturbed export counts the steps. The later one writes the same content at the
    // same moment, so its steps have the same numbers.
    int steps = 0;
    writeWholeFile(path, RawBackupService::prepareBackup(content, exportMoment), countingSteps(steps));
    // One write a block, then the sync and the rename.
    const int blocks = steps - 2;
    // At least four blocks keep the first, middle and last apart.
    QVERIFY(blocks >= 4);
    // Steps count from 0. With 10 steps there are 8 blocks: the first is step 0, the middle 4, the
    // last 7, the sync 8 and the rename 9.
    const QMap<QString, int> failing{
        {"first", 0}, {"middle", blocks / 2}, {"last", blocks - 1}, {"sync", blocks}, {"rename", blocks + 1}};
    const QByteArray old = "the backup before";
    // This overwrites the export of the counting run, so the file to be kept can be told from a
    // new backup.
    writeFile(path, old);
    QVERIFY_THROWS_EXCEPTION(InjectedFailure,
                             writeWholeFile(path, RawBackupService::prepareBackup(content, exportMoment),
                                            failingAt(failing.value(which), false)));
    // The old file is replaced only by the rename, the last step, so a failure at any step up to
    // and including it must leave the old bytes.
    QCOMPARE(readFile(path), old);
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("backup.json")});
}

// Here the failure comes from the writer that produces the content, not from the disk, and after
// output has already begun.
void TestRawBackup::exportFailingMidStreamKeepsOldFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("backup.json"));
    const QByteArray old = "the backup before";
    writeFile(path, old);
    FakeFileDialogs files(path);
    RecordingSink messages;
    const ExportTarget target{QStringLiteral("Save backup"), QStringLiteral("b.json"), RawBackupService::FileFilter,
                              QStringLiteral("Export failed: ")};
    // The function given to exportToFile prepares the export and returns a second one that writes
    // it. Throwing from the second puts the error in the middle of the stream.
    const bool written = exportToFile(target, files, messages, []() -> ByteWriter {
        return [](ByteSink& sink) {
            // Three full blocks go out first, so some of the output has left the sink when the
            // error is raised.
            for (int i = 0; i < 3; ++i) sink.write(QByteArray(ByteSink::BlockSize, 'x'));
            throw AppError(QStringLiteral("No space left on device"));
        };
    });
    QVERIFY(!written);
    // The reason from the AppError is joined to the prefix of the target, and it is reported once.
    QCOMPARE(messages.messages, QStringList{QStringLiteral("Export failed: No space left on device")});
    QCOMPARE(readFile(path), old);
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("backup.json")});
}

// A pipe must be written to directly. Writing a new file and renaming it over the path, as for
// ordinary files, would put a plain file where the pipe was and the reader would get nothing.
void TestRawBackup::pipeIsWrittenInPlace() {
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    // The system calls below take the path as bytes, in the encoding Qt uses for file names.
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("pipe")));
    QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    // A reader first, so that opening the pipe to write does not wait.
    const int reader = ::open(path.constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    writeWholeFile(QFile::decodeName(path), QByteArray("through the pipe"));
    char got[64];
    // One read is enough: the 16 bytes are already waiting in the pipe and fit the buffer.
    const ssize_t n = ::read(reader, got, sizeof got);
    ::close(reader);
    // read gives -1 on an error. That becomes an empty array, which fails the comparison, and not
    // a negative length.
    QCOMPARE(QByteArray(got, n > 0 ? qsizetype(n) : 0), QByteArray("through the pipe"));
    QVERIFY(!QFileInfo(QFile::decodeName(path)).isFile());
#else
    QSKIP("no named pipes here");
#endif
}

// Text without a zone is read as local time; a "Z" or an offset gives a UTC time. An invalid
// QDateTime in the second column means the text must be refused.
void TestRawBackup::isoDateTimes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");  // invalid: refused
    QTest::newRow("local") << "2026-03-07T14:05:09.123" << at("2026-03-07 14:05:09").addMSecs(123);
    // The extra digits are cut off, not rounded: .123999 stays at 123 milliseconds.
    QTest::newRow("microseconds dropped") << "2026-03-07T14:05:09.123999" << at("2026-03-07 14:05:09").addMSecs(123);
    QTest::newRow("no fraction") << "2026-03-07T14:05:09" << at("2026-03-07 14:05:09");
    // One digit after the point means tenths, so .5 is 500 milliseconds.
    QTest::newRow("UTC") << "2026-03-07T14:05:09.5Z" << QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9, 500), Qt::UTC);
    // 14:05:09 at two hours ahead of UTC is 12:05:09 UTC. The offset itself is not kept.
    QTest::newRow("offset") << "2026-03-07T14:05:09+02:00" << QDateTime(QDate(2026, 3, 7), QTime(12, 5, 9), Qt::UTC);
    QTest::newRow("date only") << "2026-03-07" << at("2026-03-07 00:00");
    // London skips 01:00-02:00 on 2025-03-30: read as the store reads it back.
    QTest::newRow("in the spring-forward gap") << "2025-03-30T01:30:00" << at("2025-03-30 02:30");
    // Eighteen hours behind UTC is still accepted, and 20:00 then becomes 14:00 on the following
    // day.
    QTest::newRow("offset at the limit") << "2026-03-07T20:00:00-18:00"
                                         << QDateTime(QDate(2026, 3, 8), QTime(14, 0), Qt::UTC);
    // One minute beyond the limit is enough for a refusal.
    QTest::newRow("offset past +18:00") << "2026-03-07T14:05:09+18:01" << QDateTime();
    QTest::newRow("offset past -18:00") << "2026-03-07T14:05:09-23:59" << QDateTime();
    QTest::newRow("month 13") << "2026-13-07T00:00:00" << QDateTime();
    QTest::newRow("words") << "yesterday" << QDateTime();
}

void TestRawBackup::isoDateTimes() {
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const auto got = backupjson::parseIsoDateTime(text);
    QCOMPARE(got.has_value(), expected.isValid());
    // For the refused texts the test ends here, since there is no value to look at.
    if (!got) return;
    QVERIFY(got->isValid());
    QCOMPARE(*got, expected);
    // QDateTime compares moments, so a local time and a UTC time can be equal. In winter London
    // shows the same clock as UTC, and only this line tells the two apart.
    QCOMPARE(got->timeSpec(), expected.timeSpec());
    // A time read as UTC must be written with its "Z", or it would be taken for local time when
    // read again.
    if (got->timeSpec() == Qt::UTC) QVERIFY(backupjson::isoDateTime(*got).endsWith(QLatin1Char('Z')));
}

// The backup writes local wall-clock times and reads them back through the
// same zone rules: every moment comes back as itself, except the second of
// two moments the clocks show alike, which reads as the first.
void TestRawBackup::writtenDateTimesReadBack_data() {
    QTest::addColumn<QByteArray>("zone");
    // The moments are given in UTC so that they mean the same whatever zone is set while the table
    // is built.
    QTest::addColumn<QDateTime>("moment");  // UTC
    QTest::addColumn<QString>("written");
    QTest::addColumn<QDateTime>("readBack");  // UTC
    auto utc = [](int y, int mo, int d, int h, int mi) { return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC); };
    // London: 01:00 GMT jumps to 02:00 BST on 2026-03-29; 02:00 BST falls back to 01:00 GMT on 2026-10-25.
    QTest::newRow("London, just before the gap") << QByteArray("Europe/London") << utc(2026, 3, 29, 0, 59)
                                                 << "2026-03-29T00:59:00.000" << utc(2026, 3, 29, 0, 59);
    // One minute after the row before, the clock shows 02:00: the written text jumps over the
    // missing hour.
    QTest::newRow("London, at the gap's end")
        << QByteArray("Europe/London") << utc(2026, 3, 29, 1, 0) << "2026-03-29T02:00:00.000" << utc(2026, 3, 29, 1, 0);
    // 00:30 UTC is 01:30 in summer time, the first time the clocks show it that night.
    QTest::newRow("London, first 01:30 of the overlap") << QByteArray("Europe/London") << utc(2026, 10, 25, 0, 30)
                                                        << "2026-10-25T01:30:00.000" << utc(2026, 10, 25, 0, 30);
    // 01:30 UTC is 01:30 again, now in winter time. The text is the same as in the row above, so
    // it reads back as 00:30 UTC, an hour early.
    QTest::newRow("London, second 01:30 of the overlap") << QByteArray("Europe/London") << utc(2026, 10, 25, 1, 30)
                                                         << "2026-10-25T01:30:00.000" << utc(2026, 10, 25, 0, 30);
    // Santiago: midnight is skipped (2026-09-06 00:00 -04 jumps to 01:00 -03),
    // and 2026-04-05 00:00 -03 falls back to 23:00 -04 the day before.
    QTest::newRow("Santiago, at the gap's end") << QByteArray("America/Santiago") << utc(2026, 9, 6, 4, 0)
                                                << "2026-09-06T01:00:00.000" << utc(2026, 9, 6, 4, 0);
    // 02:30 UTC less three hours is 23:30 on 4 April.
    QTest::newRow("Santiago, first 23:30 of the overlap") << QByteArray("America/Santiago") << utc(2026, 4, 5, 2, 30)
                                                          << "2026-04-04T23:30:00.000" << utc(2026, 4, 5, 2, 30);
    // An hour later the offset is four hours, which gives 23:30 on 4 April once more, so the first
    // of the two is read back.
    QTest::newRow("Santiago, second 23:30 of the overlap") << QByteArray("America/Santiago") << utc(2026, 4, 5, 3, 30)
                                                           << "2026-04-04T23:30:00.000" << utc(2026, 4, 5, 2, 30);
}

void TestRawBackup::writtenDateTimesReadBack() {
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, moment);
    QFETCH(QString, written);
    QFETCH(QDateTime, readBack);
    // The zone must be set before the text is written and stay set until it has been read, because
    // both steps use the local rules.
    ZoneScope scope(zone);
    const QString text = backupjson::isoDateTime(Instant(moment.toMSecsSinceEpoch()));
    QCOMPARE(text, written);
    const auto parsed = backupjson::parseIsoDateTime(text);
    QVERIFY(parsed);
    // Milliseconds since the epoch are compared, so the zone in force plays no part in the result.
    QCOMPARE(parsed->toMSecsSinceEpoch(), readBack.toMSecsSinceEpoch());
}

QTEST_GUILESS_MAIN(TestRawBackup)
#include "tst_rawbackup.moc"
