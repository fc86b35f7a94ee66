/*
 * Applies the time picker rules to a start and an end held as full date-times, so comparisons also
 * work past midnight.
 */
#include "meetingform.h"

#include "platform/localtime.h"
#include "platform/localzone.h"

namespace {
// Drops the seconds, so stored instants compare evenly with picked times.
QDateTime wholeMinute(qint64 ms) {
    const LocalTime& zone = LocalTime::system();
    const QTime t = zone.timeOf(ms);
    return localDateTime(zone.dateOf(ms), QTime(t.hour(), t.minute()));
}
}  // namespace

MeetingForm MeetingForm::forNew(const QDateTime& start) {
    MeetingForm f;
    f.m_start = start;
    f.m_end = f.endForAdd();
    return f;
}

MeetingForm MeetingForm::forEdit(qint64 startMs, qint64 endMs) {
    MeetingForm f;
    f.m_start = wholeMinute(startMs);
    f.m_end = wholeMinute(endMs);
    return f;
}

bool MeetingForm::pickStart(int hour, int minute) {
    m_start = localDateTime(m_start.date(), QTime(hour, minute));
    if (m_end > m_start) return false;
    m_end = m_start.addSecs(30 * 60);
    return true;
}

bool MeetingForm::pickEnd(int hour, int minute) {
    const QTime time(hour, minute);
    QDateTime candidate = localDateTime(m_start.date(), time);
    // From 23:30 to 00:15, picking 00:45 falls before the start on its own date, so the next date
    // is tried and accepted.
    if (candidate <= m_start && endsOnLaterDate()) candidate = localDateTime(m_start.date().addDays(1), time);
    if (candidate <= m_start) return false;
    m_end = candidate;
    return true;
}
