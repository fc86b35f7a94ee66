#pragma once

#include "model/daypager.h"
#include "todoitem.h"

#include <QDate>
#include <QList>
#include <QString>

class Clock;
class Store;
class StoreManager;

// The to-do screen's state and actions without any widget: the selected day,
// the loading and error state, the day's items and every change to the store.
// Store failures propagate as AppError from the actions; init() catches its
// own and keeps them as the error text.
class ToDoListState {
public:
    // The date picker's range.
    static const QDate FirstDate;  // 1 Jan 2020
    static const QDate LastDate;   // 1 Jan 2100

    ToDoListState(StoreManager& stores, const Clock& clock);

    // Opens "todoItems" and rolls overdue items over; a failure becomes the
    // error text "Failed to load to-do list: …".
    void init();
    bool isLoading() const { return m_loading; }
    const QString& errorText() const { return m_error; }
    // Set by the init() that first opened the store when it passed over
    // damaged bytes in its file; empty otherwise.
    const QString& damageNotice() const { return m_damageNotice; }
    bool isStoreOpen() const { return m_store != nullptr; }
    Store* store() const { return m_store; }

    QDate today() const { return m_day.today(); }
    QDate selectedDay() const { return m_day.date(); }
    bool isSelectedDayToday() const { return m_day.isToday(); }
    const DayPager& day() const { return m_day; }

    // The selected day's items: open before done, by priority, oldest first.
    QList<TodoItem> tasksForSelectedDay() const;

    struct Progress {
        int completed = 0;
        int total = 0;
        bool allDone() const { return total > 0 && completed == total; }
        QString text() const;  // "2 / 5 completed"
    };
    static Progress progressOf(const QList<TodoItem>& items);

    // Day paging moves by calendar dates; "next" and a picked date roll
    // overdue items over afterwards, "previous" does not.
    void goPrevDay();
    void goNextDay();
    void pickDate(QDate date);

    // Moves every open item of an earlier date to today, keeping its
    // creation time (so it sorts among today's items by it).
    void rolloverOverdueToToday();

    // Each returns false when it does nothing: a blank title, an item without
    // a text id, or no open store.
    bool addTask(const QString& title, const QString& priority);
    bool editTask(const TodoItem& item, const QString& title, const QString& priority);
    bool toggleCompleted(const TodoItem& item);
    bool deleteTask(const TodoItem& item);

private:
    qint64 nowMs() const;

    StoreManager& m_stores;
    const Clock& m_clock;
    Store* m_store = nullptr;
    DayPager m_day;
    bool m_loading = true;
    QString m_error;
    QString m_damageNotice;
};
