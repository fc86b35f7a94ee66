#include "csvreports.h"

#include "csvwriter.h"
#include "platform/daypieces.h"

#include <algorithm>
#include <vector>

namespace {
// Whole minutes from a to b, the remainder dropped (toward zero).
qint64 wholeMinutes(qint64 a, qint64 b) { return (b - a) / 60000; }
qint64 wholeMinutes(Instant a, Instant b) { return wholeMinutes(a.ms, b.ms); }

QDate weekStartOf(const LocalTime& zone, Instant t) {
    const QDate d = zone.dateOf(t);
    return d.addDays(-(d.dayOfWeek() - 1));
}

struct GroupKey {
    QDate day;
    QString taskId;
    QString subTaskId;
    QString activityId;
    friend bool operator==(const GroupKey& a, const GroupKey& b) {
        return a.day == b.day && a.taskId == b.taskId && a.subTaskId == b.subTaskId && a.activityId == b.activityId;
    }
};
size_t qHash(const GroupKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.day.toJulianDay(), k.taskId, k.subTaskId, k.activityId);
}

// One row of the grouped exports (week start or day, ids, names, minutes).
struct TotalRow {
    GroupKey key;
    QString taskName;
    QString subTaskName;
    QString activityLabel;
    qint64 minutes = 0;
};

class RowGroups {
public:
    explicit RowGroups(const CsvReports::Lookup& lookup) : m_lookup(lookup) {}
    void add(const QDate& day, const AppointmentModel& e, bool detailed, qint64 minutes) {
        GroupKey key{day, e.taskId, detailed ? e.subTaskId.value_or(QString()) : QString(),
                     detailed ? e.activityId : QString()};
        auto it = m_index.constFind(key);
        if (it != m_index.constEnd()) {
            m_rows[*it].minutes += minutes;
            return;
        }
        TotalRow row{key, m_lookup.tasks.value(key.taskId), QString(), QString(), minutes};
        if (detailed) {
            row.subTaskName = key.subTaskId.isEmpty() ? QString() : m_lookup.subTasks.value(key.subTaskId);
            row.activityLabel = m_lookup.activities.value(key.activityId);
        }
        m_index.insert(key, m_rows.size());
        m_rows.push_back(std::move(row));
    }
    // By day, task name, sub-task name and activity label (UTF-16 code units).
    std::vector<TotalRow> sorted() {
        std::stable_sort(m_rows.begin(), m_rows.end(), [](const TotalRow& a, const TotalRow& b) {
            if (a.key.day != b.key.day) return a.key.day < b.key.day;
            if (int c = QString::compare(a.taskName, b.taskName)) return c < 0;
            if (int c = QString::compare(a.subTaskName, b.subTaskName)) return c < 0;
            return QString::compare(a.activityLabel, b.activityLabel) < 0;
        });
        return std::move(m_rows);
    }

private:
    const CsvReports::Lookup& m_lookup;
    std::vector<TotalRow> m_rows;
    QHash<GroupKey, size_t> m_index;
};

// The whole minutes of every piece of an entry between local midnights,
// summed per day and task (and sub-task and activity when detailed); pieces
// under a minute count for nothing.
std::vector<TotalRow> dailyTotals(const TaskList& tasks, const EntryList& entries, bool detailed) {
    const CsvReports::Lookup l = CsvReports::Lookup::build(tasks);
    RowGroups groups(l);
    const LocalTime& zone = LocalTime::system();
    for (const auto& e : entries) {
        if (!e) continue;
        forEachLocalDayPiece(zone, e->startTime.ms, e->endTime.ms, [&](const QDate& day, qint64 start, qint64 end) {
            const qint64 minutes = wholeMinutes(start, end);
            if (minutes > 0) groups.add(day, *e, detailed, minutes);
        });
    }
    return groups.sorted();
}

QStringList detailedColumns(const QString& first) {
    return {first,
            QStringLiteral("task_id"),
            QStringLiteral("task_name"),
            QStringLiteral("subtask_id"),
            QStringLiteral("subtask_name"),
            QStringLiteral("activity_id"),
            QStringLiteral("activity_label"),
            QStringLiteral("minutes"),
            QStringLiteral("hours")};
}

QByteArray writeDetailedRows(const QString& firstColumn, std::vector<TotalRow> rows, bool withTime) {
    CsvWriter out(qsizetype(rows.size()));
    out.line(detailedColumns(firstColumn));
    for (const TotalRow& r : rows) {
        if (withTime)
            out.dateTime(Instant(LocalTime::system().dayStart(r.key.day)));
        else
            out.date(r.key.day);
        out.field(r.key.taskId).field(r.taskName).field(r.key.subTaskId).field(r.subTaskName);
        out.field(r.key.activityId).field(r.activityLabel).number(r.minutes).hours(r.minutes).endLine();
    }
    return out.bytes();
}
}  // namespace

void CsvReports::OrderedMap::insert(const QString& key, const QString& value) {
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        m_keys.append(key);
        m_values.insert(key, value);
    } else {
        *it = value;
    }
}

CsvReports::Lookup CsvReports::Lookup::build(const TaskList& tasks) {
    Lookup l;
    for (const auto& t : tasks) {
        if (!t) continue;
        l.tasks.insert(t->id, t->name);
        for (const SubTaskItem& s : t->subTasks) l.subTasks.insert(s.id, s.name);
        for (const ActivityTag& a : t->activities) l.activities.insert(a.id, a.label);
    }
    return l;
}

QByteArray CsvReports::taskLookupCsv(const TaskList& tasks) {
    const Lookup l = Lookup::build(tasks);
    CsvWriter out(l.tasks.keys().size() + l.subTasks.keys().size() + l.activities.keys().size());
    out.line({QStringLiteral("type"), QStringLiteral("id"), QStringLiteral("label_or_name")});
    const QString task = QStringLiteral("task"), sub = QStringLiteral("subtask"), act = QStringLiteral("activity");
    for (const QString& id : l.tasks.keys()) out.field(task).field(id).field(l.tasks.value(id)).endLine();
    for (const QString& id : l.subTasks.keys()) out.field(sub).field(id).field(l.subTasks.value(id)).endLine();
    for (const QString& id : l.activities.keys()) out.field(act).field(id).field(l.activities.value(id)).endLine();
    return out.bytes();
}

QByteArray CsvReports::rawTimeLogCsv(const TaskList& tasks, const EntryList& entries) {
    const Lookup l = Lookup::build(tasks);
    std::vector<std::pair<qint64, const AppointmentModel*>> order;
    order.reserve(size_t(entries.size()));
    for (const auto& e : entries)
        if (e) order.emplace_back(e->startTime.ms, e.get());
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    CsvWriter out(qsizetype(order.size()));
    out.line({QStringLiteral("start_local"), QStringLiteral("end_local"), QStringLiteral("duration_minutes"),
              QStringLiteral("task_id"), QStringLiteral("task_name"), QStringLiteral("subtask_id"),
              QStringLiteral("subtask_name"), QStringLiteral("activity_id"), QStringLiteral("activity_label"),
              QStringLiteral("note")});
    for (const auto& [ms, e] : order) {
        const qint64 minutes = wholeMinutes(e->startTime, e->endTime);
        if (minutes <= 0) continue;
        out.dateTime(e->startTime).dateTime(e->endTime).number(minutes);
        out.field(e->taskId).field(l.tasks.value(e->taskId));
        if (e->subTaskId)
            out.field(*e->subTaskId).field(l.subTasks.value(*e->subTaskId));
        else
            out.field(QString()).field(QString());
        out.field(e->activityId).field(l.activities.value(e->activityId));
        out.field(e->note.value_or(QString())).endLine();
    }
    return out.bytes();
}

QByteArray CsvReports::weeklyTotalsCsv(const TaskList& tasks, const EntryList& entries) {
    const Lookup l = Lookup::build(tasks);
    RowGroups groups(l);
    const LocalTime& zone = LocalTime::system();
    for (const auto& e : entries) {
        if (!e) continue;
        const qint64 minutes = wholeMinutes(e->startTime, e->endTime);
        if (minutes > 0) groups.add(weekStartOf(zone, e->startTime), *e, true, minutes);
    }
    return writeDetailedRows(QStringLiteral("week_start_local"), groups.sorted(), true);
}

QByteArray CsvReports::dailyTotalsDetailedCsv(const TaskList& tasks, const EntryList& entries) {
    return writeDetailedRows(QStringLiteral("date_local"), dailyTotals(tasks, entries, true), false);
}

QByteArray CsvReports::dailyTotalsByTaskCsv(const TaskList& tasks, const EntryList& entries) {
    const std::vector<TotalRow> rows = dailyTotals(tasks, entries, false);
    CsvWriter out(qsizetype(rows.size()));
    out.line({QStringLiteral("date_local"), QStringLiteral("task_id"), QStringLiteral("task_name"),
              QStringLiteral("minutes"), QStringLiteral("hours")});
    for (const TotalRow& r : rows)
        out.date(r.key.day).field(r.key.taskId).field(r.taskName).number(r.minutes).hours(r.minutes).endLine();
    return out.bytes();
}

QByteArray CsvReports::buildCsv(CsvKind kind, const TaskList& tasks, const EntryList& entries) {
    switch (kind) {
    case CsvKind::taskLookup: return taskLookupCsv(tasks);
    case CsvKind::rawTimeLog: return rawTimeLogCsv(tasks, entries);
    case CsvKind::weeklyTotals: return weeklyTotalsCsv(tasks, entries);
    case CsvKind::dailyTotalsDetailed: return dailyTotalsDetailedCsv(tasks, entries);
    case CsvKind::dailyTotalsByTask: return dailyTotalsByTaskCsv(tasks, entries);
    }
    return QByteArray();
}
