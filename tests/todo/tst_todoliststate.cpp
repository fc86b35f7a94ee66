/*
 * Runs the to-do list state against a real store on disk in a temporary directory, with a clock
 * the tests set by hand. A test typically writes raw records into the store, opens a state over
 * them, drives its paging and editing calls, and then checks the items it returns or the values
 * left in the store. Old items roll over while a state opens, so records for that check must be
 * written first. The store manager, the directory and the clock are shared by the tests and reset
 * before each one.
 */
#include "model/datetext.h"
#include "platform/clock.h"
#include "store/storemanager.h"
#include "todo/todoliststate.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QDate Today(2026, 3, 29);  // the spring-forward day in Europe/Berlin

// Builds a stored item as an ordered list of pairs. The id has to stay first, because put() takes
// the store key from the front entry.
ValueMap record(const QString& id, const QString& day, const Value& priority, bool completed, qint64 createdAt) {
    ValueMap m{{Value("id"), Value(id)}, {Value("title"), Value("T " + id)}, {Value("dateKey"), Value(day)}};
    // A null priority leaves the key out altogether, so a test can have an item with no priority
    // at all.
    if (!priority.isNull()) m.emplace_back(Value("priority"), priority);
    m.emplace_back(Value("completed"), Value(completed));
    m.emplace_back(Value("createdAt"), Value(createdAt));
    return m;
}

// Reduces items to their ids in list order, so one comparison checks both content and sorting. An
// item without an id shows as "?".
QStringList ids(const QList<TodoItem>& items) {
    QStringList out;
    for (const TodoItem& i : items) out << i.id.value_or(QStringLiteral("?"));
    return out;
}
}  // namespace

// Qt Test runs the private slots as tests, so the helpers stay outside that section. A slot ending
// in _data supplies the rows for the test of the same name.
class TestToDoListState : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Held by pointer so that init() can destroy the manager before it deletes the directory.
    // States are built on a reference to it and must not outlive it; the tests keep them in
    // locals.
    std::unique_ptr<StoreManager> m_stores;
    ManualClock m_clock{QDateTime(Today, QTime(12, 0))};

    // Asks the current manager on each call instead of keeping a reference, which would dangle
    // once init() replaces the manager.
    Store& store() { return m_stores->open(QStringLiteral("todoItems")); }
    void put(const ValueMap& m) { store().put(m.front().second.toText(), Value(m)); }
    // Returns a state that has finished init(), so rollover and any load error have already
    // happened.
    std::unique_ptr<ToDoListState> opened() {
        auto s = std::make_unique<ToDoListState>(*m_stores, m_clock);
        s->init();
        return s;
    }

private slots:
    // Qt Test calls this before each test and each data row. The old manager goes first, so that
    // no store is open while its files are deleted, and the clock returns to noon because some
    // tests move it.
    void init() {
        m_stores.reset();
        QDir(m_dir.path()).removeRecursively();
        m_stores = std::make_unique<StoreManager>(m_dir.path());
        m_clock.set(QDateTime(Today, QTime(12, 0)));
    }

    void rolloverWhenOpening_data() {
        QTest::addColumn<QString>("day");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QString>("after");
        const QString today = dateKey(Today);
        // Only an open item dated before today moves: 2026-03-28 becomes 2026-03-29. Completed,
        // future and undated items keep what they have.
        QTest::newRow("open yesterday") << dateKey(Today.addDays(-1)) << false << today;
        QTest::newRow("open last year") << "2025-12-31" << false << today;
        QTest::newRow("completed yesterday") << dateKey(Today.addDays(-1)) << true << dateKey(Today.addDays(-1));
        QTest::newRow("today") << today << false << today;
        QTest::newRow("tomorrow") << dateKey(Today.addDays(1)) << false << dateKey(Today.addDays(1));
        QTest::newRow("no date") << "" << false << "";
    }
    void rolloverWhenOpening() {
        QFETCH(QString, day);
        QFETCH(bool, completed);
        QFETCH(QString, after);
        ValueMap m = record("1", day, Value("low"), completed, 42);
        m.emplace_back(Value("colour"), Value("teal"));  // a key this screen does not know
        put(m);
        // A value that is not a map shares the store; opening must get past it and leave it as it
        // is.
        store().put(QStringLiteral("odd"), Value("not a map"));
        // The state is destroyed at the end of this statement, so the checks below see only what
        // opening wrote to the store.
        opened();
        const Value v = store().get(QStringLiteral("1"));
        QCOMPARE(v.mapValue("dateKey").toText(), after);
        QCOMPARE(v.mapValue("priority").toText(), QStringLiteral("low"));
        QCOMPARE(v.mapValue("createdAt").toInt(), 42);
        QCOMPARE(v.mapValue("colour").toText(), QStringLiteral("teal"));
        QCOMPARE(store().get(QStringLiteral("odd")).toText(), QStringLiteral("not a map"));
    }

    // A rolled-over item sorts among today's by priority and creation time;
    // ticking one off moves it to the end.
    void sortAndProgress() {
        put(record("low", dateKey(Today), Value("low"), false, 100));
        put(record("high", dateKey(Today), Value("high"), false, 200));
        put(record("moderate", dateKey(Today), Value("moderate"), false, 300));
        put(record("none", dateKey(Today), Value(), false, 50));
        put(record("odd", dateKey(Today), Value("High"), false, 10));
        put(record("old", dateKey(Today.addDays(-3)), Value("moderate"), false, 250));
        auto s = opened();
        QList<TodoItem> items = s->tasksForSelectedDay();
        // "old" rolled over to today and precedes "moderate" because 250 is earlier than 300.
        // "High" with a capital is not a known priority, so "odd" sorts after "low" even though it
        // was created first.
        QCOMPARE(ids(items), QStringList({"high", "old", "moderate", "low", "odd", "none"}));
        // A missing priority is labelled and coloured as moderate but still sorts last. The
        // unknown "High" keeps its own text as label and gets a different colour from moderate.
        QCOMPARE(todo::priorityLabel(items[5].priority), QStringLiteral("Moderate"));
        QCOMPARE(todo::priorityColor(items[5].priority), 0xFFEF6C00u);
        QCOMPARE(todo::priorityLabel(items[4].priority), QStringLiteral("High"));
        QCOMPARE(todo::priorityColor(items[4].priority), 0xFF616161u);

        QVERIFY(s->toggleCompleted(items[0]));
        // The list is a snapshot, so it is fetched again to see the new order.
        items = s->tasksForSelectedDay();
        QCOMPARE(ids(items).last(), QStringLiteral("high"));
        QCOMPARE(ToDoListState::progressOf(items).text(), QStringLiteral("1 / 6 completed"));
        QVERIFY(!ToDoListState::progressOf(items).allDone());
    }

    void progressWithoutItemsIsNotAllDone() {
        auto s = opened();
        const auto p = ToDoListState::progressOf(s->tasksForSelectedDay());
        QCOMPARE(p.text(), QStringLiteral("0 / 0 completed"));
        QVERIFY(!p.allDone());
        // Written after the state was opened, yet the next call lists it without another init().
        put(record("a", dateKey(Today), Value("low"), true, 1));
        QVERIFY(ToDoListState::progressOf(s->tasksForSelectedDay()).allDone());
    }

    void toggleSetsAndClearsCompletedAt() {
        ValueMap m = record("a", dateKey(Today), Value("high"), false, 1);
        m.emplace_back(Value("colour"), Value("teal"));
        put(m);
        auto s = opened();
        QVERIFY(s->toggleCompleted(s->tasksForSelectedDay().at(0)));
        Value v = store().get(QStringLiteral("a"));
        QCOMPARE(v.mapValue("completed").toBool(), true);
        QCOMPARE(v.mapValue("completedAt").toInt(), m_clock.now().toMSecsSinceEpoch());
        m_clock.advanceMs(5000);
        // The item is fetched again so that it carries the completed flag just stored.
        QVERIFY(s->toggleCompleted(s->tasksForSelectedDay().at(0)));
        v = store().get(QStringLiteral("a"));
        QCOMPARE(v.mapValue("completed").toBool(), false);
        QVERIFY(v.mapValue("completedAt").isNull());
        // The record had 7 entries and now has 8: clearing sets completedAt to null but keeps its
        // key.
        QCOMPARE(v.toMap().size(), m.size() + 1);  // completedAt added, colour kept
        QCOMPARE(v.mapValue("colour").toText(), QStringLiteral("teal"));
    }

    // Added on yesterday, it stays there until "next day" rolls it over;
    // "previous day" does not.
    void addOnAPastDayAndEdit() {
        auto s = opened();
        s->goPrevDay();
        // A title of spaces only is refused, and the length check below shows that it stored
        // nothing.
        QVERIFY(!s->addTask(QStringLiteral("   "), QStringLiteral("high")));
        QVERIFY(s->addTask(QStringLiteral("  Mark reports "), QStringLiteral("high")));
        // Both items get the same creation time, so their ids must differ by something else; equal
        // ids would leave one record instead of two.
        QVERIFY(s->addTask(QStringLiteral("Second"), QStringLiteral("low")));  // same clock tick
        QCOMPARE(store().length(), 2);
        QList<TodoItem> items = s->tasksForSelectedDay();
        QCOMPARE(items[0].title, QStringLiteral("Mark reports"));
        QCOMPARE(items[0].createdAt, m_clock.now().toMSecsSinceEpoch());
        QCOMPARE(items[0].key.toText(), *items[0].id);
        QCOMPARE(items[0].id->size(), 16);
        QVERIFY(items[0].stored.mapValue("completedAt").isNull());

        QVERIFY(!s->editTask(items[0], QStringLiteral(" "), QStringLiteral("low")));
        QVERIFY(s->editTask(items[0], QStringLiteral(" Marked "), QStringLiteral("moderate")));
        const Value v = store().get(items[0].key);
        QCOMPARE(v.mapValue("title").toText(), QStringLiteral("Marked"));
        QCOMPARE(v.mapValue("priority").toText(), QStringLiteral("moderate"));
        // Editing trims the title as adding does, and leaves the item on its own day.
        QCOMPARE(v.mapValue("dateKey").toText(), dateKey(Today.addDays(-1)));

        // The selection goes from the 28th to the 27th and back to the 28th. That step forward
        // rolls both items over, so the 28th is empty and the 29th, today, has two.
        s->goPrevDay();
        s->goNextDay();
        QCOMPARE(s->tasksForSelectedDay().size(), 0);
        s->goNextDay();
        QVERIFY(s->isSelectedDayToday());
        QCOMPARE(s->tasksForSelectedDay().size(), 2);
    }

    void itemWithoutTextIdIsLeftAlone() {
        ValueMap m = record("x", dateKey(Today), Value("low"), false, 1);
        // The id becomes a number, so the record is stored directly under a text key instead of
        // through put(). The item is still listed, but without an id each change to it is refused
        // and the record stays as it was.
        m.front().second = Value(7);
        store().put(QStringLiteral("x"), Value(m));
        auto s = opened();
        const TodoItem item = s->tasksForSelectedDay().at(0);
        QVERIFY(!item.id);
        QCOMPARE(item.priorityForEditing(), QStringLiteral("low"));
        QVERIFY(!s->toggleCompleted(item));
        QVERIFY(!s->editTask(item, QStringLiteral("New"), QStringLiteral("high")));
        QVERIFY(!s->deleteTask(item));
        const Value v = store().get(QStringLiteral("x"));
        QCOMPARE(v.mapValue("title").toText(), QStringLiteral("T x"));
        QCOMPARE(v.mapValue("completed").toBool(), false);
        QVERIFY(v.mapValue("completedAt").isNull());
    }

    void deleteRemovesTheItem() {
        put(record("a", dateKey(Today), Value("low"), false, 1));
        auto s = opened();
        QVERIFY(s->deleteTask(s->tasksForSelectedDay().at(0)));
        QVERIFY(store().isEmpty());
    }

    void failingOpenBecomesTheErrorText() {
        // A directory in the place of the store file makes opening fail. The state must then stop
        // loading and give an error text and an empty list.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("todoitems.plum")));
        auto s = opened();
        QVERIFY(!s->isLoading());
        QVERIFY(!s->isStoreOpen());
        QVERIFY2(s->errorText().startsWith(QStringLiteral("Failed to load to-do list: ")), qPrintable(s->errorText()));
        QVERIFY(s->tasksForSelectedDay().isEmpty());
    }

    // Damaged bytes the store passed over are told by the screen that first
    // opens it in a run, not each time the screen opens.
    void skippedDamageIsToldOnce() {
        put(record("a", dateKey(Today), Value("low"), false, 1));
        // The write offset is where the next record begins, so "b" takes up the bytes from second
        // up to third.
        const qint64 second = store().writeOffset();
        put(record("b", dateKey(Today), Value("low"), false, 2));
        const qint64 third = store().writeOffset();
        put(record("c", dateKey(Today), Value("low"), false, 3));
        // Closed before the file is changed from outside, so that the next open reads the damaged
        // bytes from disk.
        m_stores->closeAll();
        QFile file(QDir(m_dir.path()).filePath(QStringLiteral("todoitems.plum")));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // Flipping one bit changes the byte whatever its value was, and the position lies inside
        // the record of "b".
        bytes[second + 12] = char(bytes[second + 12] ^ 0x01);
        QVERIFY(file.seek(0) && file.write(bytes) == bytes.size());
        file.close();

        auto first = opened();
        QCOMPARE(ids(first->tasksForSelectedDay()), (QStringList{"a", "c"}));
        QCOMPARE(first->damageNotice(),
                 QStringLiteral("Part of your to-do list (%1 bytes) was damaged on disk and could not be read; "
                                "everything else was kept.")
                     .arg(third - second));
        // The second state uses the same manager, where the store is already open, so it has
        // nothing to tell.
        QCOMPARE(opened()->damageNotice(), QString());
    }

    // Paging moves by exactly one date on the days the clocks change, in
    // whichever zone this test runs.
    void dayPagingAcrossClockChanges_data() {
        QTest::addColumn<QDate>("day");
        // The dates are read in the local zone of the run, so a row meets a clock change only
        // where its zone matches; elsewhere it is an ordinary day.
        QTest::newRow("Berlin spring") << QDate(2026, 3, 29);
        QTest::newRow("Berlin autumn") << QDate(2026, 10, 25);
        QTest::newRow("Santiago spring (no midnight)") << QDate(2026, 9, 6);
        QTest::newRow("Santiago autumn") << QDate(2026, 4, 5);
        QTest::newRow("Auckland spring") << QDate(2026, 9, 27);
        QTest::newRow("US spring") << QDate(2026, 3, 8);
    }
    void dayPagingAcrossClockChanges() {
        QFETCH(QDate, day);
        m_clock.set(QDateTime(day, QTime(1, 30)));
        auto s = opened();
        QCOMPARE(s->selectedDay(), s->today());
        s->pickDate(day);
        // For the first row the selection goes from the 29th to the 30th, back twice to the 28th,
        // and forward to the 29th.
        s->goNextDay();
        QCOMPARE(s->selectedDay(), day.addDays(1));
        s->goPrevDay();
        s->goPrevDay();
        QCOMPARE(s->selectedDay(), day.addDays(-1));
        s->goNextDay();
        QCOMPARE(s->selectedDay(), day);
        QVERIFY(s->isSelectedDayToday() == (s->today() == day));
    }
};

QTEST_GUILESS_MAIN(TestToDoListState)
#include "tst_todoliststate.moc"
