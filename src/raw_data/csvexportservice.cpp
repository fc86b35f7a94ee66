#include "csvexportservice.h"

#include "platform/filedialogs.h"
#include "messagesink.h"
#include "platform/clock.h"
#include "store/apperror.h"
#include "store/storemanager.h"
#include "wholefile.h"

#include <QTime>
#include <algorithm>
#include <vector>

namespace {
QDateTime toLocal(const QDateTime& t) { return t.timeSpec() == Qt::LocalTime ? t : t.toLocalTime(); }
QDateTime localMidnight(const QDate& d) { return QDateTime(d, QTime(0, 0), Qt::LocalTime); }

void appendPadded(QString& out, int value, int width) {
    const QString digits = QString::number(value);
    for (qsizetype i = digits.size(); i < width; ++i) out += QLatin1Char('0');
    out += digits;
}

// "yyyy-MM-dd"
QString fmtDate(const QDate& d) {
    QString s;
    s.reserve(10);
    appendPadded(s, d.year(), 4);
    s += QLatin1Char('-');
    appendPadded(s, d.month(), 2);
    s += QLatin1Char('-');
    appendPadded(s, d.day(), 2);
    return s;
}

// "yyyy-MM-dd HH:mm" in local time
QString fmtDateTime(const QDateTime& t) {
    const QDateTime local = toLocal(t);
    QString s = fmtDate(local.date());
    s += QLatin1Char(' ');
    const QTime tm = local.time();
    appendPadded(s, tm.hour(), 2);
    s += QLatin1Char(':');
    appendPadded(s, tm.minute(), 2);
    return s;
}

// Whole minutes from a to b, the remainder dropped (toward zero).
qint64 wholeMinutes(const QDateTime& a, const QDateTime& b) { return a.msecsTo(b) / 60000; }

QString hoursText(qint64 minutes) { return QString::number(double(minutes) / 60.0, 'f', 3); }

QDate weekStartOf(const QDateTime& t) {
    const QDate d = toLocal(t).date();
    return d.addDays(-(d.dayOfWeek() - 1));
}

// Calls f(day, minutes) for each piece of the entry between local midnights
// whose whole minutes are above 0.
template <class F>
void forEachDayPiece(const AppointmentModel& e, F&& f) {
    if (!(e.endTime > e.startTime)) return;
    QDateTime cursor = e.startTime;
    while (cursor < e.endTime) {
        const QDate day = toLocal(cursor).date();
        const QDateTime next = localMidnight(day.addDays(1));
        const QDateTime pieceEnd = next < e.endTime ? next : e.endTime;
        const qint64 minutes = wholeMinutes(cursor, pieceEnd);
        if (minutes > 0) f(day, minutes);
        if (!(cursor < pieceEnd)) break;  // never loop on a zone that skips a midnight
        cursor = pieceEnd;
    }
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
    explicit RowGroups(const CsvExportService::Lookup& lookup) : m_lookup(lookup) {}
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
    const CsvExportService::Lookup& m_lookup;
    std::vector<TotalRow> m_rows;
    QHash<GroupKey, size_t> m_index;
};

// One line of the file: the escaped fields and its line feed.
QString lineOf(const QStringList& fields) { return CsvExportService::csvLine(fields) + QLatin1Char('\n'); }

QString header(const char* const* names, int n) {
    QStringList fields;
    for (int i = 0; i < n; ++i) fields << QString::fromLatin1(names[i]);
    return lineOf(fields);
}

QByteArray finish(const QString& text) { return text.toUtf8(); }

const char* const detailedColumnsTail[] = {"task_id",       "task_name",      "subtask_id", "subtask_name",
                                           "activity_id",   "activity_label", "minutes",    "hours"};

QString detailedHeader(const char* first) {
    QStringList fields{QString::fromLatin1(first)};
    for (const char* c : detailedColumnsTail) fields << QString::fromLatin1(c);
    return lineOf(fields);
}

QByteArray writeDetailedRows(const QString& head, std::vector<TotalRow> rows, bool withTime) {
    QString out = head;
    out.reserve(qsizetype(rows.size()) * 96 + head.size());
    for (const TotalRow& r : rows) {
        out += lineOf({withTime ? fmtDateTime(localMidnight(r.key.day)) : fmtDate(r.key.day),
                                          r.key.taskId, r.taskName, r.key.subTaskId, r.subTaskName,
                                          r.key.activityId, r.activityLabel, QString::number(r.minutes),
                                          hoursText(r.minutes)});
    }
    return finish(out);
}
}  // namespace

void CsvExportService::OrderedMap::insert(const QString& key, const QString& value) {
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        m_keys.append(key);
        m_values.insert(key, value);
    } else {
        *it = value;
    }
}

CsvExportService::Lookup CsvExportService::Lookup::build(const TaskList& tasks) {
    Lookup l;
    for (const auto& t : tasks) {
        if (!t) continue;
        l.tasks.insert(t->id, t->name);
        for (const SubTaskItem& s : t->subTasks) l.subTasks.insert(s.id, s.name);
        for (const ActivityTag& a : t->activities) l.activities.insert(a.id, a.label);
    }
    return l;
}

QString CsvExportService::escapeCsv(const QString& field) {
    bool special = false;
    for (const QChar c : field) {
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            special = true;
            break;
        }
    }
    if (!special) return field;
    QString quoted = field;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString CsvExportService::csvLine(const QStringList& fields) {
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i) line += QLatin1Char(',');
        line += escapeCsv(fields[i]);
    }
    return line;
}

QString CsvExportService::suggestedName(const QString& base, const QDateTime& now) {
    const QDateTime local = toLocal(now);
    QString stamp;
    appendPadded(stamp, local.date().year(), 4);
    appendPadded(stamp, local.date().month(), 2);
    appendPadded(stamp, local.date().day(), 2);
    stamp += QLatin1Char('_');
    appendPadded(stamp, local.time().hour(), 2);
    appendPadded(stamp, local.time().minute(), 2);
    appendPadded(stamp, local.time().second(), 2);
    return base + QLatin1Char('_') + stamp + QStringLiteral(".csv");
}

QString CsvExportService::baseName(CsvKind kind) {
    switch (kind) {
    case CsvKind::taskLookup: return QStringLiteral("task_lookup");
    case CsvKind::rawTimeLog: return QStringLiteral("time_log_raw");
    case CsvKind::weeklyTotals: return QStringLiteral("time_totals_weekly");
    case CsvKind::dailyTotalsDetailed: return QStringLiteral("time_totals_daily_detailed");
    case CsvKind::dailyTotalsByTask: return QStringLiteral("time_totals_daily_by_task");
    }
    return QString();
}

const QString CsvExportService::FileFilter = QStringLiteral("CSV (*.csv)");

QByteArray CsvExportService::taskLookupCsv(const TaskList& tasks) {
    static const char* const cols[] = {"type", "id", "label_or_name"};
    const Lookup l = Lookup::build(tasks);
    QString out = header(cols, 3);
    const QString task = QStringLiteral("task"), sub = QStringLiteral("subtask"), act = QStringLiteral("activity");
    for (const QString& id : l.tasks.keys()) out += lineOf({task, id, l.tasks.value(id)});
    for (const QString& id : l.subTasks.keys()) out += lineOf({sub, id, l.subTasks.value(id)});
    for (const QString& id : l.activities.keys()) out += lineOf({act, id, l.activities.value(id)});
    return finish(out);
}

QByteArray CsvExportService::rawTimeLogCsv(const TaskList& tasks, const EntryList& entries) {
    static const char* const cols[] = {"start_local", "end_local",    "duration_minutes", "task_id",        "task_name",
                                       "subtask_id",  "subtask_name", "activity_id",      "activity_label", "note"};
    const Lookup l = Lookup::build(tasks);
    // Sort once on the instants rather than comparing date-times n log n times.
    std::vector<std::pair<qint64, const AppointmentModel*>> order;
    order.reserve(size_t(entries.size()));
    for (const auto& e : entries)
        if (e) order.emplace_back(e->startTime.toMSecsSinceEpoch(), e.get());
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    QString out = header(cols, 10);
    out.reserve(qsizetype(order.size()) * 128);
    for (const auto& [ms, e] : order) {
        const qint64 minutes = wholeMinutes(e->startTime, e->endTime);
        if (minutes <= 0) continue;
        const QString sub = e->subTaskId.value_or(QString());
        out += lineOf({fmtDateTime(e->startTime), fmtDateTime(e->endTime), QString::number(minutes), e->taskId,
                        l.tasks.value(e->taskId), sub, e->subTaskId ? l.subTasks.value(sub) : QString(),
                        e->activityId, l.activities.value(e->activityId), e->note.value_or(QString())});
    }
    return finish(out);
}

QByteArray CsvExportService::weeklyTotalsCsv(const TaskList& tasks, const EntryList& entries) {
    const Lookup l = Lookup::build(tasks);
    RowGroups groups(l);
    for (const auto& e : entries) {
        if (!e) continue;
        const qint64 minutes = wholeMinutes(e->startTime, e->endTime);
        if (minutes > 0) groups.add(weekStartOf(e->startTime), *e, true, minutes);
    }
    return writeDetailedRows(detailedHeader("week_start_local"), groups.sorted(), true);
}

QByteArray CsvExportService::dailyTotalsDetailedCsv(const TaskList& tasks, const EntryList& entries) {
    const Lookup l = Lookup::build(tasks);
    RowGroups groups(l);
    for (const auto& e : entries) {
        if (!e) continue;
        forEachDayPiece(*e, [&](const QDate& day, qint64 minutes) { groups.add(day, *e, true, minutes); });
    }
    return writeDetailedRows(detailedHeader("date_local"), groups.sorted(), false);
}

QByteArray CsvExportService::dailyTotalsByTaskCsv(const TaskList& tasks, const EntryList& entries) {
    static const char* const cols[] = {"date_local", "task_id", "task_name", "minutes", "hours"};
    const Lookup l = Lookup::build(tasks);
    RowGroups groups(l);
    for (const auto& e : entries) {
        if (!e) continue;
        forEachDayPiece(*e, [&](const QDate& day, qint64 minutes) { groups.add(day, *e, false, minutes); });
    }
    QString out = header(cols, 5);
    for (const TotalRow& r : groups.sorted())
        out += lineOf({fmtDate(r.key.day), r.key.taskId, r.taskName, QString::number(r.minutes), hoursText(r.minutes)});
    return finish(out);
}

QByteArray CsvExportService::buildCsv(CsvKind kind, const TaskList& tasks, const EntryList& entries) {
    switch (kind) {
    case CsvKind::taskLookup: return taskLookupCsv(tasks);
    case CsvKind::rawTimeLog: return rawTimeLogCsv(tasks, entries);
    case CsvKind::weeklyTotals: return weeklyTotalsCsv(tasks, entries);
    case CsvKind::dailyTotalsDetailed: return dailyTotalsDetailedCsv(tasks, entries);
    case CsvKind::dailyTotalsByTask: return dailyTotalsByTaskCsv(tasks, entries);
    }
    return QByteArray();
}

bool CsvExportService::exportCsv(CsvKind kind, StoreManager& stores, const Clock& clock, FileDialogs& files,
                                 MessageSink& messages) {
    try {
        StoreSnapshot snapshot;
        if (kind == CsvKind::taskLookup)
            snapshot.tasks = stores.openTyped<TaskCategory>(QStringLiteral("taskCategories")).values();
        else
            snapshot = StoreSnapshot::fromStores(stores, false);
        const QByteArray bytes = buildCsv(kind, snapshot.tasks, snapshot.entries);
        const auto path = files.saveFile(QStringLiteral("Save CSV"), suggestedName(baseName(kind), clock.now()), FileFilter);
        if (!path) return false;
        writeWholeFile(*path, bytes);
        return true;
    } catch (const AppError& e) {
        messages.showMessage(QStringLiteral("CSV export failed: ") + e.message());
    } catch (const std::exception& e) {
        messages.showMessage(QStringLiteral("CSV export failed: ") + QString::fromUtf8(e.what()));
    }
    return false;
}
