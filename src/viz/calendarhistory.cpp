#include "calendarhistory.h"

#include "aggregation.h"
#include "vizdates.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>

QString dayTimeWindowLabel(DayTimeWindow window) {
    return QStringLiteral("%1:00 \u2192 %2:00").arg(dayTimeWindowStartHour(window)).arg(dayTimeWindowEndHour(window));
}

int dayTimeWindowStartHour(DayTimeWindow window) { return window == DayTimeWindow::midnightToMidnight ? 0 : 6; }

int dayTimeWindowEndHour(DayTimeWindow window) { return window == DayTimeWindow::sixToNine ? 21 : 24; }

HistoryBounds historyBounds(QDate earliest, QDate today) {
    return HistoryBounds{earliest, earliest < today ? today : earliest.addDays(1)};
}

QDate clampDisplayDate(QDate date, QDate earliest, QDate today) {
    if (date < earliest) date = earliest;
    if (date > today) date = today;
    return date;
}

QDate historyPageBack(QDate displayDate, QDate earliest, QDate today) {
    return clampDisplayDate(displayDate.addDays(-7), earliest, today);
}

QDate historyPageForward(QDate displayDate, QDate earliest, QDate today) {
    // Lowered to today first, then raised to the earliest day.
    return std::max(std::min(displayDate.addDays(7), today), earliest);
}

QList<HistoryItem> buildDataSourceForRange(const EntryList& entries, const TaskList& tasks,
                                           const QDateTime& earliestDay, const QDateTime& dayAfterToday) {
    const Lookups lookups = Lookups::fromTasks(tasks);
    const QString notClassified = QStringLiteral("Not Classified");
    const Instant from(earliestDay), to(dayAfterToday);
    QList<HistoryItem> items;
    for (const auto& e : entries) {
        if (!e || !(e->startTime < to) || !(e->endTime > from)) continue;
        const TaskCategory* task = lookups.task(e->taskId);
        QStringList parts{task ? task->name : QStringLiteral("Unknown task")};
        if (task && e->subTaskId) {
            const std::optional<QString> sub = lookups.subTaskName(e->taskId, e->subTaskId);
            if (sub && !sub->trimmed().isEmpty()) parts.append(sub->trimmed());
        }
        QString activity = task ? lookups.activityLabel(e->taskId, e->activityId).trimmed() : notClassified;
        if (activity.isEmpty()) activity = notClassified;
        if (activity != notClassified) parts.append(activity);
        if (e->note && !e->note->trimmed().isEmpty())
            parts.append(QStringLiteral("\u201C%1\u201D").arg(e->note->trimmed()));
        items.append(HistoryItem{e->startTime, e->endTime, parts.join(QStringLiteral(" \u2022 ")),
                                 task ? quint32(task->color) : UnknownTaskColor});
    }
    return items;
}

namespace {
// The first week that lies mostly inside the span (as a week belongs to the
// month that holds its Thursday) and has time in it, at its first day with
// time; else the first day with time. A month that begins on a Sunday thus
// opens on its first full week, not on a week of the month before.
QDate historyOpeningDay(const QSet<QDate>& withTime, QDate first, QDate last) {
    const qint64 need = std::min<qint64>(4, first.daysTo(last) + 1);
    std::optional<QDate> fallback;
    for (QDate monday = first.addDays(1 - first.dayOfWeek()); monday <= last; monday = monday.addDays(7)) {
        const QDate a = std::max(monday, first), b = std::min(monday.addDays(6), last);
        for (QDate d = a; d <= b; d = d.addDays(1)) {
            if (!withTime.contains(d)) continue;
            if (a.daysTo(b) + 1 >= need) return d;
            if (!fallback) fallback = d;
            break;
        }
    }
    return fallback.value_or(first);
}
}  // namespace

HistoryFocus historyFocus(const EntryList& entries, QDate first, QDate last) {
    const LocalTime& zone = LocalTime::system();
    const qint64 from = zone.dayStart(first), to = zone.dayStart(last.addDays(1));
    double earliest = 24, latest = 0;
    QSet<QDate> withTime;
    for (const auto& e : entries) {
        if (!e) continue;
        const qint64 s = std::max(e->startTime.ms, from), end = std::min(e->endTime.ms, to);
        if (end <= s) continue;
        for (QDate d = zone.dateOf(s); d <= zone.dateOf(end - 1); d = d.addDays(1)) withTime.insert(d);
        // Hours on the wall clock of the first and last piece of the clipped
        // span; a piece that runs past midnight reaches 24, the next starts at 0.
        const bool oneDay = zone.dateOf(s) == zone.dateOf(end - 1);
        earliest = std::min(earliest, oneDay ? zone.msOfDay(s) / 3600000.0 : 0.0);
        const double endHour = zone.msOfDay(end) == 0 ? 24.0 : zone.msOfDay(end) / 3600000.0;
        latest = std::max(latest, oneDay ? endHour : 24.0);
    }
    HistoryFocus focus;
    focus.displayDate = first;
    if (earliest > latest) return focus;  // nothing recorded in the span
    focus.displayDate = historyOpeningDay(withTime, first, last);
    if (earliest < 6)
        focus.window = DayTimeWindow::midnightToMidnight;
    else if (latest > 21)
        focus.window = DayTimeWindow::sixToMidnight;
    focus.scrollHour = std::floor(earliest);
    return focus;
}
