#include "csvexportservice.h"

#include "platform/filedialogs.h"
#include "messagesink.h"
#include "platform/clock.h"
#include "store/apperror.h"
#include "store/storemanager.h"
#include "vizdates.h"
#include "wholefile.h"

#include <QTime>
#include <algorithm>
#include <vector>

namespace {
QDateTime toLocal(const QDateTime& t) { return t.timeSpec() == Qt::LocalTime ? t : t.toLocalTime(); }

void appendPadded(QString& out, int value, int width) {
    const QString digits = QString::number(value);
    for (qsizetype i = digits.size(); i < width; ++i) out += QLatin1Char('0');
    out += digits;
}

// Whole minutes from a to b, the remainder dropped (toward zero).
qint64 wholeMinutes(const QDateTime& a, const QDateTime& b) { return a.msecsTo(b) / 60000; }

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
    QDate day = localDateOf(cursor);
    while (cursor < e.endTime) {
        const QDateTime next = localMidnight(day.addDays(1));
        if (cursor < next) {  // else a day the zone skipped whole
            const QDateTime pieceEnd = next < e.endTime ? next : e.endTime;
            const qint64 minutes = wholeMinutes(cursor, pieceEnd);
            if (minutes > 0) f(day, minutes);
            cursor = pieceEnd;
        }
        day = day.addDays(1);
    }
}

// Builds the file's UTF-8 bytes field by field, escaping in place; the rows
// of the large exports go through here rather than through lists of fields.
class LineWriter {
public:
    explicit LineWriter(const QString& header, qsizetype rows) {
        m_bytes.reserve(header.size() + rows * 128);
        m_bytes += header.toUtf8();
    }
    LineWriter& field(const QString& s) {
        separate();
        if (!needsQuotes(s)) {
            text(s);
        } else {
            QString quoted = s;
            quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
            m_bytes += '"';
            text(quoted);
            m_bytes += '"';
        }
        return *this;
    }
    LineWriter& date(const QDate& d) {
        separate();
        digits(d.year(), 4);
        m_bytes += '-';
        digits(d.month(), 2);
        m_bytes += '-';
        digits(d.day(), 2);
        return *this;
    }
    // "yyyy-MM-dd HH:mm" in local time
    LineWriter& dateTime(const QDateTime& t) {
        const QDateTime local = toLocal(t);
        date(local.date());
        const QTime tm = local.time();
        m_bytes += ' ';
        digits(tm.hour(), 2);
        m_bytes += ':';
        digits(tm.minute(), 2);
        return *this;
    }
    LineWriter& number(qint64 n) {
        separate();
        if (n < 0) {
            m_bytes += '-';
            n = -n;
        }
        digits(n, 1);
        return *this;
    }
    // Minutes as hours with three decimals, rounded to nearest. minutes / 60
    // never lies half-way between two thousandths, so integer rounding agrees
    // with rounding the real quotient.
    LineWriter& hours(qint64 minutes) {
        separate();
        if (minutes < 0) {
            m_bytes += QByteArray::number(double(minutes) / 60.0, 'f', 3);
            return *this;
        }
        const qint64 thousandths = (minutes * 100 + 3) / 6;
        digits(thousandths / 1000, 1);
        m_bytes += '.';
        digits(thousandths % 1000, 3);
        return *this;
    }
    void endLine() {
        m_bytes += '\n';
        m_first = true;
    }
    QByteArray bytes() const { return m_bytes; }

private:
    static bool needsQuotes(const QString& s) {
        for (const QChar c : s)
            if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
                return true;
        return false;
    }
    void separate() {
        if (!m_first) m_bytes += ',';
        m_first = false;
    }
    // ASCII text is copied byte for byte; anything else goes through the
    // UTF-8 encoder.
    void text(const QString& s) {
        const QChar* p = s.constData();
        const qsizetype n = s.size();
        for (qsizetype i = 0; i < n; ++i) {
            if (p[i].unicode() >= 0x80) {
                m_bytes += s.toUtf8();
                return;
            }
        }
        const qsizetype old = m_bytes.size();
        m_bytes.resize(old + n);
        char* out = m_bytes.data() + old;
        for (qsizetype i = 0; i < n; ++i) out[i] = char(p[i].unicode());
    }
    // Decimal digits of a non-negative value, left-padded with "0" to width.
    void digits(qint64 v, int width) {
        char buf[24];
        int n = 0;
        do {
            buf[n++] = char('0' + v % 10);
            v /= 10;
        } while (v > 0);
        while (n < width) buf[n++] = '0';
        while (n > 0) m_bytes += buf[--n];
    }

    QByteArray m_bytes;
    bool m_first = true;
};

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
    LineWriter out(head, qsizetype(rows.size()));
    for (const TotalRow& r : rows) {
        if (withTime)
            out.dateTime(localMidnight(r.key.day));
        else
            out.date(r.key.day);
        out.field(r.key.taskId).field(r.taskName).field(r.key.subTaskId).field(r.subTaskName);
        out.field(r.key.activityId).field(r.activityLabel).number(r.minutes).hours(r.minutes).endLine();
    }
    return out.bytes();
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

    LineWriter out(header(cols, 10), qsizetype(order.size()));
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
    std::vector<TotalRow> rows = groups.sorted();
    LineWriter out(header(cols, 5), qsizetype(rows.size()));
    for (const TotalRow& r : rows)
        out.date(r.key.day).field(r.key.taskId).field(r.taskName).number(r.minutes).hours(r.minutes).endLine();
    return out.bytes();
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
