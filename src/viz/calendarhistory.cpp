#include "calendarhistory.h"

#include "aggregation.h"

#include <algorithm>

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
