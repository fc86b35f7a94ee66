/*
 * Checks that a wipe empties the stores, seeds four task templates, and does so as one change that
 * either happens or does not. The first tests look at the templates and at a plain wipe, both in
 * memory and after reopening the directory. The last one counts the disk steps of a successful
 * wipe, then repeats the wipe once per step with a fault placed there. It compares states through
 * backupOf(), so the content before, after and on disk can be set against each other as bytes.
 */
#include "backupfixtures.h"
#include "raw_data/rawbackupservice.h"
#include "raw_data/taskdefaults.h"
#include "raw_data/wipeservice.h"
#include "support/failingsteps.h"
#include "support/registeredstores.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The time is fixed, so two backups of the same content cannot differ by when they were made.
QByteArray backupOf(StoreManager& stores) { return RawBackupService::buildBackup(stores, at("2026-03-07 14:05")); }

// The stores hold what a wipe leaves: the four templates and nothing else.
bool isWiped(StoreManager& stores) {
    // Compared as a list, so a missing, extra or reordered task fails as well as a wrong name.
    QStringList names;
    for (const auto& t : stores.openTyped<TaskCategory>(QStringLiteral("taskCategories")).values()) names << t->name;
    return names == QStringList{"Teaching", "Research", "Supervision", "Media"} &&
           stores.open(QStringLiteral("appointmentsBox")).isEmpty() &&
           stores.open(QStringLiteral("todoItems")).isEmpty() && stores.open(QStringLiteral("meetingItems")).isEmpty();
}
}  // namespace

class TestWipe : public QObject {
    Q_OBJECT
private slots:
    void templates();
    void wipeEmptiesAndSeeds();
    void wipeSurvivesReopening();
    void everyFailedStepLeavesOldOrNew_data();
    void everyFailedStepLeavesOldOrNew();
};

void TestWipe::templates() {
    const auto tasks = TaskDefaults::build();
    QCOMPARE(tasks.size(), 4);
    const QStringList names{"Teaching", "Research", "Supervision", "Media"};
    const QList<quint32> colors{0xFF1E88E5u, 0xFF43A047u, 0xFF8E24AAu, 0xFFF4511Eu};
    // Indexed by task like the lists around it: Teaching has 5 sub-tasks, Research 4, Supervision
    // and Media 3 each.
    const QList<int> subCounts{5, 4, 3, 3};
    const QStringList pinned{"Email / student comms", "Writing / drafting", "Meeting", "Drafting"};
    for (int i = 0; i < 4; ++i) {
        const TaskCategory& t = *tasks[i];
        QCOMPARE(t.name, names[i]);
        QCOMPARE(t.color, colors[i]);
        QCOMPARE(t.subTasks.size(), subCounts[i]);
        QCOMPARE(t.activities.size(), 4);
        QCOMPARE(t.activities[0].label, QStringLiteral("Not Classified"));
        QVERIFY(t.activities[0].isPinnedQuick);
        QCOMPARE(t.activities[1].label, pinned[i]);
        QVERIFY(t.activities[1].isPinnedQuick);
        QVERIFY(!t.activities[2].isPinnedQuick && !t.activities[3].isPinnedQuick);
        // Positions restart at 0 in each task and must be set: an empty optional would not equal
        // optional(0).
        for (int k = 0; k < t.activities.size(); ++k) QCOMPARE(t.activities[k].sortOrder, std::optional<int>(k));
        for (int k = 0; k < t.subTasks.size(); ++k) QCOMPARE(t.subTasks[k].sortOrder, std::optional<int>(k));
        // The tasks themselves all carry 0, not their index i.
        QCOMPARE(t.sortOrder, std::optional<int>(0));
    }
    QCOMPARE(tasks[0]->subTasks[4].name, QStringLiteral("Student consults"));
    QCOMPARE(tasks[3]->subTasks[1].name, QStringLiteral("Writing (public)"));
    // New objects, new ids, on every call.
    const auto again = TaskDefaults::build();
    // Both lists are alive here, so a different address really means a different object and not
    // reused memory.
    QVERIFY(again[0].get() != tasks[0].get());
    QVERIFY(again[0]->id != tasks[0]->id);
}

void TestWipe::wipeEmptiesAndSeeds() {
    QTemporaryDir dir;
    RegisteredStores stores(dir.path());
    fillStores(stores, backupFixture());
    // The result is the number of templates put in, not the number of entries removed.
    QCOMPARE(WipeService::wipeAll(stores), 4);
    QVERIFY(stores.store(QStringLiteral("appointmentsBox")).isEmpty());
    QVERIFY(stores.store(QStringLiteral("todoItems")).isEmpty());
    QVERIFY(stores.store(QStringLiteral("meetingItems")).isEmpty());
    const auto tasks = stores.typed<TaskCategory>(QStringLiteral("taskCategories")).entries();
    QCOMPARE(tasks.size(), size_t(4));
    QStringList names;
    for (int i = 0; i < 4; ++i) {
        // The seeded tasks are keyed 0 to 3 in template order, whatever keys the fixture used.
        QCOMPARE(tasks[size_t(i)].first, StoreKey(i));
        names << tasks[size_t(i)].second->name;
    }
    QCOMPARE(names, (QStringList{"Teaching", "Research", "Supervision", "Media"}));
}

void TestWipe::wipeSurvivesReopening() {
    QTemporaryDir dir;
    {
        // The scope ends this manager before the next one opens the same directory, so what is
        // read below comes from the files.
        RegisteredStores stores(dir.path());
        fillStores(stores, backupFixture());
        WipeService::wipeAll(stores);
    }
    RegisteredStores again(dir.path());
    const auto tasks = again.openTyped<TaskCategory>(QStringLiteral("taskCategories")).values();
    QCOMPARE(tasks.size(), 4);
    QCOMPARE(tasks[0]->subTasks.size(), 5);
    QVERIFY(again.open(QStringLiteral("meetingItems")).isEmpty());
    QVERIFY(again.openTyped<AppointmentModel>(QStringLiteral("appointmentsBox")).isEmpty());
}

void TestWipe::everyFailedStepLeavesOldOrNew_data() {
    QTest::addColumn<bool>("fromThenOn");
    QTest::newRow("one step fails") << false;
    QTest::newRow("every step fails from then on") << true;
}

// A wipe that fails at any write, fsync, rename or removal changes nothing,
// in memory or on disk; past its commit it completes.
void TestWipe::everyFailedStepLeavesOldOrNew() {
    QFETCH(bool, fromThenOn);
    // Filled by a first wipe without faults; it sets how many times the loop below runs.
    int steps = 0;
    {
        QTemporaryDir dir;
        RegisteredStores stores(dir.path());
        fillStores(stores, backupFixture());
        stores.setFileFaultForTesting(countingSteps(steps));
        WipeService::wipeAll(stores);
    }
    // Guards the loop: with a count of 0 it would not run at all and the test would pass without
    // checking anything.
    QVERIFY(steps >= 20);
    for (int at = 0; at < steps; ++at) {
        const QByteArray where = "failing step " + QByteArray::number(at);
        // A new directory for each step, so one failed wipe cannot influence the next.
        QTemporaryDir dir;
        RegisteredStores stores(dir.path());
        fillStores(stores, backupFixture());
        // Recorded before the fault is set, since this is the state a wipe that did not commit
        // must leave.
        const QByteArray old = backupOf(stores);
        stores.setFileFaultForTesting(failingAt(at, fromThenOn));
        QString failure;
        try {
            QCOMPARE(WipeService::wipeAll(stores), 4);
        } catch (const AppError& e) {
            failure = e.message();
        }
        // Lifted before the checks, which read, close and reopen the stores and must not run into
        // the fault themselves.
        stores.setFileFaultForTesting({});
        // An error alone does not mean the old state. "could not be put in place" is reported
        // after the commit, so the new content counts; any other message means the old content
        // must still be there.
        const bool committed = failure.isEmpty() || failure.contains(QStringLiteral("could not be put in place"));
        QVERIFY2(committed ? isWiped(stores) : backupOf(stores) == old, (where + ": in memory").constData());
        const QByteArray inMemory = backupOf(stores);
        // Closed so that the second manager can open the same files; it must arrive at the state
        // this one had in memory, old or new.
        stores.closeAll();
        RegisteredStores again(dir.path());
        QVERIFY2(backupOf(again) == inMemory, (where + ": on disk").constData());
    }
}

QTEST_GUILESS_MAIN(TestWipe)
#include "tst_wipe.moc"
