#pragma once

#include <QDate>
#include <QDateTime>

class Clock;

// The selected day of a screen that shows one day at a time. It pages by
// calendar date and derives the day's span from the local start of that date
// and of the next, so days of 23 or 25 hours, and zones that skip midnight,
// still page exactly one day. Starts at today.
class DayPager {
public:
    explicit DayPager(const Clock& clock);

    QDate date() const { return m_date; }
    // The local start of the selected day and of the day after it: the
    // selected day is [dayStart, nextDayStart).
    QDateTime dayStart() const;
    QDateTime nextDayStart() const;
    bool isToday() const;
    QDate today() const;

    void previousDay() { m_date = m_date.addDays(-1); }
    void nextDay() { m_date = m_date.addDays(1); }
    void goToday() { m_date = today(); }
    // An invalid date is ignored.
    void setDate(const QDate& date);

private:
    const Clock* m_clock;
    QDate m_date;
};
