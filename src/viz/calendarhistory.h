#pragma once

#include "lookups.h"
#include "model/entryscan.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// The rules of the read-only calendar history: its visible hours, its date
// bounds and paging, and the items it draws.

// Visible hours, in drop-down order.
enum class DayTimeWindow { sixToNine, sixToMidnight, midnightToMidnight };
QString dayTimeWindowLabel(DayTimeWindow window);  // "6:00 → 21:00", …
int dayTimeWindowStartHour(DayTimeWindow window);
int dayTimeWindowEndHour(DayTimeWindow window);

// Bounds of the calendar: from the earliest day to today, but always at
// least two days wide so that the component has a range to show.
struct HistoryBounds {
    QDate minimum;
    QDate maximum;
};
HistoryBounds historyBounds(QDate earliest, QDate today);

// Raised to the earliest day, then lowered to today.
QDate clampDisplayDate(QDate date, QDate earliest, QDate today);
QDate historyPageBack(QDate displayDate, QDate earliest, QDate today);
QDate historyPageForward(QDate displayDate, QDate earliest, QDate today);

// One calendar item: the entry's own span (not clipped at midnight or to the
// range), its subject and its task's colour.
struct HistoryItem {
    Instant start;
    Instant end;
    QString subject;
    quint32 color = 0;
};

// Items of every entry that overlaps [earliestDay, dayAfterToday). The
// subject joins the task name (or "Unknown task"), the trimmed sub-task
// name, the activity unless it reads "Not Classified", and the trimmed note
// in quotation marks, with " • ".
QList<HistoryItem> buildDataSourceForRange(const EntryScan& entries, const TaskList& tasks,
                                           const QDateTime& earliestDay, const QDateTime& dayAfterToday);

// The items the calendar draws on the shown days [firstShown, lastShown]:
// those of buildDataSourceForRange over [earliest, today] that overlap the
// shown days, built for those days alone, since a redraw must not cost a
// text per entry of every year on record.
QList<HistoryItem> buildShownItems(const EntryScan& entries, const TaskList& tasks, QDate firstShown, QDate lastShown,
                                   QDate earliest, QDate today);

// Where the calendar history opens to show the entries of a span of days
// (a chart's day, week or month): on the span's first week that lies mostly
// inside it and has recorded time, at its first day with time (so a month
// that begins on a Sunday opens on its first full week); with the narrowest
// day window that holds every recorded minute of the span, scrolled to the
// earliest of them. A span without entries opens on its first day at the
// window's start.
struct HistoryFocus {
    QDate displayDate;
    DayTimeWindow window = DayTimeWindow::sixToNine;
    double scrollHour = 6;
};
HistoryFocus historyFocus(const EntryScan& entries, QDate first, QDate last);
