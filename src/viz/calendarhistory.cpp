#include "calendarhistory.h"

#include "aggregation.h"
#include "vizdates.h"

#include <QHash>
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

QList<HistoryItem> buildDataSourceForRange(const EntryScan& entries, const TaskList& tasks,
                                           const QDateTime& earliestDay, const QDateTime& dayAfterToday) {
    const Lookups lookups = Lookups::fromTasks(tasks);
    const QString notClassified = QStringLiteral("Not Classified");
    const QString separator = QStringLiteral(" \u2022 ");
    const Instant from(earliestDay), to(dayAfterToday);
    // Entries repeat a few task, sub-task and activity combinations: each
    // subject without its note is made once.
    struct Face {
        QString subject;
        quint32 color;
    };
    QHash<std::pair<quint64, quint32>, Face> faces;
    const auto faceOf = [&](const EntryRow& e) -> const Face& {
        const std::pair<quint64, quint32> key{(quint64(e.task) << 32) | e.subTask, e.activity};
        auto it = faces.constFind(key);
        if (it != faces.constEnd()) return *it;
        const QString& taskId = entries.id(e.task);
        const TaskCategory* task = lookups.task(taskId);
        QStringList parts{task ? task->name : QStringLiteral("Unknown task")};
        if (task && e.subTask != EntryScan::NoId) {
            const std::optional<QString> sub = lookups.subTaskName(taskId, entries.id(e.subTask));
            if (sub && !sub->trimmed().isEmpty()) parts.append(sub->trimmed());
        }
        QString activity = task ? lookups.activityLabel(taskId, entries.id(e.activity)).trimmed() : notClassified;
        if (activity.isEmpty()) activity = notClassified;
        if (activity != notClassified) parts.append(activity);
        return *faces.insert(key, Face{parts.join(separator), task ? quint32(task->color) : UnknownTaskColor});
    };
    QList<HistoryItem> items;
    entries.forEachOverlapping(from.ms, to.ms, [&](const EntryRow& e) {
        if (!(e.startMs < to.ms) || !(e.endMs > from.ms)) return;
        const Face& face = faceOf(e);
        QString subject = face.subject;
        const std::optional<QString> note = entries.note(e);
        if (note && !note->trimmed().isEmpty())
            subject += separator + QStringLiteral("\u201C%1\u201D").arg(note->trimmed());
        items.append(HistoryItem{Instant(e.startMs, e.startUtc), Instant(e.endMs, e.endUtc), subject, face.color});
    });
    return items;
}

QList<HistoryItem> buildShownItems(const EntryScan& entries, const TaskList& tasks, QDate firstShown, QDate lastShown,
                                   QDate earliest, QDate today) {
    // An entry overlaps both spans exactly when it overlaps their intersection.
    if (!firstShown.isValid() || !lastShown.isValid()) return {};
    const QDate first = std::max(firstShown, earliest), last = std::min(lastShown, today);
    if (last < first) return {};
    return buildDataSourceForRange(entries, tasks, localMidnight(first), localMidnight(last.addDays(1)));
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

HistoryFocus historyFocus(const EntryScan& entries, QDate first, QDate last) {
    const LocalTime& zone = LocalTime::system();
    const qint64 from = zone.dayStart(first), to = zone.dayStart(last.addDays(1));
    double earliest = 24, latest = 0;
    QSet<QDate> withTime;
    entries.forEachOverlapping(from, to, [&](const EntryRow& e) {
        const qint64 s = std::max(e.startMs, from), end = std::min(e.endMs, to);
        if (end <= s) return;
        for (QDate d = zone.dateOf(s); d <= zone.dateOf(end - 1); d = d.addDays(1)) withTime.insert(d);
        // Hours on the wall clock of the first and last piece of the clipped
        // span; a piece that runs past midnight reaches 24, the next starts at 0.
        const bool oneDay = zone.dateOf(s) == zone.dateOf(end - 1);
        earliest = std::min(earliest, oneDay ? zone.msOfDay(s) / 3600000.0 : 0.0);
        const double endHour = zone.msOfDay(end) == 0 ? 24.0 : zone.msOfDay(end) / 3600000.0;
        latest = std::max(latest, oneDay ? endHour : 24.0);
    });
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
