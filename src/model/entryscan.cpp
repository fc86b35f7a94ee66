/*
 * Prepares a pass over entries from two sources: rows left in the store's columns, and records
 * held beside them with the row each comes before. Texts of the columns keep their numbers below
 * m_base, and texts found only in records are numbered from there on. A scan built from a list has
 * records only.
 */
#include "entryscan.h"

#include "store/store.h"

EntryScan::EntryScan(const Store& store) : m_columns(store.columns()) {
    m_base = m_columns ? m_columns->textCount() : 0;
    if (m_columns && store.length() == m_columns->size()) return;  // nothing outside the columns
    EntryColumns::Row before = 0;
    // After row 4 this holds 5, so a record met next is visited ahead of row 5. The merged order
    // keeps m_before ascending, which visit() relies on.
    store.forEachMerged([&](EntryColumns::Row r) { before = r + 1; },
                        [&](const StoreKey&, const Value& v) { addRecord(v.toRecordOf<AppointmentModel>(), before); });
}

EntryScan::EntryScan(const EntryList& entries) {
    m_records.reserve(size_t(entries.size()));
    for (const auto& e : entries) addRecord(e, 0);
}

int EntryScan::size() const { return (m_columns ? m_columns->size() : 0) + int(m_records.size()); }

std::optional<QString> EntryScan::note(const EntryRow& row) const {
    if (row.record) return row.record->note;
    return m_columns ? m_columns->noteAt(row.row) : std::nullopt;
}

std::optional<Instant> EntryScan::earliestStart() const {
    if (m_columns && m_records.empty()) {
        const std::optional<EntryColumns::Row> r = m_columns->earliest();
        return r ? std::optional<Instant>(m_columns->start(*r)) : std::nullopt;
    }
    std::optional<Instant> out;
    forEach([&](const EntryRow& e) {
        // The strict comparison lets the first of several equal starts win, along with its UTC
        // flag.
        if (!out || e.startMs < out->ms) out = Instant(e.startMs, e.startUtc);
    });
    return out;
}

quint32 EntryScan::number(const QString& text) {
    // The column texts are indexed only once a record needs a number, so a scan without records
    // skips this cost.
    if (m_extraIds.isEmpty() && m_base > 0) {
        // A record's id that a column row also holds keeps the column's number.
        for (quint32 i = 0; i < m_base; ++i) m_extraIds.insert(m_columns->text(i), i);
    }
    auto it = m_extraIds.constFind(text);
    if (it != m_extraIds.constEnd()) return *it;
    // Must be read before the push: with 10 column texts the first new text gets 10, which id()
    // finds at m_extra[0].
    const quint32 n = idCount();
    m_extra.push_back(text);
    m_extraIds.insert(text, n);
    return n;
}

void EntryScan::addRecord(const std::shared_ptr<AppointmentModel>& record, EntryColumns::Row before) {
    if (!record) return;
    const AppointmentModel& a = *record;
    m_records.push_back(EntryRow{a.startTime.ms, a.endTime.ms, a.startTime.utc, a.endTime.utc, number(a.taskId),
                                 a.subTaskId ? number(*a.subTaskId) : NoId, number(a.activityId), NoId, 0, &a});
    m_before.push_back(before);
    // The row holds a bare pointer to the record; this shared pointer keeps it valid.
    m_held.push_back(record);
}
