/*
 * Holds the selected day and applies the to-do rules to the store. init() must run first: until it
 * has set m_store, reads give an empty list and changes do nothing. Items are not cached, so each
 * query scans the store again. Write errors after init() are left to the caller, while the bool
 * results only tell whether a change was attempted.
 */
#include "todoliststate.h"

#include "model/datetext.h"
#include "model/mapfields.h"
#include "model/mapid.h"
#include "model/storecontents.h"
#include "model/storenames.h"
#include "platform/clock.h"
#include "store/storemanager.h"

const QDate ToDoListState::FirstDate(2020, 1, 1);
const QDate ToDoListState::LastDate(2100, 1, 1);

ToDoListState::ToDoListState(StoreManager& stores, const Clock& clock)
    : m_stores(stores), m_clock(clock), m_day(clock) {}

void ToDoListState::init() {
    try {
        // Told once a run, by the screen that opens the store.
        const bool firstOpen = !m_stores.isOpen(storenames::TodoItems);
        m_store = &m_stores.open(storenames::TodoItems);
        // Described only on the first opening; firstOpen had to be worked out before open(), which
        // changes the answer.
        if (firstOpen) m_damageNotice = describeSkippedDamage(m_stores, {storenames::TodoItems});
        // Inside the try block, so a failed rollover also becomes the error text, with m_store
        // already set.
        rolloverOverdueToToday();
        m_error.clear();
    } catch (const AppError& e) {
        m_error = QStringLiteral("Failed to load to-do list: ") + e.message();
    } catch (const std::exception& e) {
        m_error = QStringLiteral("Failed to load to-do list: ") + QString::fromUtf8(e.what());
    }
    // Reached after success and after a caught failure, so the page leaves its loading view either
    // way.
    m_loading = false;
}

qint64 ToDoListState::nowMs() const { return m_clock.now().toMSecsSinceEpoch(); }

QList<TodoItem> ToDoListState::tasksForSelectedDay() const {
    QList<TodoItem> items;
    if (!m_store) return items;
    const QString day = dateKey(m_day.date());
    m_store->forEach([&](const StoreKey& key, const Value& value) {
        // Values that are not maps are skipped. An item with an empty dateKey matches no day and
        // is not listed.
        if (auto item = TodoItem::read(key, value); item && item->dateKey == day) items.append(std::move(*item));
    });
    todo::sortForDisplay(items);
    return items;
}

QString ToDoListState::Progress::text() const { return QStringLiteral("%1 / %2 completed").arg(completed).arg(total); }

ToDoListState::Progress ToDoListState::progressOf(const QList<TodoItem>& items) {
    Progress p;
    p.total = int(items.size());
    for (const TodoItem& item : items) p.completed += item.completed ? 1 : 0;
    return p;
}

void ToDoListState::goPrevDay() { m_day.previousDay(); }

void ToDoListState::goNextDay() {
    m_day.nextDay();
    rolloverOverdueToToday();
}

void ToDoListState::pickDate(QDate date) {
    // Checked before the day is touched, so an invalid date keeps the current selection.
    if (!date.isValid()) return;
    m_day.setDate(date);
    rolloverOverdueToToday();
}

// Moves open items from earlier days to today; completed ones keep their date. Each item is
// written separately, so if a write fails, those before it stay moved and a later call picks up
// the rest.
void ToDoListState::rolloverOverdueToToday() {
    if (!m_store) return;
    const QString todayKey = dateKey(today());
    // A snapshot of the keys: the loop writes into the store it walks.
    for (const StoreKey& key : m_store->keys()) {
        const auto item = TodoItem::read(key, m_store->get(key));
        if (!item || item->completed) continue;
        // Comparing as text relies on dateKey() giving strings that sort by date. The empty check
        // is needed because "" sorts before any key and would pull undated items to today.
        if (!item->dateKey.isEmpty() && item->dateKey < todayKey)
            m_store->put(key, mapfields::withMembers(item->stored, {{Value("dateKey"), Value(todayKey)}}));
    }
}

// The task goes on the selected day, not on today; on a past day it stays only until the next
// rollover. The new id serves both as the store key and as the "id" field that editing, toggling
// and deleting require.
bool ToDoListState::addTask(const QString& title, const QString& priority) {
    const QString text = title.trimmed();
    if (!m_store || text.isEmpty()) return false;
    const QString id = newId(*m_store, m_clock);
    const ValueMap record{{Value("id"), Value(id)},
                          {Value("title"), Value(text)},
                          {Value("dateKey"), Value(dateKey(m_day.date()))},
                          {Value("priority"), Value(priority)},
                          {Value("completed"), Value(false)},
                          {Value("createdAt"), Value(nowMs())},
                          {Value("completedAt"), Value()}};
    m_store->put(id, Value(record));
    return true;
}

// Checks the text itself as well, so a blank title is refused whatever the dialog let through.
bool ToDoListState::editTask(const TodoItem& item, const QString& title, const QString& priority) {
    const QString text = title.trimmed();
    if (!m_store || !item.id || text.isEmpty()) return false;
    const Value changed =
        mapfields::withMembers(item.stored, {{Value("title"), Value(text)}, {Value("priority"), Value(priority)}});
    m_store->put(item.key, changed);
    return true;
}

bool ToDoListState::toggleCompleted(const TodoItem& item) {
    if (!m_store || !item.id) return false;
    const bool completed = !item.completed;
    // Both fields change together: ticking off records the time, and reopening puts back the
    // default Value() that addTask() writes.
    const Value changed = mapfields::withMembers(
        item.stored,
        {{Value("completed"), Value(completed)}, {Value("completedAt"), completed ? Value(nowMs()) : Value()}});
    m_store->put(item.key, changed);
    return true;
}

bool ToDoListState::deleteTask(const TodoItem& item) {
    if (!m_store || !item.id) return false;
    // Removes by the key the item was read under, which need not equal its "id" field.
    m_store->remove(item.key);
    return true;
}
