/*
 * Builds the CSV reports from the task list and a scan of the time entries. Each entry report
 * first makes a Lookup of names by id, then an IdTexts that caches names and encoded fields under
 * the scan's id numbers. The grouped reports feed entries into RowGroups, which sums minutes under
 * numeric keys and sorts the sums by name rank at the end, so strings are compared only while
 * ranking. The raw log skips the grouping and writes one line per entry. Durations are cut to
 * whole minutes before they are summed.
 */
#include "csvreports.h"

#include "csvwriter.h"
#include "platform/daypieces.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

namespace {
// Whole minutes from a to b, the remainder dropped (toward zero).
qint64 wholeMinutes(qint64 a, qint64 b) { return (b - a) / 60000; }

// The Monday on or before the local day of ms. Qt numbers Monday 1 to Sunday 7, so a Thursday (4)
// goes back 3 days and a Monday 0.
QDate weekStartOf(const LocalTime& zone, qint64 ms) {
    const QDate d = zone.dateOf(ms);
    return d.addDays(-(d.dayOfWeek() - 1));
}

// The names of a scan's ids and their CSV fields, each worked out on first
// use, and each name's rank among the names in use, so rows sort by numbers.
class IdTexts {
public:
    // The values index the arrays of three below and the loop in RowGroups::sorted, so they must
    // stay 0, 1 and 2.
    enum Kind { Task, Sub, Activity };
    IdTexts(const EntryScan& scan, const CsvReports::Lookup& lookup) : m_scan(scan), m_lookup(lookup) {
        // The tables get their full size here and never grow, so the references handed out below
        // stay valid while other ids are filled in. An id number passed in must be NoId or less
        // than this count.
        const size_t n = scan.idCount();
        m_idField.resize(n);
        for (auto& v : m_name) v.resize(n);
        for (auto& v : m_nameField) v.resize(n);
        for (auto& v : m_rank) v.assign(n, -1);
    }
    const QByteArray& idField(quint32 n) {
        if (n == EntryScan::NoId) return m_empty;
        if (!m_idField[n]) m_idField[n] = CsvWriter::encode(m_scan.id(n));
        return *m_idField[n];
    }
    const QString& name(Kind k, quint32 n) {
        // The method returns a reference, so the empty text has to be a member and not a
        // temporary.
        if (n == EntryScan::NoId) return m_emptyText;
        std::optional<QString>& name = m_name[k][n];
        if (!name) {
            // The three kinds have separate maps, so one id may stand for a task and for an
            // activity under different names.
            const CsvReports::OrderedMap& map = k == Task  ? m_lookup.tasks
                                                : k == Sub ? m_lookup.subTasks
                                                           : m_lookup.activities;
            name = map.value(m_scan.id(n));
        }
        return *name;
    }
    const QByteArray& nameField(Kind k, quint32 n) {
        if (n == EntryScan::NoId) return m_empty;
        // Encoded once per id however many rows use it; the rows then just append the finished
        // bytes.
        if (!m_nameField[k][n]) m_nameField[k][n] = CsvWriter::encode(name(k, n));
        return *m_nameField[k][n];
    }
    // Ranks the names of the ids given (NoId has the empty name) in the
    // order QString::compare puts them; equal names share a rank.
    void rank(Kind k, const std::vector<quint32>& ids) {
        // The empty name is always in the list, so NoId has a rank even when no id has an empty
        // name. For the names "Write", "Read" and "Write" the list becomes "", "Read", "Write",
        // which gives NoId 0, "Read" 1 and both "Write" ids 2.
        std::vector<QString> names{m_emptyText};
        for (const quint32 n : ids) names.push_back(name(k, n));
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
        names.erase(std::unique(names.begin(), names.end()), names.end());
        const auto rankOf = [&](const QString& t) {
            // Finds an exact match, because each text asked for was put into the list above. It
            // must use the same comparison as the sort.
            return int(std::lower_bound(names.begin(), names.end(), t,
                                        [](const QString& a, const QString& b) { return a.compare(b) < 0; }) -
                       names.begin());
        };
        m_noIdRank[k] = rankOf(m_emptyText);
        for (const quint32 n : ids) m_rank[k][n] = rankOf(name(k, n));
    }
    // Meaningful only after rank has run for this kind with n among its ids; until then an id has
    // -1.
    int rankOf(Kind k, quint32 n) const { return n == EntryScan::NoId ? m_noIdRank[k] : m_rank[k][n]; }

private:
    // Held by reference, so the scan and the lookup must outlive this object.
    const EntryScan& m_scan;
    const CsvReports::Lookup& m_lookup;
    std::vector<std::optional<QByteArray>> m_idField;
    std::vector<std::optional<QString>> m_name[3];
    std::vector<std::optional<QByteArray>> m_nameField[3];
    std::vector<int> m_rank[3];
    int m_noIdRank[3] = {0, 0, 0};
    const QByteArray m_empty;
    const QString m_emptyText;
};

// One row of the grouped exports: week start or day, and the ids as numbers
// (sub-task and activity NoId when not detailed; an empty sub-task id is none).
struct TotalRow {
    qint64 day;  // Julian day
    quint32 task, sub, activity;
    qint64 minutes;
};

// Sums minutes per key: add is called for each piece of time, then sorted gives the finished rows.
// Rows stay in m_rows in the order their keys were first seen, and the slot table holds nothing
// but references to them.
class RowGroups {
public:
    // The table size must be a power of two, because slots are found with size - 1 as a bit mask.
    // 1024 and its doublings keep to that.
    RowGroups(const EntryScan& scan, bool detailed) : m_scan(scan), m_detailed(detailed) { rehash(1024); }
    void add(qint64 day, const EntryRow& e, qint64 minutes) {
        // Without detail both stay NoId, so entries that differ only in sub-task or activity fall
        // into one row.
        quint32 sub = EntryScan::NoId, activity = EntryScan::NoId;
        if (m_detailed) {
            // An empty sub-task id is treated as none; otherwise the two would make separate rows
            // that look the same in the file.
            sub = e.subTask != EntryScan::NoId && !m_scan.id(e.subTask).isEmpty() ? e.subTask : EntryScan::NoId;
            activity = e.activity;
        }
        const Key key{day, e.task, sub, activity};
        size_t slot = hashOf(key) & m_mask;
        // Steps on from the hashed slot, wrapping at the end, until the key or an empty slot turns
        // up. The table always has empty slots, so the loop ends.
        for (; m_slots[slot] != 0; slot = (slot + 1) & m_mask) {
            TotalRow& r = m_rows[m_slots[slot] - 1];
            if (r.day == day && r.task == e.task && r.sub == sub && r.activity == activity) {
                r.minutes += minutes;
                return;
            }
        }
        m_rows.push_back(TotalRow{day, e.task, sub, activity, minutes});
        // Taken after the push, so the size is already the row's index plus one, which leaves 0
        // free to mean empty.
        m_slots[slot] = quint32(m_rows.size());
        // Growing happens after the insert: the 513th row makes 1026 > 1024, and the table goes to
        // 2048 slots.
        if (m_rows.size() * 2 > m_slots.size()) rehash(m_slots.size() * 2);
    }
    // By day, task name, sub-task name and activity label (UTF-16 code units).
    std::vector<TotalRow> sorted(IdTexts& texts) {
        // Marks the ids that occur in rows, so only their names are looked up and ranked.
        std::vector<char> used[3];
        for (auto& u : used) u.assign(m_scan.idCount(), 0);
        for (const TotalRow& r : m_rows) {
            // Used as an index without a NoId test, unlike the two below, so each row's task must
            // be a real id number.
            used[IdTexts::Task][r.task] = 1;
            if (r.sub != EntryScan::NoId) used[IdTexts::Sub][r.sub] = 1;
            if (r.activity != EntryScan::NoId) used[IdTexts::Activity][r.activity] = 1;
        }
        for (int k = 0; k < 3; ++k) {
            std::vector<quint32> ids;
            for (quint32 n = 0; n < quint32(used[k].size()); ++n)
                if (used[k][n]) ids.push_back(n);
            // Must be done for all three kinds before the ranks are read below.
            texts.rank(IdTexts::Kind(k), ids);
        }
        struct Ranked {
            qint64 day;
            int task, sub, activity;
            size_t row;
        };
        std::vector<Ranked> ranked;
        ranked.reserve(m_rows.size());
        for (size_t i = 0; i < m_rows.size(); ++i) {
            const TotalRow& r = m_rows[i];
            ranked.push_back(Ranked{r.day, texts.rankOf(IdTexts::Task, r.task), texts.rankOf(IdTexts::Sub, r.sub),
                                    texts.rankOf(IdTexts::Activity, r.activity), i});
        }
        // Different ids with the same name have equal ranks; being stable, the sort leaves such
        // rows in the order they were first added.
        std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
            return std::tie(a.day, a.task, a.sub, a.activity) < std::tie(b.day, b.task, b.sub, b.activity);
        });
        std::vector<TotalRow> out;
        out.reserve(m_rows.size());
        for (const Ranked& r : ranked) out.push_back(m_rows[r.row]);
        return out;
    }

private:
    struct Key {
        qint64 day;
        quint32 task, sub, activity;
    };
    static size_t hashOf(const Key& k) {
        quint64 h = quint64(k.day) * 0x9E3779B97F4A7C15ull;
        h ^= (quint64(k.task) << 32 | k.sub) + 0x7F4A7C15u + (h << 6) + (h >> 2);
        h ^= quint64(k.activity) * 0xBF58476D1CE4E5B9ull + (h << 6) + (h >> 2);
        // Folds high bits into the low ones, since the mask looks at the low bits alone.
        return size_t(h ^ (h >> 29));
    }
    // Rebuilds the slots from the rows, which are not moved. The rows already have distinct keys,
    // so it looks for an empty slot without comparing keys.
    void rehash(size_t size) {
        m_slots.assign(size, 0);
        m_mask = size - 1;
        for (size_t i = 0; i < m_rows.size(); ++i) {
            const TotalRow& r = m_rows[i];
            size_t slot = hashOf(Key{r.day, r.task, r.sub, r.activity}) & m_mask;
            while (m_slots[slot] != 0) slot = (slot + 1) & m_mask;
            m_slots[slot] = quint32(i + 1);
        }
    }
    const EntryScan& m_scan;
    bool m_detailed;
    std::vector<TotalRow> m_rows;
    // An open table of row numbers plus one (0: empty), at most half full: a
    // map with a node per group spent more on allocation than on the sums.
    std::vector<quint32> m_slots;
    size_t m_mask = 0;
};

// The whole minutes of every piece of an entry between local midnights,
// summed per day and task (and sub-task and activity when detailed); pieces
// under a minute count for nothing.
std::vector<TotalRow> dailyTotals(const EntryScan& entries, IdTexts& texts, bool detailed) {
    RowGroups groups(entries, detailed);
    // One splitter serves all entries of the scan.
    LocalDayPieces pieces(LocalTime::system());
    entries.forEach([&](const EntryRow& e) {
        pieces.forEach(e.startMs, e.endMs, [&](const QDate& day, qint64 start, qint64 end) {
            // The cut to whole minutes is made per piece, not per entry. From 23:59:30 to 00:01:30
            // the pieces are 30 and 90 seconds, giving 0 and 1 minutes, although the entry as a
            // whole lasts 2. Daily sums can therefore be lower than the weekly ones.
            const qint64 minutes = wholeMinutes(start, end);
            if (minutes > 0) groups.add(day.toJulianDay(), e, minutes);
        });
    });
    return groups.sorted(texts);
}

// The order must match the order in which writeDetailedRows writes its fields.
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

// Shared by the weekly and the detailed daily report. They differ in the first column: its
// heading, and whether withTime writes the start of the day as a date-time or the date alone.
QByteArray writeDetailedRows(const QString& firstColumn, const std::vector<TotalRow>& rows, IdTexts& texts,
                             bool withTime) {
    CsvWriter out(qsizetype(rows.size()));
    out.line(detailedColumns(firstColumn));
    for (const TotalRow& r : rows) {
        const QDate day = QDate::fromJulianDay(r.day);
        if (withTime)
            out.dateTime(Instant(LocalTime::system().dayStart(day)));
        else
            out.date(day);
        out.encoded(texts.idField(r.task)).encoded(texts.nameField(IdTexts::Task, r.task));
        out.encoded(texts.idField(r.sub)).encoded(texts.nameField(IdTexts::Sub, r.sub));
        out.encoded(texts.idField(r.activity)).encoded(texts.nameField(IdTexts::Activity, r.activity));
        out.number(r.minutes).hours(r.minutes).endLine();
    }
    return out.bytes();
}
}  // namespace

void CsvReports::OrderedMap::insert(const QString& key, const QString& value) {
    // A repeated key keeps its first position but takes the newest value: a=X, b=Y, a=Z lists a=Z,
    // then b=Y.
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
        // Sub-tasks and activities of all tasks share one map each, so if two tasks use the same
        // id, the later name replaces the earlier one.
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
    // Three blocks, each in the order its ids were first met; a sub-task or activity line does not
    // say which task it belongs to.
    for (const QString& id : l.tasks.keys()) out.field(task).field(id).field(l.tasks.value(id)).endLine();
    for (const QString& id : l.subTasks.keys()) out.field(sub).field(id).field(l.subTasks.value(id)).endLine();
    for (const QString& id : l.activities.keys()) out.field(act).field(id).field(l.activities.value(id)).endLine();
    return out.bytes();
}

QByteArray CsvReports::rawTimeLogCsv(const TaskList& tasks, const EntryScan& entries) {
    const Lookup l = Lookup::build(tasks);
    IdTexts texts(entries, l);
    std::vector<EntryRow> order;
    order.reserve(size_t(entries.size()));
    entries.forEach([&](const EntryRow& e) {
        // An entry shorter than a minute, or one that ends before it starts, gives 0 or less and
        // is left out.
        if (wholeMinutes(e.startMs, e.endMs) > 0) order.push_back(e);
    });
    const auto byStart = [](const EntryRow& a, const EntryRow& b) { return a.startMs < b.startMs; };
    // Entries already in order cost one pass and no sort. The sort is stable, so entries with the
    // same start stay in scan order.
    if (!std::is_sorted(order.begin(), order.end(), byStart)) std::stable_sort(order.begin(), order.end(), byStart);

    CsvWriter out(qsizetype(order.size()));
    out.line({QStringLiteral("start_local"), QStringLiteral("end_local"), QStringLiteral("duration_minutes"),
              QStringLiteral("task_id"), QStringLiteral("task_name"), QStringLiteral("subtask_id"),
              QStringLiteral("subtask_name"), QStringLiteral("activity_id"), QStringLiteral("activity_label"),
              QStringLiteral("note")});
    for (const EntryRow& e : order) {
        const qint64 minutes = wholeMinutes(e.startMs, e.endMs);
        out.dateTime(Instant(e.startMs)).dateTime(Instant(e.endMs)).number(minutes);
        out.encoded(texts.idField(e.task)).encoded(texts.nameField(IdTexts::Task, e.task));
        out.encoded(texts.idField(e.subTask)).encoded(texts.nameField(IdTexts::Sub, e.subTask));
        out.encoded(texts.idField(e.activity)).encoded(texts.nameField(IdTexts::Activity, e.activity));
        // An entry without a note gets an empty field, which keeps the column count.
        out.field(entries.note(e).value_or(QString())).endLine();
    }
    return out.bytes();
}

QByteArray CsvReports::weeklyTotalsCsv(const TaskList& tasks, const EntryScan& entries) {
    const Lookup l = Lookup::build(tasks);
    IdTexts texts(entries, l);
    RowGroups groups(entries, true);
    const LocalTime& zone = LocalTime::system();
    entries.forEach([&](const EntryRow& e) {
        const qint64 minutes = wholeMinutes(e.startMs, e.endMs);
        // The whole entry counts for the week in which it starts. From Sunday 23:00 to Monday
        // 01:00, all 120 minutes go to the week that began on the Monday before.
        if (minutes > 0) groups.add(weekStartOf(zone, e.startMs).toJulianDay(), e, minutes);
    });
    return writeDetailedRows(QStringLiteral("week_start_local"), groups.sorted(texts), texts, true);
}

QByteArray CsvReports::dailyTotalsDetailedCsv(const TaskList& tasks, const EntryScan& entries) {
    const Lookup l = Lookup::build(tasks);
    IdTexts texts(entries, l);
    return writeDetailedRows(QStringLiteral("date_local"), dailyTotals(entries, texts, true), texts, false);
}

QByteArray CsvReports::dailyTotalsByTaskCsv(const TaskList& tasks, const EntryScan& entries) {
    const Lookup l = Lookup::build(tasks);
    IdTexts texts(entries, l);
    // With detail off there is one row per day and task id, so two tasks with the same name still
    // have separate lines.
    const std::vector<TotalRow> rows = dailyTotals(entries, texts, false);
    CsvWriter out(qsizetype(rows.size()));
    out.line({QStringLiteral("date_local"), QStringLiteral("task_id"), QStringLiteral("task_name"),
              QStringLiteral("minutes"), QStringLiteral("hours")});
    for (const TotalRow& r : rows) {
        out.date(QDate::fromJulianDay(r.day)).encoded(texts.idField(r.task));
        out.encoded(texts.nameField(IdTexts::Task, r.task)).number(r.minutes).hours(r.minutes).endLine();
    }
    return out.bytes();
}

// The entries go unused for the task lookup. A kind outside the enum gives empty bytes, without
// even a heading line.
QByteArray CsvReports::buildCsv(CsvKind kind, const TaskList& tasks, const EntryScan& entries) {
    switch (kind) {
    case CsvKind::taskLookup: return taskLookupCsv(tasks);
    case CsvKind::rawTimeLog: return rawTimeLogCsv(tasks, entries);
    case CsvKind::weeklyTotals: return weeklyTotalsCsv(tasks, entries);
    case CsvKind::dailyTotalsDetailed: return dailyTotalsDetailedCsv(tasks, entries);
    case CsvKind::dailyTotalsByTask: return dailyTotalsByTaskCsv(tasks, entries);
    }
    return QByteArray();
}
