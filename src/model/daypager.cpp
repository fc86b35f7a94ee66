/*
 * Holds one calendar date and derives its span on demand, asking the clock again each time today
 * is needed.
 */
#include "daypager.h"

#include "platform/clock.h"
#include "platform/localzone.h"

// today() reads m_clock, so that member must stay declared before m_date.
DayPager::DayPager(const Clock& clock) : m_clock(&clock), m_date(today()) {}

QDateTime DayPager::dayStart() const { return localMidnight(m_date); }

QDateTime DayPager::nextDayStart() const { return localMidnight(m_date.addDays(1)); }

bool DayPager::isToday() const { return m_date == today(); }

QDate DayPager::today() const { return localDateOf(m_clock->now()); }

void DayPager::setDate(const QDate& date) {
    if (date.isValid()) m_date = date;
}
