/*
 * Checks that UndoHistory puts stored records back and makes changes again. A change holds the
 * store's name, the key and the record before and after, with no value where there was no record.
 * The test makes the change in the store itself and then pushes it; undo and redo write through
 * the writer set for that store. Results are compared as text, and some are read again after the
 * stores are reopened from disk.
 */
#include "model/appointmentmodel.h"
#include "model/recordtypes.h"
#include "model/storenames.h"
#include "model/taskcategory.h"
#include "model/undohistory.h"
#include "store/apperror.h"
#include "store/storemanager.h"
#include "store/valuejson.h"
#include "support/registeredstores.h"

#include <QTemporaryDir>
#include <QTest>

// StoreKey and Value are used as QTest columns below, which needs them known as metatypes.
Q_DECLARE_METATYPE(StoreKey)
Q_DECLARE_METATYPE(Value)

namespace {
// What a record holds, to compare a restored record with the one before.
QString describe(const std::optional<Value>& v) {
    // No record gets a text of its own, so a deleted record cannot be taken for one with an empty
    // value.
    if (!v) return QStringLiteral("<none>");
    // Only the fields written here are compared. An entry's note and UTC flags, or a sub-task's
    // id, could change without a test noticing.
    if (const auto e = v->toRecordOf<AppointmentModel>())
        return QStringLiteral("entry %1-%2 %3/%4/%5")
            .arg(e->startTime.ms)
            .arg(e->endTime.ms)
            .arg(e->taskId, e->subTaskId.value_or("-"), e->activityId);
    if (const auto t = v->toRecordOf<TaskCategory>()) {
        QStringList subs;
        for (const SubTaskItem& s : t->subTasks) subs << s.name;
        return QStringLiteral("task %1 %2 %3 [%4]").arg(t->id, t->name).arg(t->color).arg(subs.join(','));
    }
    return QString::fromStdString(valuejson::toJson(*v, valuejson::Mode::lenient).dump());
}

Value entry(int startHour, const QString& task) {
    // Entries last half an hour: entry(9, "t1") runs from 09:00 to 09:30 UTC.
    const QDateTime s(QDate(2026, 3, 10), QTime(startHour, 0), Qt::UTC);
    return Value(
        std::make_shared<AppointmentModel>(s, s.addSecs(1800), task, QStringLiteral("sub"), QStringLiteral("act")));
}

// The ids stay the same for any name, so an edited task differs only in its name and its
// sub-task's name.
Value task(const QString& name) {
    return Value(std::make_shared<TaskCategory>(name, QStringLiteral("task-1"), 0xFF112233u,
                                                QList<SubTaskItem>{SubTaskItem(name + " sub", QStringLiteral("s1"))},
                                                std::nullopt, 0));
}

Value map(std::initializer_list<std::pair<const char*, Value>> members) {
    ValueMap m;
    for (const auto& [k, v] : members) m.emplace_back(Value(k), v);
    return Value(std::move(m));
}
}  // namespace

class TestUndoHistory : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // The directory lasts as long as the test object, while the stores are replaced by reopen().
    // References from store() and writers built on them must not be used after that.
    std::unique_ptr<RegisteredStores> stores;

    Store& store(const QString& name) { return stores->open(name); }
    UndoHistory historyOver(const QStringList& names) {
        UndoHistory h;
        // A history can write only to the stores named here; undoing a change to another one
        // throws.
        for (const QString& n : names) h.setWriter(n, undo::storeWriter(store(n)));
        return h;
    }
    // The stores as the next start of the app reads them.
    void reopen() {
        // Dropped first on purpose. Assigning the new manager alone would build it while the old
        // one still had the same files open.
        stores.reset();
        stores = std::make_unique<RegisteredStores>(dir.path());
    }

private slots:
    void init() {
        QVERIFY(dir.isValid());
        reopen();
    }
    void cleanup() {
        // All tests share one directory, so records left behind would upset the counts of the next
        // one. A test that uses another store must add it here.
        for (const QString& n :
             {storenames::AppointmentsBox, storenames::TaskCategories, storenames::TodoItems, storenames::MeetingItems})
            store(n).clear();
        stores.reset();
    }

    // Each kind of record, deleted and edited: undo puts the record back as
    // it was under its own key (also on disk), redo makes the change again.
    void undoAndRedoPerRecordKind_data() {
        QTest::addColumn<QString>("storeName");
        QTest::addColumn<StoreKey>("key");
        QTest::addColumn<Value>("before");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<Value>("after");
        const Value todo = map({{"id", "170"}, {"title", "Mark essays"}, {"priority", "high"}, {"completed", false}});
        const Value meeting = map({{"id", "171"}, {"title", "Budget"}, {"startMs", qint64(1'773'136'800'000)}});
        // Entries and tasks have number keys, to-dos and meetings text keys equal to their id
        // member, so both kinds of key are covered.
        QTest::newRow("entry deleted") << storenames::AppointmentsBox << StoreKey(qint64(7)) << entry(9, "t1") << true
                                       << Value();
        QTest::newRow("entry edited") << storenames::AppointmentsBox << StoreKey(qint64(7)) << entry(9, "t1") << false
                                      << entry(11, "t2");
        QTest::newRow("task deleted") << storenames::TaskCategories << StoreKey(qint64(3)) << task("Teaching") << true
                                      << Value();
        QTest::newRow("task edited") << storenames::TaskCategories << StoreKey(qint64(3)) << task("Teaching") << false
                                     << task("Lectures");
        QTest::newRow("to-do deleted") << storenames::TodoItems << StoreKey(QStringLiteral("170")) << todo << true
                                       << Value();
        QTest::newRow("to-do edited") << storenames::TodoItems << StoreKey(QStringLiteral("170")) << todo << false
                                      << map({{"id", "170"}, {"title", "Mark exams"}, {"completed", true}});
        QTest::newRow("meeting deleted") << storenames::MeetingItems << StoreKey(QStringLiteral("171")) << meeting
                                         << true << Value();
        QTest::newRow("meeting edited") << storenames::MeetingItems << StoreKey(QStringLiteral("171")) << meeting
                                        << false << map({{"id", "171"}, {"title", "Budget review"}});
    }
    void undoAndRedoPerRecordKind() {
        QFETCH(QString, storeName);
        QFETCH(StoreKey, key);
        QFETCH(Value, before);
        QFETCH(bool, deleted);
        QFETCH(Value, after);
        // A deleted row's Value() only fills the column. The change itself must carry no value,
        // which means that no record is left.
        const std::optional<Value> afterRecord = deleted ? std::nullopt : std::optional<Value>(after);
        const QString beforeText = describe(before);
        const QString afterText = describe(afterRecord);

        store(storeName).put(key, before);
        store(storeName).put(StoreKey(qint64(99)), map({{"other", 1}}));  // a neighbour that must stay
        // Makes the change in the store, removing the record when afterRecord is empty. push()
        // only notes a change and writes nothing.
        undo::restoreRecord(store(storeName), key, afterRecord);
        UndoHistory history = historyOver({storeName});
        history.push(RecordChange{storeName, key, before, afterRecord, QStringLiteral("Changed.")});
        QVERIFY(history.canUndo());
        QVERIFY(!history.canRedo());

        const std::optional<RecordChange> undone = history.undo();
        QVERIFY(undone);
        QCOMPARE(undone->message, QStringLiteral("Changed."));
        QCOMPARE(describe(undo::recordAt(store(storeName), key)), beforeText);
        QVERIFY(!history.canUndo());
        QVERIFY(history.canRedo());
        reopen();
        QCOMPARE(describe(undo::recordAt(store(storeName), key)), beforeText);
        // The record and its neighbour. A third would mean that undo had added a copy under a new
        // key.
        QCOMPARE(store(storeName).length(), 2);

        history = historyOver({storeName});  // the writers held the old stores
        // The store holds the earlier record at this point, not the changed one. The undo below
        // therefore writes what is already there, and the redo is the step that alters the store.
        history.push(RecordChange{storeName, key, before, afterRecord, QStringLiteral("Changed.")});
        QVERIFY(history.undo());
        QVERIFY(history.redo());
        QCOMPARE(describe(undo::recordAt(store(storeName), key)), afterText);
        reopen();
        QCOMPARE(describe(undo::recordAt(store(storeName), key)), afterText);
        QVERIFY(store(storeName).containsKey(StoreKey(qint64(99))));
    }

    // Undo takes back the newest change first; a new change ends what could
    // be redone; a snack bar's button for an older change does nothing.
    void orderOfChanges() {
        // This reference stays good for the whole test, as nothing here calls reopen().
        Store& todos = store(storenames::TodoItems);
        UndoHistory history = historyOver({storenames::TodoItems});
        const StoreKey a(QStringLiteral("a")), b(QStringLiteral("b"));
        const Value one = map({{"title", "one"}}), two = map({{"title", "two"}});
        todos.put(a, one);
        const int first = history.push(RecordChange{storenames::TodoItems, a, std::nullopt, one, "Added a."});
        todos.put(b, two);
        const int second = history.push(RecordChange{storenames::TodoItems, b, std::nullopt, two, "Added b."});
        QVERIFY(first != second);

        // The change to b is newer, so the call returns nothing and leaves both records in place.
        QVERIFY(!history.undoIfNewest(first));
        QCOMPARE(todos.length(), 2);
        QCOMPARE(history.undo()->message, QStringLiteral("Added b."));
        QVERIFY(!todos.containsKey(b));
        QVERIFY(todos.containsKey(a));

        todos.remove(a);
        // Pushed while the undone change to b could still be redone, which drops that one for
        // good.
        const int third = history.push(RecordChange{storenames::TodoItems, a, one, std::nullopt, "Deleted a."});
        QVERIFY(!history.canRedo());
        // Adding a and deleting a. The change to b left this list when it was undone.
        QCOMPARE(history.undoCount(), 2);
        QCOMPARE(history.undoIfNewest(third)->message, QStringLiteral("Deleted a."));
        QCOMPARE(describe(undo::recordAt(todos, a)), describe(one));
        QCOMPARE(history.undo()->message, QStringLiteral("Added a."));
        QVERIFY(todos.isEmpty());
        // With nothing left to undo, the call returns empty and does not throw.
        QVERIFY(!history.undo());
        QCOMPARE(history.redoCount(), 2);
    }

    // A write that fails during undo or redo is raised with the store's
    // message, and the history stays as it was, so it can be tried again.
    void failedWriteKeepsTheHistory() {
        Store& entries = store(storenames::AppointmentsBox);
        UndoHistory history = historyOver({storenames::AppointmentsBox});
        const StoreKey key(qint64(4));
        const Value before = entry(9, "t1");
        // The entry is never put in the store, which therefore already looks as the deletion would
        // leave it. Undo has to write it.
        history.push(RecordChange{storenames::AppointmentsBox, key, before, std::nullopt, "Entry deleted."});

        // Makes the store's next writes throw, as a full disk would.
        entries.setAppendFaultForTesting([] { throw AppError(QStringLiteral("Disk full")); });
        try {
            history.undo();
            QFAIL("the failed write was not raised");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), QStringLiteral("Disk full"));
        }
        QCOMPARE(history.undoCount(), 1);
        QCOMPARE(history.redoCount(), 0);
        // The failed write must not leave the record in memory either, or the store would show an
        // entry that is not on disk.
        QVERIFY(!entries.containsKey(key));

        entries.setAppendFaultForTesting({});
        // The same change is tried again without being pushed a second time.
        QVERIFY(history.undo());
        QCOMPARE(describe(undo::recordAt(entries, key)), describe(before));

        entries.setAppendFaultForTesting([] { throw AppError(QStringLiteral("Disk full")); });
        QVERIFY_THROWS_EXCEPTION(AppError, history.redo());
        // The failed redo stays available, and the entry it would have deleted is still there.
        QCOMPARE(history.redoCount(), 1);
        QVERIFY(entries.containsKey(key));
        // Lifted before cleanup() uses this store again.
        entries.setAppendFaultForTesting({});

        // A store nothing may write to is refused the same way.
        UndoHistory without;
        // This history has no writer at all, so undo throws before anything is written and the
        // change stays in the list.
        without.push(RecordChange{storenames::MeetingItems, StoreKey(QStringLiteral("m")), std::nullopt, Value(1), ""});
        QVERIFY_THROWS_EXCEPTION(AppError, without.undo());
        QCOMPARE(without.undoCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestUndoHistory)
#include "tst_undohistory.moc"
