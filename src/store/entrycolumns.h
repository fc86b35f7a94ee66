#pragma once

#include "platform/instant.h"
#include "storerecord.h"

#include <QString>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Value;

// The instants from fromMs up to (not including) toMs.
struct MsSpan {
    qint64 fromMs;
    qint64 toMs;
};

// The fields of a time-entry shaped record: two date-times (fields 0 and 1),
// a text (2), an optional text (3), a text (4) and an optional text (5).
struct EntryFields {
    Instant start;
    Instant end;
    QString task;
    std::optional<QString> subTask;
    QString activity;
    std::optional<QString> note;
};

// How one store's records map to columns: the record type's number and the
// conversions between a record and its fields.
struct EntryLayout {
    int typeId = -1;
    std::function<std::shared_ptr<StoreRecord>(EntryFields&&)> make;
    // False when the record is not of the layout's type.
    std::function<bool(const StoreRecord&, EntryFields&)> read;
};

// The integer-keyed records of one store held as columns instead of one heap
// object and one index node each: instants and flags in flat arrays, the ids
// interned once as small integers, notes in one byte arena. Rows are sorted by
// key; a deleted row stays as a tombstone until enough of them gather. A
// record object is made only when a caller asks for one, and the same object
// is handed out while anyone holds it.
class EntryColumns {
public:
    using Row = quint32;
    explicit EntryColumns(EntryLayout layout) : m_layout(std::move(layout)) {}

    // Inserted and Replaced: the value now stands for the key (held, or
    // dropped outside the kept span); NotMine: the columns cannot hold it.
    enum class Taken { Inserted, Replaced, NotMine };
    // Takes a frame's value bytes straight into the columns when they hold a
    // well-formed record of the layout (what the program writes); NotMine
    // sends the frame down the generic decoder.
    Taken takeEncoded(qint64 key, const char* value, qint64 size, qint64 offset, quint32 length);
    // Takes a value put by a caller; NotMine when it is not a record of the
    // layout. The record object becomes the one handed out for the key.
    Taken takeValue(qint64 key, const Value& value, qint64 offset, quint32 length,
                    std::shared_ptr<StoreRecord>* replaced);
    // Removes a key; returns the record object handed out for it, if any is alive.
    bool remove(qint64 key, std::shared_ptr<StoreRecord>* removed);
    void clear();
    // Drops the rows held outside the given span, and from now on a record
    // whose span does not overlap it is checked and then dropped, and removes
    // the key's held row: a read for one span holds only that span's entries
    // (start < to and end > from, as overlapping() counts them).
    void keepOnlyOverlapping(MsSpan span);
    bool keepsOnlyASpan() const { return m_keep.has_value(); }
    // Room for this many rows, so a replay does not copy the columns as they grow.
    void reserve(size_t rows);

    int size() const { return m_live; }
    bool contains(qint64 key) const { return find(key) >= 0; }
    // The record under the key, made on first request; null when absent.
    std::shared_ptr<StoreRecord> record(qint64 key) const;
    std::shared_ptr<StoreRecord> recordAt(Row row) const;
    // Every alive handed-out record (so the store can detach them).
    std::vector<std::shared_ptr<StoreRecord>> handedOut() const;

    void setPlacement(qint64 key, qint64 offset, quint32 length);
    qint64 offsetAt(Row r) const { return m_offset[r]; }
    quint32 lengthAt(Row r) const { return m_length[r]; }
    // Pointers to each live row's frame offset and its length, for compaction.
    void placements(std::vector<std::pair<qint64*, quint32>>& out);

    // Row access for readers that skip the records.
    Row rowCount() const { return Row(m_keys.size()); }
    bool isLive(Row r) const { return !(m_flags[r] & Dead); }
    qint64 keyAt(Row r) const { return m_keys[r]; }
    qint64 startMs(Row r) const { return m_start[r]; }
    qint64 endMs(Row r) const { return m_end[r]; }
    Instant start(Row r) const { return Instant(m_start[r], m_flags[r] & StartUtc); }
    Instant end(Row r) const { return Instant(m_end[r], m_flags[r] & EndUtc); }
    // Interned ids: equal texts share one number, valid for this store's life.
    quint32 taskAt(Row r) const { return m_combos[m_combo[r]].task; }
    quint32 activityAt(Row r) const { return m_combos[m_combo[r]].activity; }
    bool hasSubTask(Row r) const { return m_combos[m_combo[r]].hasSub; }
    quint32 subTaskAt(Row r) const { return m_combos[m_combo[r]].sub; }
    // The row's (task, sub-task, activity) as one small number: equal ids
    // share one, valid for this store's life, below comboCount().
    quint32 comboAt(Row r) const { return m_combo[r]; }
    quint32 comboCount() const { return quint32(m_combos.size()); }
    struct Combo {
        quint32 task, sub, activity;  // sub is 0 without hasSub
        bool hasSub;
    };
    const Combo& combo(quint32 n) const { return m_combos[n]; }
    const QString& text(quint32 id) const { return m_texts[id]; }
    quint32 textCount() const { return quint32(m_texts.size()); }
    std::optional<QString> noteAt(Row r) const;
    EntryFields fieldsAt(Row r) const;
    std::optional<Row> rowOf(qint64 key) const {
        const qint64 r = find(key);
        return r < 0 ? std::nullopt : std::optional<Row>(Row(r));
    }

    // Calls f(row) for every live row in key order.
    template <class F>
    void forEachRow(F&& f) const {
        for (Row r = 0; r < Row(m_keys.size()); ++r)
            if (!(m_flags[r] & Dead)) f(r);
    }
    // The live rows whose span overlaps [from, to): start < to and end > from,
    // in order of start (then key). An entry with end <= start counts as the
    // instant at its start. O(log n + k) over entries that do not lie inside a
    // much longer one.
    std::vector<Row> overlapping(qint64 from, qint64 to) const;
    // At least as many as the rows overlapping [from, to), cheaply: by the
    // index, or every row for a first question (answered in one pass).
    size_t overlapCandidates(qint64 from, qint64 to) const;
    // The live row with the earliest start (the first by key among equal
    // ones): read off the index once it is built, else one pass.
    std::optional<Row> earliest() const;

private:
    enum Flag : quint8 { StartUtc = 1, EndUtc = 2, HasNote = 8, Dead = 128 };
    struct Decoded {
        qint64 start, end;
        quint8 flags;
        quint32 combo;
        std::string_view note;
    };

    qint64 find(qint64 key) const;
    bool keeps(qint64 start, qint64 end) const {
        return !m_keep || (start < m_keep->toMs && std::max(end, start + 1) > m_keep->fromMs);
    }
    // A record outside the kept span: the key's held row goes.
    Taken drop(qint64 key, std::shared_ptr<StoreRecord>* removed);
    // The row for the key: an existing one (live or tombstone) or a new one.
    Row place(qint64 key, bool* wasLive);
    void store(Row r, const Decoded& d, qint64 offset, quint32 length);
    // Interns UTF-8 bytes; false when they are not valid UTF-8.
    bool intern(std::string_view bytes, quint32* id);
    quint32 intern(const QString& text);
    // The number of a (task, sub-task, activity); sub is ignored without hasSub.
    quint32 comboOf(quint32 task, quint32 sub, quint32 activity, bool hasSub);
    // The number of the ids encoded in a frame's bytes from the task's field
    // to the end of the activity's, when those bytes were met before; else
    // NoCombo. (A plain number: an optional returned here cost a stall on
    // every frame.)
    static constexpr quint32 NoCombo = 0xFFFFFFFFu;
    quint32 comboOfSpan(std::string_view span, quint64 hash) const;
    void rememberSpan(std::string_view span, quint64 hash, quint32 combo);
    void kill(Row r);
    void dropTombstones();
    void indexRemove(Row r);
    void indexInsert(Row r);
    void ensureIndex() const;
    // True once, for the first overlap question before the index is built.
    bool firstQuestion() const;

    EntryLayout m_layout;
    std::optional<MsSpan> m_keep;
    std::vector<qint64> m_keys;
    std::vector<qint64> m_start;
    std::vector<qint64> m_end;
    std::vector<quint8> m_flags;
    std::vector<quint32> m_combo;
    std::vector<quint32> m_noteOffset;
    std::vector<quint32> m_noteLength;
    std::vector<qint64> m_offset;
    std::vector<quint32> m_length;
    int m_live = 0;
    int m_dead = 0;

    std::vector<QString> m_texts;
    // The ids' UTF-8 bytes, and an open-addressed table of id + 1 by their
    // hash (0 for an empty slot; a power of two, at most half full).
    std::vector<std::string> m_textBytes;
    std::vector<quint32> m_idSlots;
    static quint64 textHash(std::string_view bytes);
    void rebuildIdSlots();
    // Each (task, sub-task, activity) once, and an open-addressed table of
    // combo + 1 by the ids' hash. A frame's replay finds its combo by the
    // bytes that encode the ids (one hash and one compare for three ids):
    // those bytes in one arena, and a table of span + 1 by their hash.
    std::vector<Combo> m_combos;
    std::vector<quint32> m_comboSlots;
    struct Span {
        quint32 offset, length, combo;
        quint32 hash;  // the hash's high half, compared before the bytes
    };
    std::string m_spanBytes;
    std::vector<Span> m_spans;
    std::vector<quint32> m_spanSlots;
    std::string m_notes;  // UTF-8, appended; replaced notes stay until clear

    // Rows by start instant, and the running maximum of their ends, built on
    // the first query and kept up to date by each change after it.
    mutable bool m_indexBuilt = false;
    mutable bool m_queried = false;
    mutable std::vector<Row> m_byStart;
    mutable std::vector<qint64> m_maxEnd;

    // The record handed out for each key, while anyone holds it, made on the
    // first request: few keys ever have one, so no column is kept for it.
    mutable std::unordered_map<qint64, std::weak_ptr<StoreRecord>> m_handed;
    mutable size_t m_handedSweepAt = 64;
    std::weak_ptr<StoreRecord>& handedSlot(Row r) const;
};
