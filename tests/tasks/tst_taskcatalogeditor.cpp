/*
 * Checks the editor behind the task screens against a real store in a temporary folder. Edits go
 * in through the editor, and the results are read back from the store by key, because an edit
 * replaces the stored task and older pointers go stale. Comparing the store's write offset before
 * and after shows whether an action wrote anything. Orders are read in key order, so a list such
 * as 1, 2, 0 says which place each task, oldest key first, has on screen.
 */
#include "model/recordtypes.h"
#include "model/storenames.h"
#include "model/undohistory.h"
#include "store/storemanager.h"
#include "support/registeredstores.h"
#include "tasks/reordermove.h"
#include "tasks/taskcatalogeditor.h"

#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using TaskPtr = TaskCatalogEditor::TaskPtr;

class TestTaskCatalogEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // The stores work on files inside m_dir, so they are built after it and released before it.
    std::unique_ptr<RegisteredStores> m_stores;

    // Handles from repeated calls must reach the same open store: a fault set through one has to
    // hit an editor built from another.
    TypedStore<TaskCategory> store() { return m_stores->openTyped<TaskCategory>(storenames::TaskCategories); }
    // An unchanged offset means that no record was appended, which is stricter than comparing
    // contents: rewriting equal data would move it.
    qint64 written() { return store().raw().writeOffset(); }
    // Adds straight to the store, past the editor's checks, so that tests can plant orders the
    // editor would not give. The task has its key once this returns.
    TaskPtr addTask(const QString& name, std::optional<int> order) {
        auto t = std::make_shared<TaskCategory>(name, std::nullopt, std::nullopt, std::nullopt, std::nullopt, order);
        store().add(t);
        return t;
    }
    TaskCatalogEditor editor() { return TaskCatalogEditor(store()); }
    // The stored task: every edit replaces it with a changed copy.
    TaskPtr task(const StoreKey& key) { return store().get(key); }
    QList<int> ordersInKeyOrder() {
        QList<int> out;
        // A missing order reads as -100, a value no test expects, so it cannot pass for a real
        // one.
        for (const TaskPtr& t : store().values()) out << t->sortOrder.value_or(-100);
        return out;
    }
    static QStringList labels(const TaskCategory& t) {
        QStringList out;
        for (const ActivityTag& a : t.activities) out << a.label;
        return out;
    }
    // A task with "Not Classified" plus the given activities.
    TaskPtr taskWithActivities(const QStringList& activityLabels, int pinned = 0) {
        const StoreKey key = addTask(QStringLiteral("Teaching"), 0)->key();
        TaskCatalogEditor e = editor();
        for (int i = 0; i < activityLabels.size(); ++i) {
            // The task is fetched again for each call, as the previous edit has replaced it. A
            // stale copy would lose the activities added so far.
            e.addActivity(task(key), activityLabels[i]);
            // A new activity goes last, so the last index is the one just added.
            if (i < pinned) e.togglePin(task(key), int(task(key)->activities.size()) - 1);
        }
        return task(key);
    }

private slots:
    // Runs before each data row too, so no row sees another's records.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_stores = std::make_unique<RegisteredStores>(m_dir->path());
    }
    void cleanup() {
        // Releases the store files before their folder is deleted.
        m_stores.reset();
        m_dir.reset();
    }

    void openingAnEmptyStoreSeedsTheFourTasks() {
        TaskCatalogEditor::openAndPrepare(*m_stores);
        const QList<TaskPtr> tasks = store().values();
        QCOMPARE(tasks.size(), 4);
        QStringList names;
        for (const TaskPtr& t : tasks) names << t->name;
        QCOMPARE(names, (QStringList{"Teaching", "Research", "Supervision", "Media"}));
        QCOMPARE(ordersInKeyOrder(), (QList<int>{0, 1, 2, 3}));
        // Opening again adds nothing.
        const qint64 before = written();
        TaskCatalogEditor::openAndPrepare(*m_stores);
        QCOMPARE(store().length(), 4);
        // The length alone would miss a needless rewrite; the offset shows that the second opening
        // found nothing to repair.
        QCOMPARE(written(), before);
    }

    // Orders are healthy when they are 0 to n-1, each used once. Every row here breaks that, and
    // the repair numbers tasks by key, not by their old order.
    void brokenOrdersAreRenumberedInKeyOrder_data() {
        QTest::addColumn<QList<int>>("orders");
        QTest::newRow("duplicate") << QList<int>{0, 2, 2};
        QTest::newRow("gap") << QList<int>{1, 2, 3};
        QTest::newRow("negative") << QList<int>{-1, 0};
        QTest::newRow("single out of range") << QList<int>{5};
    }
    void brokenOrdersAreRenumberedInKeyOrder() {
        QFETCH(QList<int>, orders);
        QList<TaskPtr> tasks;
        for (int i = 0; i < orders.size(); ++i) tasks << addTask(QStringLiteral("T%1").arg(i), orders[i]);
        // Damage the in-memory lists the way later edits can: default activity
        // moved last and unpinned, sub-task orders off.
        TaskPtr first = tasks.first();
        const StoreKey firstKey = first->key();
        first->activities.append(ActivityTag(QStringLiteral("Writing"), std::nullopt, false, 9));
        // "Not Classified" goes from index 0 to 1, behind "Writing"; the next line unpins it
        // there.
        first->activities.move(0, 1);
        first->activities[1].isPinnedQuick = false;
        first->subTasks = {SubTaskItem(QStringLiteral("a"), std::nullopt, 7),
                           SubTaskItem(QStringLiteral("b"), std::nullopt, 3)};
        store().put(first->key(), first);

        TaskCatalogEditor::openAndPrepare(*m_stores);
        QList<int> expected;
        // Whatever the damage, the result is 0, 1, 2 and so on: {0, 2, 2} becomes {0, 1, 2} and
        // {5} becomes {0}.
        for (int i = 0; i < orders.size(); ++i) expected << i;
        QCOMPARE(ordersInKeyOrder(), expected);
        first = task(firstKey);
        QCOMPARE(labels(*first), (QStringList{"Not Classified", "Writing"}));
        QVERIFY(first->activities[0].isPinnedQuick);
        QCOMPARE(first->activities[1].sortOrder, 1);
        // Sub-tasks are numbered by their place in the list, not sorted by the old numbers: "a"
        // had 7 and "b" had 3, yet "a" stays first.
        QCOMPARE(first->subTasks[0].name, QStringLiteral("a"));
        QCOMPARE(first->subTasks[0].sortOrder, 0);
        QCOMPARE(first->subTasks[1].sortOrder, 1);
    }

    void healthyOrdersAreNotWritten_data() {
        QTest::addColumn<QList<int>>("orders");
        QTest::newRow("in key order") << QList<int>{0, 1, 2};
        // Out of key order but still 0 to 2 without repeats, so this is a user's own arrangement
        // and must be left alone.
        QTest::newRow("shuffled") << QList<int>{2, 0, 1};
        QTest::newRow("one") << QList<int>{0};
    }
    void healthyOrdersAreNotWritten() {
        QFETCH(QList<int>, orders);
        for (int i = 0; i < orders.size(); ++i) addTask(QStringLiteral("T%1").arg(i), orders[i]);
        const qint64 before = written();
        TaskCatalogEditor::openAndPrepare(*m_stores);
        QCOMPARE(written(), before);
        QCOMPARE(ordersInKeyOrder(), orders);
    }

    void displayOrderSortsTasksAndTheirLists() {
        addTask(QStringLiteral("B"), 1);
        TaskPtr a = addTask(QStringLiteral("A"), 0);
        a->subTasks = {SubTaskItem(QStringLiteral("second"), std::nullopt, 1),
                       SubTaskItem(QStringLiteral("first"), std::nullopt, 0)};
        // No put() follows the change to a, so the check on a below holds only if the editor sorts
        // the very object that was added.
        const QList<TaskPtr> shown = editor().arrangeForDisplay();
        QCOMPARE(shown[0]->name, QStringLiteral("A"));
        QCOMPARE(shown[1]->name, QStringLiteral("B"));
        // Sorted in place, so a row's position is the index the actions use.
        QCOMPARE(a->subTasks[0].name, QStringLiteral("first"));
    }

    void pinningStopsAtSix() {
        // Five pinned plus the default make six. "f", at index 6, is the one left unpinned.
        TaskPtr t = taskWithActivities({"a", "b", "c", "d", "e", "f"}, 5);
        const StoreKey k = t->key();
        TaskCatalogEditor e = editor();
        QCOMPARE(TaskCatalogEditor::pinnedCount(*t), 6);  // "Not Classified" counts
        const qint64 before = written();
        // The editor reports a refusal as the message to show and returns an empty string
        // otherwise.
        QCOMPARE(e.togglePin(t, 6), TaskCatalogEditor::PinLimitMessage);
        QVERIFY(!task(k)->activities[6].isPinnedQuick);
        QCOMPARE(written(), before);

        QCOMPARE(e.togglePin(task(k), 1), QString());  // unpinning always works
        QVERIFY(!task(k)->activities[1].isPinnedQuick);
        // Unpinning index 1 brought the count down to 5, so there is room for "f" and the count is
        // back at 6.
        QCOMPARE(e.togglePin(task(k), 6), QString());
        QVERIFY(task(k)->activities[6].isPinnedQuick);
        QCOMPARE(TaskCatalogEditor::pinnedCount(*task(k)), 6);
    }

    void theDefaultActivityIsNeverPinnedOffRenamedOrDeleted() {
        TaskPtr t = taskWithActivities({"Writing"});
        TaskCatalogEditor e = editor();
        const qint64 before = written();
        // Toggling the default's pin is ignored without a message, unlike renaming it, which
        // explains the refusal.
        QCOMPARE(e.togglePin(t, 0), QString());
        QCOMPARE(e.canRenameActivity(t, 0), TaskCatalogEditor::RenameDefaultMessage);
        QCOMPARE(e.renameActivity(t, 0, QStringLiteral("Other")), TaskCatalogEditor::RenameDefaultMessage);
        e.deleteActivity(t, 0);
        QCOMPARE(written(), before);
        QCOMPARE(labels(*t), (QStringList{"Not Classified", "Writing"}));
        QVERIFY(t->activities[0].isPinnedQuick);
    }

    // Labels are compared without regard to case or outer spaces, on the stored side as well as
    // the entered one.
    void duplicateActivityLabelsAreRefused_data() {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("entered");
        QTest::newRow("other case") << "Student comms"
                                    << "STUDENT COMMS";
        QTest::newRow("surrounding spaces") << "Student comms"
                                            << "  student comms ";
        QTest::newRow("stored with spaces") << " Marking "
                                            << "marking";
        QTest::newRow("the default") << "Marking"
                                     << " not classified";
    }
    void duplicateActivityLabelsAreRefused() {
        QFETCH(QString, existing);
        QFETCH(QString, entered);
        TaskPtr t = addTask(QStringLiteral("Teaching"), 0);
        // Written past the editor, which trims what it stores, so that " Marking " keeps its
        // spaces.
        t->activities.append(ActivityTag(existing, std::nullopt, false, 1));
        store().put(t->key(), t);
        TaskCatalogEditor e = editor();
        const qint64 before = written();
        QCOMPARE(e.addActivity(t, entered), TaskCatalogEditor::DuplicateAddMessage);
        // The caller's own task must be untouched as well, not just the stored one.
        QCOMPARE(t->activities.size(), 2);
        QCOMPARE(written(), before);

        TaskPtr other = taskWithActivities({"Unique"});
        // Renaming checks against the default label too. The last row tries it in capitals, the
        // others with a trailing space.
        QCOMPARE(e.renameActivity(other, 1,
                                  entered.trimmed() == "not classified" ? QStringLiteral("NOT CLASSIFIED")
                                                                        : QStringLiteral("Not Classified ")),
                 TaskCatalogEditor::DuplicateRenameMessage);
    }

    void renamingAnActivity() {
        const StoreKey k = taskWithActivities({"Marking", "Lecturing"})->key();
        TaskCatalogEditor e = editor();
        // Its own label in another case is fine: the check skips the activity itself.
        QCOMPARE(e.renameActivity(task(k), 1, QStringLiteral(" MARKING ")), QString());
        QCOMPARE(task(k)->activities[1].label, QStringLiteral("MARKING"));
        // Index 1 now reads "MARKING", so this is another activity's label and is refused.
        QCOMPARE(e.renameActivity(task(k), 2, QStringLiteral("marking")), TaskCatalogEditor::DuplicateRenameMessage);
        QCOMPARE(task(k)->activities[2].label, QStringLiteral("Lecturing"));
    }

    void addedActivitiesGoLastUnpinned() {
        TaskPtr t = taskWithActivities({"Marking"});
        QCOMPARE(t->activities[1].label, QStringLiteral("Marking"));
        QVERIFY(!t->activities[1].isPinnedQuick);
        QCOMPARE(t->activities[1].sortOrder, 1);
        TaskCatalogEditor e = editor();
        const StoreKey k = t->key();
        e.deleteActivity(t, 1);
        QCOMPARE(labels(*task(k)), QStringList{"Not Classified"});
    }

    void aNewTaskFollowsTheHighestOrder() {
        addTask(QStringLiteral("A"), 0);
        // The gap is deliberate: the next order is the highest plus one, 7 + 1 = 8, not the number
        // of tasks, which would give 2.
        addTask(QStringLiteral("B"), 7);
        TaskCatalogEditor e = editor();
        e.addTask(QStringLiteral("  C  "));
        // values() runs in key order and new keys go up, so the last one is the task just added.
        const TaskPtr c = store().values().last();
        QCOMPARE(c->name, QStringLiteral("C"));
        QCOMPARE(c->sortOrder, 8);
        QCOMPARE(labels(*c), QStringList{"Not Classified"});
    }

    void deletingTheMiddleTaskReindexes() {
        addTask(QStringLiteral("A"), 0);
        TaskPtr b = addTask(QStringLiteral("B"), 1);
        addTask(QStringLiteral("C"), 2);
        TaskCatalogEditor e = editor();
        e.deleteTask(b);
        const QList<TaskPtr> left = e.arrangeForDisplay();
        QCOMPARE(left.size(), 2);
        QCOMPARE(left[0]->name, QStringLiteral("A"));
        QCOMPARE(left[1]->name, QStringLiteral("C"));
        // C moved from 2 to 1, closing the gap that B left.
        QCOMPARE(ordersInKeyOrder(), (QList<int>{0, 1}));
    }

    // Undo through the editor: a deleted task comes back under its key in its
    // old place, the others moving down; an undone edit keeps the task where
    // it is now (the order was changed since); redo deletes it again.
    void restoringTasksKeepsTheOrderWhole() {
        // The test keeps keys instead of pointers, since each edit below replaces the tasks.
        const StoreKey a = addTask("A", 0)->key(), b = addTask("B", 1)->key(), c = addTask("C", 2)->key();
        TaskCatalogEditor e = editor();
        // Taken before the deletion: this is the record that undo will put back.
        const std::optional<Value> before = undo::recordAt(store().raw(), b);
        e.deleteTask(task(b));
        QCOMPARE(ordersInKeyOrder(), (QList<int>{0, 1}));

        // B returns with its old order 1, so C, which had closed up to 1, moves down to 2.
        e.restore(b, before);
        QCOMPARE(task(b)->name, QStringLiteral("B"));
        QCOMPARE(ordersInKeyOrder(), (QList<int>{0, 1, 2}));

        const std::optional<Value> named = undo::recordAt(store().raw(), c);
        e.renameTask(task(c), QStringLiteral("Renamed"), 0xFF000000u);
        // C, A, B now have orders 0, 1, 2.
        e.saveTaskOrder({task(c), task(a), task(b)});
        // The saved record has C at order 2, but C still exists, so only its content goes back and
        // it stays at 0. In key order that reads 1, 2, 0.
        e.restore(c, named);
        QCOMPARE(task(c)->name, QStringLiteral("C"));
        QCOMPARE(ordersInKeyOrder(), (QList<int>{1, 2, 0}));

        // No record stands for a task that did not exist, so restoring it deletes B. It was last,
        // and A and C keep 1 and 0.
        e.restore(b, std::nullopt);
        QVERIFY(!store().raw().containsKey(b));
        QCOMPARE(ordersInKeyOrder(), (QList<int>{1, 0}));
        e.restore(b, std::nullopt);  // gone already: nothing to do
        QCOMPARE(store().length(), 2);
    }

    void renamingATaskStoresAnOpaqueColour() {
        const StoreKey k = addTask(QStringLiteral("A"), 0)->key();
        TaskCatalogEditor e = editor();
        // The top byte is the alpha. It is forced to FF and the rest is kept: 0x80112233 becomes
        // 0xFF112233.
        e.renameTask(task(k), QStringLiteral(" Lab "), 0x80112233u);
        QCOMPARE(task(k)->name, QStringLiteral("Lab"));
        QCOMPARE(task(k)->color, 0xFF112233u);
        e.setTaskColor(task(k), 0x00445566u);
        QCOMPARE(task(k)->color, 0xFF445566u);
    }

    void subTaskActions() {
        const StoreKey k = addTask(QStringLiteral("A"), 0)->key();
        TaskCatalogEditor e = editor();
        e.addSubTask(task(k), QStringLiteral(" PSY6805 "));
        e.addSubTask(task(k), QStringLiteral("PSY6805"));  // names need not be unique
        QCOMPARE(task(k)->subTasks.size(), 2);
        QCOMPARE(task(k)->subTasks[0].name, QStringLiteral("PSY6805"));
        QCOMPARE(task(k)->subTasks[1].sortOrder, 1);
        e.renameSubTask(task(k), 1, QStringLiteral("PSY7000"));
        QCOMPARE(task(k)->subTasks[1].name, QStringLiteral("PSY7000"));
        // The second sub-task moves from index 1 to 0 and has to be renumbered to match.
        e.deleteSubTask(task(k), 0);
        QCOMPARE(task(k)->subTasks.size(), 1);
        QCOMPARE(task(k)->subTasks[0].sortOrder, 0);
    }

    void blankTextChangesNothing_data() {
        QTest::addColumn<QString>("edit");
        for (const char* edit :
             {"add task", "rename task", "add sub-task", "rename sub-task", "add activity", "rename activity"})
            QTest::newRow(edit) << QString::fromLatin1(edit);
    }
    void blankTextChangesNothing() {
        QFETCH(QString, edit);
        TaskPtr t = taskWithActivities({"Marking"});
        TaskCatalogEditor e = editor();
        const StoreKey k = t->key();
        e.addSubTask(t, QStringLiteral("Sub"));
        // Adding the sub-task replaced the stored task, so t must be read again before its
        // sub-task can be edited.
        t = task(k);
        const qint64 before = written();
        // Includes a tab, so trimming plain spaces alone would not be enough.
        const QString blank = QStringLiteral(" \t  ");
        const QHash<QString, std::function<void()>> edits{
            {"add task", [&] { e.addTask(blank); }},
            {"rename task", [&] { e.renameTask(t, blank, 0xFF000000u); }},
            {"add sub-task", [&] { e.addSubTask(t, blank); }},
            {"rename sub-task", [&] { e.renameSubTask(t, 0, blank); }},
            {"add activity", [&] { QCOMPARE(e.addActivity(t, blank), QString()); }},
            {"rename activity", [&] { QCOMPARE(e.renameActivity(t, 1, blank), QString()); }},
        };
        // On a const hash a missing name would give an empty function, and calling that throws.
        // This turns a row without an edit into a readable failure.
        QVERIFY(edits.contains(edit));
        edits[edit]();
        QCOMPARE(written(), before);
        QCOMPARE(store().length(), 1);
        QCOMPARE(t->name, QStringLiteral("Teaching"));
        QCOMPARE(t->color, TaskCategory::DefaultColor);
        QCOMPARE(t->subTasks.size(), 1);
        QCOMPARE(t->subTasks[0].name, QStringLiteral("Sub"));
        QCOMPARE(labels(*t), (QStringList{"Not Classified", "Marking"}));
    }

    // A failed write leaves the stored task as the file has it, so the screen
    // does not show an edit that was never saved.
    void failedWriteChangesNothing_data() {
        QTest::addColumn<QString>("edit");
        for (const char* edit :
             {"rename task", "task colour", "add sub-task", "rename sub-task", "delete sub-task", "add activity",
              "rename activity", "delete activity", "pin", "sub-task order", "activity order", "task order"})
            QTest::newRow(edit) << QString::fromLatin1(edit);
    }
    void failedWriteChangesNothing() {
        QFETCH(QString, edit);
        const StoreKey k = taskWithActivities({"Marking", "Lecturing"})->key();
        TaskCatalogEditor e = editor();
        e.addSubTask(task(k), QStringLiteral("x"));
        e.addSubTask(task(k), QStringLiteral("y"));
        // A second task, so that the task order has something to swap.
        const TaskPtr b = addTask(QStringLiteral("B"), 1);
        const TaskPtr t = task(k);
        // A copy by value. t is shared with the store, so comparing against it would hide a change
        // made in place.
        const TaskCategory before = *t;
        const QHash<QString, std::function<void()>> edits{
            {"rename task", [&] { e.renameTask(t, QStringLiteral("Other"), 0xFF010203u); }},
            {"task colour", [&] { e.setTaskColor(t, 0xFF010203u); }},
            {"add sub-task", [&] { e.addSubTask(t, QStringLiteral("z")); }},
            {"rename sub-task", [&] { e.renameSubTask(t, 0, QStringLiteral("z")); }},
            {"delete sub-task", [&] { e.deleteSubTask(t, 0); }},
            {"add activity", [&] { e.addActivity(t, QStringLiteral("New")); }},
            {"rename activity", [&] { e.renameActivity(t, 1, QStringLiteral("New")); }},
            {"delete activity", [&] { e.deleteActivity(t, 1); }},
            {"pin", [&] { e.togglePin(t, 1); }},
            {"sub-task order",
             [&] {
                 // Both sub-tasks in swapped order, so a change that slipped through would show in
                 // the first name.
                 e.saveSubTaskOrder(k, {t->subTasks[1], t->subTasks[0]});
             }},
            {"activity order",
             [&] {
                 // The default activity is left out, as the caller passes just the ones that can
                 // be moved.
                 e.saveActivityOrder(k, {t->activities[2], t->activities[1]});
             }},
            {"task order",
             [&] {
                 e.saveTaskOrder({b, t});
             }},
        };
        QVERIFY(edits.contains(edit));
        // Makes the next append throw. It is set after the setup above, which needs its own writes
        // to succeed.
        store().raw().setAppendFaultForTesting([] { throw AppError(QStringLiteral("Disk full")); });
        try {
            edits[edit]();
            // Without this, an edit that wrote nothing at all would pass. It returns with the
            // fault still set, which is harmless because cleanup() drops the stores.
            QFAIL("the write did not fail");
        } catch (const AppError&) {}
        store().raw().setAppendFaultForTesting({});
        const TaskPtr now = task(k);
        QCOMPARE(now->name, before.name);
        QCOMPARE(now->color, before.color);
        QCOMPARE(now->sortOrder, before.sortOrder);
        QCOMPARE(labels(*now), labels(before));
        QCOMPARE(now->activities[1].isPinnedQuick, before.activities[1].isPinnedQuick);
        QCOMPARE(now->subTasks.size(), before.subTasks.size());
        QCOMPARE(now->subTasks[0].name, before.subTasks[0].name);
        // A has 0 and B has 1 as before; a swap that was kept in memory would read 1, 0.
        QCOMPARE(ordersInKeyOrder(), (QList<int>{0, 1}));
    }

    // newIndex is a gap in the list as it stands before the move. Going down, taking the item out
    // shifts the gap up by one, so 0 to 2 lands at index 1 and gives 2, 1, 3.
    void theMoveRule_data() {
        QTest::addColumn<int>("oldIndex");
        QTest::addColumn<int>("newIndex");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("first to end") << 0 << 3 << QStringList{"2", "3", "1"};
        QTest::newRow("last to top") << 2 << 0 << QStringList{"3", "1", "2"};
        QTest::newRow("first down one") << 0 << 2 << QStringList{"2", "1", "3"};
        QTest::newRow("middle up one") << 1 << 0 << QStringList{"2", "1", "3"};
        QTest::newRow("onto itself") << 1 << 1 << QStringList{"1", "2", "3"};
        // Gap 2 lies right under item 1, so the item lands back at index 1.
        QTest::newRow("just below itself") << 1 << 2 << QStringList{"1", "2", "3"};
        // Index 3 is past the last item, and the list is left as it is.
        QTest::newRow("out of range") << 3 << 0 << QStringList{"1", "2", "3"};
    }
    void theMoveRule() {
        QFETCH(int, oldIndex);
        QFETCH(int, newIndex);
        QFETCH(QStringList, expected);
        QStringList list{"1", "2", "3"};
        reorder::moveItem(list, oldIndex, newIndex);
        QCOMPARE(list, expected);
    }

    void savingATaskOrder() {
        TaskPtr a = addTask(QStringLiteral("A"), 0);
        TaskPtr b = addTask(QStringLiteral("B"), 1);
        TaskPtr c = addTask(QStringLiteral("C"), 2);
        TaskCatalogEditor e = editor();
        e.saveTaskOrder({c, a, b});
        // C comes first with 0, A gets 1 and B gets 2; read by key, A, B, C, that is 1, 2, 0.
        QCOMPARE(ordersInKeyOrder(), (QList<int>{1, 2, 0}));
    }

    void savingSubTasksSkipsADeletedTask() {
        const StoreKey key = addTask(QStringLiteral("A"), 0)->key();
        TaskCatalogEditor e = editor();
        e.addSubTask(task(key), QStringLiteral("x"));
        e.addSubTask(task(key), QStringLiteral("y"));
        // Copies of the items, so the list can be used again below after the task is gone.
        QList<SubTaskItem> order{task(key)->subTasks[1], task(key)->subTasks[0]};
        e.saveSubTaskOrder(key, order);
        QCOMPARE(task(key)->subTasks[0].name, QStringLiteral("y"));
        QCOMPARE(task(key)->subTasks[0].sortOrder, 0);
        // An empty list is a real order, not a missing one: it removes the sub-tasks.
        e.saveSubTaskOrder(key, {});
        QVERIFY(task(key)->subTasks.isEmpty());

        store().remove(key);
        const qint64 before = written();
        // A reorder screen can outlive its task. Saving by key must then write nothing, and above
        // all not bring the task back.
        e.saveSubTaskOrder(key, order);
        e.saveActivityOrder(key, {});
        QVERIFY(!store().raw().containsKey(key));
        QCOMPARE(written(), before);
    }

    void savingActivitiesKeepsTheDefaultFirst() {
        TaskPtr t = taskWithActivities({"a", "b"});
        // A second activity that reads "Not Classified" (only a restore makes one).
        t->activities.append(ActivityTag(QStringLiteral("not classified"), std::nullopt, false, 3));
        store().put(t->key(), t);
        TaskCatalogEditor e = editor();
        QList<ActivityTag> others = TaskCatalogEditor::reorderableActivities(*t);
        // Three of the four: the real default is left out but its lookalike is not, so the label
        // alone does not decide which one is locked.
        QCOMPARE(others.size(), 3);
        std::reverse(others.begin(), others.end());
        e.saveActivityOrder(t->key(), others);
        const TaskPtr saved = store().get(t->key());
        // The default is put back in front by the save, and the reversed others follow it.
        QCOMPARE(labels(*saved), (QStringList{"Not Classified", "not classified", "b", "a"}));
        QVERIFY(saved->activities[0].isPinnedQuick);
        for (int i = 0; i < saved->activities.size(); ++i) QCOMPARE(saved->activities[i].sortOrder, i);
    }
};

QTEST_GUILESS_MAIN(TestTaskCatalogEditor)
#include "tst_taskcatalogeditor.moc"
