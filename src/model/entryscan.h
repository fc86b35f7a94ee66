#pragma once

#include "appointmentmodel.h"
#include "recordlists.h"
#include "store/entrycolumns.h"

#include <QHash>
#include <QString>
#include <algorithm>
#include <optional>
#include <vector>

class Store;

// One time entry as a pass over many sees it: its instants and its ids as
// small integers that EntryScan::id turns back into text.
struct EntryRow {
    qint64 startMs;
    qint64 endMs;
    bool startUtc;
    bool endUtc;
    quint32 task;
    quint32 subTask;  // EntryScan::NoId when the entry has none
    quint32 activity;
    // The three ids as one number below EntryScan::comboCount(), for rows
    // read from the columns; EntryScan::NoId for records.
    quint32 combo;
    EntryColumns::Row row;           // the row in the columns, when read from them
    const AppointmentModel* record;  // the record otherwise
};

// A read-only pass over time entries in key order that reads the store's
// columns in place, so no record is made; entries the columns do not hold
// (a store without the column layout, a list of records) are read from their
// records. Ids are numbered once per scan: equal texts share one number.
// The scan must not outlive the store or list it reads, nor a change to it.
class EntryScan {
public:
    static constexpr quint32 NoId = 0xFFFFFFFFu;

    EntryScan() = default;
    explicit EntryScan(const Store& store);
    // Not explicit: the computations that take a scan also take a list.
    EntryScan(const EntryList& entries);  // NOLINT(google-explicit-constructor)

    int size() const;
    // The ids' numbers are below idCount().
    quint32 idCount() const { return m_base + quint32(m_extra.size()); }
    const QString& id(quint32 n) const { return n < m_base ? m_columns->text(n) : m_extra[n - m_base]; }
    quint32 comboCount() const { return m_columns ? m_columns->comboCount() : 0; }
    std::optional<QString> note(const EntryRow& row) const;
    // The earliest start, if there is any entry.
    std::optional<Instant> earliestStart() const;

    template <class F>
    void forEach(F&& f) const {
        visit(f, [](const EntryRow&) { return true; });
    }
    // The entries overlapping [from, to): start < to and end > from, an entry
    // with end <= start counting as the instant at its start. Key order.
    template <class F>
    void forEachOverlapping(qint64 from, qint64 to, F&& f) const {
        if (!(from < to)) return;
        const auto inside = [from, to](const EntryRow& e) {
            return e.startMs < to && std::max(e.endMs, e.startMs + 1) > from;
        };
        // A wide span hits most rows: one pass in row order costs less than
        // collecting the hits and putting them back into key order.
        if (m_columns && m_records.empty() && m_columns->overlapCandidates(from, to) * 8 < m_columns->rowCount()) {
            std::vector<EntryColumns::Row> hits = m_columns->overlapping(from, to);
            std::sort(hits.begin(), hits.end());
            for (const EntryColumns::Row r : hits) f(columnRow(r));
            return;
        }
        visit(f, inside);
    }

private:
    Q_ALWAYS_INLINE EntryRow columnRow(EntryColumns::Row r) const {
        // Every read before the first write: the compiler cannot tell that the
        // row being written is not the columns, and would read again.
        const EntryColumns& c = *m_columns;
        const Instant start = c.start(r), end = c.end(r);
        const quint32 n = c.comboAt(r);
        const EntryColumns::Combo ids = c.combo(n);
        return EntryRow{start.ms,     end.ms, start.utc, end.utc, ids.task, ids.hasSub ? ids.sub : NoId,
                        ids.activity, n,      r,         nullptr};
    }
    template <class F, class Keep>
    void visit(F& f, const Keep& keep) const {
        size_t next = 0;
        if (m_columns) {
            m_columns->forEachRow([&](EntryColumns::Row r) {
                for (; next < m_records.size() && m_before[next] <= r; ++next)
                    if (keep(m_records[next])) f(m_records[next]);
                const EntryRow e = columnRow(r);
                if (keep(e)) f(e);
            });
        }
        for (; next < m_records.size(); ++next)
            if (keep(m_records[next])) f(m_records[next]);
    }
    void addRecord(const std::shared_ptr<AppointmentModel>& record, EntryColumns::Row before);
    quint32 number(const QString& text);

    const EntryColumns* m_columns = nullptr;
    quint32 m_base = 0;
    // Entries read from records, with the column row each comes before.
    std::vector<EntryRow> m_records;
    std::vector<EntryColumns::Row> m_before;
    std::vector<std::shared_ptr<AppointmentModel>> m_held;
    std::vector<QString> m_extra;
    QHash<QString, quint32> m_extraIds;
};
