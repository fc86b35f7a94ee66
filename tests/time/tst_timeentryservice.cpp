/*
 * Checks the functions that load stored tasks and time entries into a TimeEntryWorkingSet and
 * write changes back through the stores. A typical test fills fresh stores with the helpers, loads
 * the working set, calls one service function and then compares both sides: what the working set
 * shows and what the store holds. Where it matters whether anything was written, the store's write
 * offset is compared before and after. The label and overlap functions are also called directly,
 * on data already in memory.
 */
#include "support/instantcompare.h"
#include "time/timeentryservice.h"

#include "model/appointmentmodel.h"
#include "model/recordtypes.h"
#include "model/taskcategory.h"
#include "platform/clock.h"
#include "store/apperror.h"
#include "store/storemanager.h"
#include "support/registeredstores.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace timeentry;

class TestTimeEntryService : public QObject {
    Q_OBJECT

private:
    // Qt Test runs the whole class on one object, so this directory is shared by the tests; init()
    // gives each run its own subdirectory.
    QTemporaryDir dir;
    // Held by pointer so that a test can drop the stores halfway and open the same directory
    // again.
    std::unique_ptr<RegisteredStores> stores;
    // This handle and the next belong to the stores opened by init(). After stores.reset() they
    // must not be used until init() has assigned them anew.
    TypedStore<TaskCategory> tasks;
    TypedStore<AppointmentModel> entries;
    // Noon, three hours after the usual entry start; an entry created without an end gets this
    // time.
    ManualClock clock{QDateTime(QDate(2026, 3, 10), QTime(12, 0))};
    const QDateTime nine{QDate(2026, 3, 10), QTime(9, 0)};

    // Stores the very object it returns, so a later change through the pointer also changes what
    // the store holds in memory, without a write. The first task added gets key 0.
    std::shared_ptr<TaskCategory> addTask(const QString& name, std::optional<int> order, quint32 color = 0xFF112233) {
        auto t = std::make_shared<TaskCategory>(name, std::nullopt, color, std::nullopt, std::nullopt, order);
        tasks.add(t);
        return t;
    }

    // "Research" with sub-task "Grant X" and activities Writing and a plain
    // "not classified" lookalike.
    std::shared_ptr<TaskCategory> addResearch() {
        QList<SubTaskItem> subs{SubTaskItem("Grant X", QStringLiteral("sub-g"))};
        // Only the exact name counts as the unclassified activity. The third tag differs by a
        // leading space and lower case, and must be treated as an ordinary activity.
        QList<ActivityTag> acts{ActivityTag("Not Classified", QStringLiteral("act-nc")),
                                ActivityTag("Writing", QStringLiteral("act-w")),
                                ActivityTag(" not classified", QStringLiteral("act-lc"))};
        auto t = std::make_shared<TaskCategory>("Research", QStringLiteral("task-r"), 0xFFAA0000u, subs, acts, 0);
        tasks.add(t);
        return t;
    }

    // Returns the key the store assigned, counting from 0 in a fresh store. The entry runs from
    // 9:00 to 9:30.
    qint64 addEntry(const QString& taskId, std::optional<QString> sub, const QString& act,
                    std::optional<QString> note = std::nullopt) {
        return entries.add(std::make_shared<AppointmentModel>(nine, nine.addSecs(1800), taskId, sub, act, note));
    }

    QStringList taskNames(const TimeEntryWorkingSet& ws) {
        QStringList out;
        for (const auto& t : ws.tasks) out << t->name;
        return out;
    }

private slots:
    // Runs before each test function and each data row. The static counter makes the paths s1, s2
    // and so on, so no run sees the tasks or entries of an earlier one.
    void init() {
        QVERIFY(dir.isValid());
        static int n = 0;
        const QString path = dir.path() + "/s" + QString::number(++n);
        stores = std::make_unique<RegisteredStores>(path);
        tasks = stores->openTyped<TaskCategory>("taskCategories");
        entries = stores->openTyped<AppointmentModel>("appointmentsBox");
    }
    // Runs after a failed test too, so the stores of one run are gone before the next init() opens
    // others.
    void cleanup() { stores.reset(); }

    // Stored and repaired orders are listed by key, the names by display position. An order is
    // valid when the n tasks hold exactly the numbers 0 to n - 1; otherwise they are renumbered.
    void taskOrderRepair_data() {
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<QStringList>("shownOrder");
        QTest::addColumn<bool>("written");
        QTest::newRow("seeded, all zero")
            << QList<int>{0, 0, 0, 0} << QList<int>{0, 1, 2, 3} << QStringList{"t0", "t1", "t2", "t3"} << true;
        // Sorted by order this gives t1 (0), t2 (1), t0 (2). Being valid, it must be left alone
        // and cause no write.
        QTest::newRow("valid permutation")
            << QList<int>{2, 0, 1} << QList<int>{2, 0, 1} << QStringList{"t1", "t2", "t0"} << false;
        // Distinct and ascending is not enough: with two tasks only 0 and 1 are allowed, so 5 and
        // 6 become 0 and 1.
        QTest::newRow("out of range") << QList<int>{5, 6} << QList<int>{0, 1} << QStringList{"t0", "t1"} << true;
        QTest::newRow("negative") << QList<int>{-1, 0} << QList<int>{0, 1} << QStringList{"t0", "t1"} << true;
    }
    void taskOrderRepair() {
        QFETCH(QList<int>, stored);
        QFETCH(QList<int>, after);
        QFETCH(QStringList, shownOrder);
        QFETCH(bool, written);
        for (int i = 0; i < stored.size(); ++i) addTask(QStringLiteral("t%1").arg(i), stored[i]);
        // The offset moves when a record is appended, so comparing it later shows whether the load
        // wrote anything. It is taken after the tasks are added, as adding them writes too.
        const qint64 before = tasks.raw().writeOffset();
        TimeEntryWorkingSet ws;
        loadTasksAndAppointments(*stores, ws);
        QCOMPARE(tasks.raw().writeOffset() != before, written);
        QList<int> orders;
        // The store lists its values by key, not by sort order, which is why the orders can be
        // compared with the input position by position.
        for (const auto& t : tasks.values()) orders << *t->sortOrder;
        QCOMPARE(orders, after);
        QCOMPARE(taskNames(ws), shownOrder);

        // Repaired once, the next load writes nothing.
        const qint64 settled = tasks.raw().writeOffset();
        loadTasksAndAppointments(*stores, ws);
        QCOMPARE(tasks.raw().writeOffset(), settled);
    }

    void repairPersistsAcrossReopen() {
        addTask("a", 0);
        addTask("b", 0);
        TimeEntryWorkingSet ws;
        loadTasksAndAppointments(*stores, ws);
        // The path has to be read before the reset, which destroys the object that knows it.
        const QString path = stores->directory();
        stores.reset();
        // A second set of stores shares no objects with the first, so the orders it shows can only
        // come from the files.
        RegisteredStores again(path);
        QList<int> orders;
        for (const auto& t : again.openTyped<TaskCategory>("taskCategories").values()) orders << *t->sortOrder;
        QCOMPARE(orders, (QList<int>{0, 1}));
    }

    void subTaskOrdersChangedInMemoryAreRepairedAndSaved() {
        auto t = addResearch();
        // The appended sub-task is in the stored object but not yet in the file; the load has to
        // notice the clash from memory alone.
        t->subTasks.append(SubTaskItem("Grant Y", QStringLiteral("sub-y"), 0));  // duplicates order 0
        // Set up after the task was added, so that the signal of the add is not counted. The
        // repair must then store the task once, however many sub-tasks it renumbers.
        QSignalSpy changes(&tasks.raw(), &Store::changed);
        TimeEntryWorkingSet ws;
        loadTasksAndAppointments(*stores, ws);
        QCOMPARE(changes.count(), 1);
        const auto saved = tasks.get(0);  // the repair stores a changed copy
        QCOMPARE(saved->subTasks[0].sortOrder, std::optional<int>(0));
        QCOMPARE(saved->subTasks[1].sortOrder, std::optional<int>(1));
        // Compares pointers: the working set must hold the repaired object from the store, not the
        // one from before the repair.
        QCOMPARE(ws.tasks[0], saved);
    }

    // An unknown sub-task or activity is left out and the rest of the label stays. An unknown task
    // leaves nothing to look the other ids up in, so the label is just Unknown Task, with a
    // fallback colour.
    void labels_data() {
        QTest::addColumn<QString>("taskId");
        QTest::addColumn<std::optional<QString>>("subTaskId");
        QTest::addColumn<QString>("activityId");
        QTest::addColumn<QString>("label");
        QTest::addColumn<quint32>("color");
        const std::optional<QString> grant("sub-g");
        const std::optional<QString> none;
        QTest::newRow("all parts") << "task-r" << grant << "act-w"
                                   << "Research • Grant X • Writing" << 0xFFAA0000u;
        QTest::newRow("not classified left out") << "task-r" << grant << "act-nc"
                                                 << "Research • Grant X" << 0xFFAA0000u;
        // The two spaces after the bullet are right: one belongs to the separator, the other to
        // the activity's own name, which is not trimmed.
        QTest::newRow("lookalike shown") << "task-r" << none << "act-lc"
                                         << "Research •  not classified" << 0xFFAA0000u;
        QTest::newRow("unknown activity") << "task-r" << none << "gone"
                                          << "Research" << 0xFFAA0000u;
        QTest::newRow("unknown sub-task") << "task-r" << std::optional<QString>("gone") << "act-w"
                                          << "Research • Writing" << 0xFFAA0000u;
        QTest::newRow("deleted task") << "task-gone" << grant << "act-w"
                                      << "Unknown Task" << 0xFF448AFFu;
    }
    void labels() {
        QFETCH(QString, taskId);
        QFETCH(std::optional<QString>, subTaskId);
        QFETCH(QString, activityId);
        QFETCH(QString, label);
        QFETCH(quint32, color);
        addResearch();
        const qint64 key = addEntry(taskId, subTaskId, activityId);
        TimeEntryWorkingSet ws;
        loadTasksAndAppointments(*stores, ws);
        QCOMPARE(ws.appointments.size(), 1);
        const DisplayItem& item = *ws.appointments[0];
        QCOMPARE(item.subject, label);
        QCOMPARE(item.color, color);
        QCOMPARE(item.id, std::optional<qint64>(key));
        // The notes field carries the three raw ids, even those that match nothing. An absent
        // sub-task leaves its place empty, as in task-r||act-lc, so the activity is still the
        // third part.
        QCOMPARE(item.notes, taskId + "|" + subTaskId.value_or(QString()) + "|" + activityId);
        QCOMPARE(item.start, nine);
    }

    // A blank activity falls back to the task's Not Classified tag, act-nc. An unknown task has no
    // tags to fall back to, so the stored id is empty.
    void createTakesDefaultActivityWhenBlank_data() {
        QTest::addColumn<QString>("taskId");
        QTest::addColumn<std::optional<QString>>("activityId");
        QTest::addColumn<QString>("stored");
        QTest::newRow("spaces") << "task-r" << std::optional<QString>("   ") << "act-nc";
        QTest::newRow("none") << "task-r" << std::optional<QString>() << "act-nc";
        QTest::newRow("trimmed") << "task-r" << std::optional<QString>(" act-w ") << "act-w";
        QTest::newRow("unknown task") << "task-gone" << std::optional<QString>() << "";
    }
    void createTakesDefaultActivityWhenBlank() {
        QFETCH(QString, taskId);
        QFETCH(std::optional<QString>, activityId);
        QFETCH(QString, stored);
        addResearch();
        TimeEntryWorkingSet ws;
        loadTasksAndAppointments(*stores, ws);
        ws.entryStart = nine;
        ws.taskId = taskId;
        ws.activityId = activityId;
        // This function gets the working set and the clock but no stores; the entry it returns is
        // checked directly.
        auto entry = createAppointmentModelFromState(ws, clock);
        QCOMPARE(entry->activityId, stored);
        QCOMPARE(entry->endTime, clock.now());  // no end set: now
        QVERIFY(!entry->note);
    }

    void saveAddsUnderNextKeyAndReloads() {
        addResearch();
        addEntry("task-r", std::nullopt, "act-w");
        TimeEntryWorkingSet ws;
        loadTasksAndAppointments(*stores, ws);
        // An entry from 10:00 to 10:01:30. No activity is set, so it gets the default one, which
        // the label leaves out; hence Research • Grant X below.
        ws.entryStart = nine.addSecs(3600);
        ws.entryEnd = nine.addSecs(3690);
        ws.taskId = QStringLiteral("task-r");
        ws.subTaskId = QStringLiteral("sub-g");
        saveAppointmentAndRefresh(*stores, ws, clock);
        QCOMPARE(ws.appointments.size(), 2);
        // The first entry has key 0, so the saved one gets 1 and comes second in the reloaded
        // list.
        QCOMPARE(ws.appointments[1]->id, std::optional<qint64>(1));
        QCOMPARE(ws.appointments[1]->subject, QStringLiteral("Research • Grant X"));
        QCOMPARE(entries.get(1)->subTaskId, std::optional<QString>("sub-g"));
    }

    void updateKeepsKeyAndNote() {
        addResearch();
        addEntry("task-r", std::nullopt, "act-w");
        const qint64 key = addEntry("task-r", std::nullopt, "act-w", QStringLiteral("from backup"));
        TimeEntryWorkingSet ws;
        loadTasksAndAppointments(*stores, ws);
        // The call has no parameter for the note, so the stored one must be carried over. The id
        // is passed as text, and the blank activity takes the default, as it does on creation.
        QVERIFY(updateAppointmentByIdAndRefresh(*stores, ws, QString::number(key), nine.addSecs(600),
                                                nine.addSecs(1200), "task-r", QStringLiteral("sub-g"),
                                                QStringLiteral("  ")));
        QCOMPARE(entries.length(), 2);
        const auto e = entries.get(key);
        QCOMPARE(e->note, std::optional<QString>("from backup"));
        QCOMPARE(e->activityId, QStringLiteral("act-nc"));
        QCOMPARE(e->startTime, nine.addSecs(600));
        QCOMPARE(ws.appointments[1]->id, std::optional<qint64>(key));
        QCOMPARE(ws.appointments[1]->subject, QStringLiteral("Research • Grant X"));
    }

    // A write that fails leaves the store's objects as the file has them, not
    // as the failed edit left them.
    void failedWriteLeavesMemoryAsTheFile_data() {
        QTest::addColumn<bool>("update");
        QTest::newRow("update of an entry") << true;
        QTest::newRow("order repair on load") << false;
    }
    void failedWriteLeavesMemoryAsTheFile() {
        QFETCH(bool, update);
        // Stands in for a full disk: the store calls it when it appends, and the exception takes
        // the place of the write.
        const auto fail = [] { throw AppError(QStringLiteral("Disk full")); };
        TimeEntryWorkingSet ws;
        if (update) {
            addResearch();
            const qint64 key = addEntry("task-r", std::nullopt, "act-w");
            loadTasksAndAppointments(*stores, ws);
            // Set only now, because adding the entry must still succeed. It affects the entries'
            // store alone.
            entries.raw().setAppendFaultForTesting(fail);
            QVERIFY_THROWS_EXCEPTION(AppError, updateAppointmentByIdAndRefresh(
                                                   *stores, ws, QString::number(key), nine.addSecs(600),
                                                   nine.addSecs(1200), "task-r", std::nullopt, QString("act-nc")));
            // The store hands out its shared object, so an update that edited it in place before
            // writing would show 9:10 here.
            QCOMPARE(entries.get(key)->startTime, nine);
            QCOMPARE(entries.get(key)->activityId, QStringLiteral("act-w"));
        } else {
            // With two tasks, orders 5 and 6 are out of range, so the load must try to write a
            // repair and runs into the fault.
            addTask("t0", 5);
            addTask("t1", 6);
            tasks.raw().setAppendFaultForTesting(fail);
            QVERIFY_THROWS_EXCEPTION(AppError, loadTasksAndAppointments(*stores, ws));
            QCOMPARE(tasks.get(0)->sortOrder, std::optional<int>(5));
            QCOMPARE(tasks.get(1)->sortOrder, std::optional<int>(6));
        }
    }

    // Update answers false in all these cases. Delete answers false only for text that is not a
    // number; for a number without an entry it answers true, so true does not prove that something
    // was deleted.
    void badIdsChangeNothing_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("deleteReloads");
        QTest::newRow("text") << "abc" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("unknown key") << "99" << true;
        QTest::newRow("negative") << "-1" << true;
        QTest::newRow("beyond key range") << "99999999999" << true;
    }
    void badIdsChangeNothing() {
        QFETCH(QString, id);
        QFETCH(bool, deleteReloads);
        addResearch();
        addEntry("task-r", std::nullopt, "act-w");
        TimeEntryWorkingSet ws;
        loadTasksAndAppointments(*stores, ws);
        // Copies the list of pointers, not the items. A reload that built equal items anew would
        // therefore still fail the comparison below.
        const DisplayItems before = ws.appointments;
        const qint64 offset = entries.raw().writeOffset();
        QVERIFY(!updateAppointmentByIdAndRefresh(*stores, ws, id, nine, nine.addSecs(60), "task-r", std::nullopt,
                                                 std::nullopt));
        QCOMPARE(ws.appointments, before);  // not reloaded: the very same items
        QCOMPARE(deleteAppointmentByIdAndRefresh(*stores, ws, id), deleteReloads);
        QCOMPARE(ws.appointments, before);  // nothing was deleted, so no item changes
        QCOMPARE(entries.raw().writeOffset(), offset);
        QCOMPARE(entries.length(), 1);
    }

    // The calendar loads the days it shows; a change then touches only the
    // item of the entry it changed. Entries: 0 across the midnight before
    // 10 March, 1 on the 10th, 2 on the 11th, 3 on the 12th; loaded: 10th-11th.
    void loadedDaysAndOneItemChanges_data() {
        // For none and delete the toDay column is not used. The expected keys are in list order,
        // which the order of the entries' start times does not decide.
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("toDay");  // the day of March the entry moves to
        QTest::addColumn<QList<qint64>>("shown");
        QTest::newRow("nothing") << "none" << 0 << 0 << QList<qint64>{0, 1, 2};
        QTest::newRow("moved into the days") << "update" << 3 << 11 << QList<qint64>{0, 1, 2, 3};
        QTest::newRow("moved out of them") << "update" << 1 << 13 << QList<qint64>{0, 2};
        // Entry 2 moves to 8:00 on the 10th, before entry 1 at 9:00, yet stays third: the list
        // keeps key order.
        QTest::newRow("moved within them") << "update" << 2 << 10 << QList<qint64>{0, 1, 2};
        QTest::newRow("deleted") << "delete" << 2 << 0 << QList<qint64>{0, 1};
        QTest::newRow("deleted outside") << "delete" << 3 << 0 << QList<qint64>{0, 1, 2};
        // The four stored entries have keys 0 to 3, so the new one gets 4.
        QTest::newRow("added inside") << "add" << 4 << 11 << QList<qint64>{0, 1, 2, 4};
        QTest::newRow("added outside") << "add" << 4 << 14 << QList<qint64>{0, 1, 2};
    }
    void loadedDaysAndOneItemChanges() {
        QFETCH(QString, change);
        QFETCH(int, key);
        QFETCH(int, toDay);
        QFETCH(QList<qint64>, shown);
        addResearch();
        auto at = [](int day, int hour, int minute = 0) { return QDateTime(QDate(2026, 3, day), QTime(hour, minute)); };
        // Added in this order to fresh stores, the entries get keys 0 to 3, on which the data rows
        // rely. The first runs from 23:30 on the 9th to 0:30 on the 10th and counts as shown
        // because it reaches into the loaded days.
        for (const auto& [start, end] : {std::pair{at(9, 23, 30), at(10, 0, 30)},
                                         {at(10, 9), at(10, 9, 30)},
                                         {at(11, 10), at(11, 11)},
                                         {at(12, 10), at(12, 11)}})
            entries.add(std::make_shared<AppointmentModel>(start, end, "task-r", std::nullopt, "act-w"));
        TimeEntryWorkingSet ws;
        // Both dates are included: entry 2, on the 11th, is loaded and entry 3, on the 12th, is
        // not.
        loadDays(*stores, ws, QDate(2026, 3, 10), QDate(2026, 3, 11));
        const DisplayItems before = ws.appointments;
        if (change == "update") {
            QVERIFY(updateAppointmentByIdAndRefresh(*stores, ws, QString::number(key), at(toDay, 8), at(toDay, 9),
                                                    "task-r", QStringLiteral("sub-g"), QStringLiteral("act-w")));
        } else if (change == "delete") {
            QVERIFY(deleteAppointmentByIdAndRefresh(*stores, ws, QString::number(key)));
        } else if (change == "add") {
            // Adding takes its values from the working set, whereas the update and delete calls
            // above get theirs as arguments.
            ws.entryStart = at(toDay, 8);
            ws.entryEnd = at(toDay, 9);
            ws.taskId = QStringLiteral("task-r");
            saveManualAppointmentAndRefresh(*stores, ws, clock);
        }
        QList<qint64> ids;
        for (const auto& item : ws.appointments) ids << *item->id;
        QCOMPARE(ids, shown);
        // The other entries keep their very items: nothing was reloaded.
        for (const auto& item : before)
            if (*item->id != key) QVERIFY(ws.appointments.contains(item));
        // What a fresh load of the same days shows.
        TimeEntryWorkingSet fresh;
        // The item changed on its own must agree with a full load, or the calendar would show
        // something else after its next reload.
        loadDays(*stores, fresh, QDate(2026, 3, 10), QDate(2026, 3, 11));
        QCOMPARE(fresh.appointments.size(), ws.appointments.size());
        for (const auto& item : fresh.appointments) {
            // Looks items up by id, so that a difference in order is not mistaken for a missing
            // item; the order was checked above.
            const auto same = std::find_if(ws.appointments.begin(), ws.appointments.end(),
                                           [&](const auto& d) { return d->id == item->id; });
            QVERIFY(same != ws.appointments.end());
            QCOMPARE((*same)->start, item->start);
            QCOMPARE((*same)->subject, item->subject);
        }
    }

    void deleteRemovesAndReloads() {
        addResearch();
        const qint64 key = addEntry("task-r", std::nullopt, "act-w");
        TimeEntryWorkingSet ws;
        loadTasksAndAppointments(*stores, ws);
        // The key is 0 here, which is a valid id and must not be taken for a missing one.
        QVERIFY(deleteAppointmentByIdAndRefresh(*stores, ws, QString::number(key)));
        QVERIFY(ws.appointments.isEmpty());
        QCOMPARE(entries.length(), 0);
    }

    void selectionLabel() {
        addResearch();
        TimeEntryWorkingSet ws;
        loadTasksAndAppointments(*stores, ws);
        QCOMPARE(buildDisplayLabel(ws.tasks, "task-r", std::nullopt, std::nullopt), QStringLiteral("Research"));
        // An empty sub-task id counts as no sub-task and leaves no stray separator between the
        // task and the activity.
        QCOMPARE(buildDisplayLabel(ws.tasks, "task-r", QStringLiteral(""), QStringLiteral("act-w")),
                 QStringLiteral("Research • Writing"));
        QCOMPARE(buildDisplayLabel(ws.tasks, "task-r", QStringLiteral("sub-g"), QStringLiteral("gone")),
                 QStringLiteral("Research • Grant X"));
    }

    // What a running recording moved to a new start would overlap: the stored
    // entry that reaches furthest past the start, not the live block, not
    // entries that begin after now.
    void overlapNotice_data() {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QString>("notice");
        QTest::newRow("after every entry") << QTime(10, 20) << QString();
        // Touching is not overlapping: an entry that ends at 10:15 leaves a start at 10:15 free.
        QTest::newRow("at the end of one") << QTime(10, 15) << QString();
        QTest::newRow("inside one") << QTime(10, 0) << QStringLiteral("overlaps Teaching • Lecture until 10:15 AM");
        QTest::newRow("over two") << QTime(8, 30) << QStringLiteral("overlaps Teaching • Lecture until 10:15 AM");
        // 7:30 lies inside Research, which ends at 9:00, but the notice names Teaching because
        // that entry reaches on to 10:15.
        QTest::newRow("inside the earlier")
            << QTime(7, 30) << QStringLiteral("overlaps Teaching • Lecture until 10:15 AM");
    }
    void overlapNotice() {
        QFETCH(QTime, start);
        QFETCH(QString, notice);
        const QDate day(2026, 3, 10);
        auto item = [&](QTime from, QTime to, const QString& subject, std::optional<qint64> id) {
            auto d = std::make_shared<DisplayItem>();
            d->start = Instant(QDateTime(day, from));
            d->end = Instant(QDateTime(day, to));
            d->subject = subject;
            d->id = id;
            return d;
        };
        // Now is 10:40 in this test. Admin begins at 11:00 and is ignored; the item without an id
        // is the live block, which a start at 10:20 would otherwise overlap.
        const DisplayItems items{
            item(QTime(7, 0), QTime(9, 0), "Research", 2), item(QTime(9, 0), QTime(10, 15), "Teaching • Lecture", 1),
            item(QTime(11, 0), QTime(12, 0), "Admin", 3), item(QTime(10, 20), QTime(10, 41), "Live", std::nullopt)};
        // The qualifier is needed: inside the class the plain name would find this test method
        // instead of the function.
        const std::optional<QString> got =
            timeentry::overlapNotice(items, QDateTime(day, start), QDateTime(day, QTime(10, 40)));
        // No notice comes back as an empty optional, which the data rows write as an empty string.
        QCOMPARE(got.value_or(QString()), notice);
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include that follows is required
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestTimeEntryService)
#include "tst_timeentryservice.moc"
