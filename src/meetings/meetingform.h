#pragma once

#include "model/mapfields.h"

#include <QDateTime>
#include <QString>

// The values of the add and edit dialogs and the rules of their time pickers,
// apart from any widget. Times are local date-times in whole minutes.
class MeetingForm {
public:
    // A new meeting: start, default duration 60, reminders on, first at 15.
    static MeetingForm forNew(const QDateTime& start);
    // An existing meeting from its stored instants. The end keeps its own
    // date, so a meeting that runs past midnight keeps its true end.
    static MeetingForm forEdit(qint64 startMs, qint64 endMs);

    QString title;
    QString location;
    QString notes;
    bool remindersEnabled = true;
    int reminderMinutesBefore = mapfields::DefaultReminderMinutes;
    int durationMinutes = 60;  // the add dialog's

    const QDateTime& start() const { return m_start; }
    // The edit dialog's end; the add dialog's is start + duration.
    const QDateTime& end() const { return m_end; }
    QDateTime endForAdd() const { return m_start.addSecs(60LL * durationMinutes); }
    // Whether the end lies on a later date than the start.
    bool endsOnLaterDate() const { return m_end.date() > m_start.date(); }

    // The start's hour and minute on the start's date; an end that is then
    // not after the start moves to the new start plus 30 minutes (true).
    bool pickStart(int hour, int minute);
    // Taken only when the result is after the start, else dropped (false).
    // On the start's date, or, for a meeting that already ran past
    // midnight, the next date when the start's date gives no later time.
    bool pickEnd(int hour, int minute);

    bool hasTitle() const { return !title.trimmed().isEmpty(); }

private:
    QDateTime m_start;
    QDateTime m_end;
};
