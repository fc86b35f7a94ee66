/*
 * Keeps timed entries as parallel columns, one row per key in ascending key order, rather than as
 * one object per entry. takeEncoded() reads a stored frame straight into a row and takeValue()
 * fills one from a decoded value; both reduce the task, sub-task and activity ids to one combo
 * number. Removal marks a row Dead and dropTombstones() compacts later, so row numbers change when
 * tombstones go or a key is inserted in the middle. Overlap questions use an index by start with a
 * running maximum of ends, which each change updates or marks stale. Records are built on demand
 * and tracked by weak pointers.
 */
#include "entrycolumns.h"

#include "apperror.h"
#include "fileops.h"
#include "value.h"
#include "valuecodec.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
// Eight bytes from anywhere, as one number.
inline quint64 wordAt(const char* at) {
    quint64 w;
    std::memcpy(&w, at, 8);
    return w;
}

bool validUtf8(std::string_view bytes) {
    // Ids and most notes are ASCII: checked eight bytes at a time, with no
    // text made. Anything else is decoded as the generic reader decodes it.
    const char* p = bytes.data();
    const size_t n = bytes.size();
    quint64 high = 0;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) high |= wordAt(p + i);
    for (; i < n; ++i) high |= quint8(p[i]);
    // ASCII bytes have the top bit clear, so one set bit anywhere means the text needs the real
    // decoder. The tail bytes were or-ed into the lowest byte of the word, which the mask covers
    // as well.
    if ((high & 0x8080808080808080ull) == 0) return true;
    try {
        decodeUtf8Strict(bytes.data(), qint64(bytes.size()));
        return true;
    } catch (const AppError&) {
        return false;
    }
}

// Equal bytes, compared a word at a time in place: the ids' spans are a few
// dozen bytes, compared once a frame.
inline bool sameBytes(const char* a, const char* b, size_t n) {
    if (n < 8) return std::memcmp(a, b, n) == 0;
    // The last word is read first and may overlap the one before it, so no byte tail is left over.
    // For n = 20 it covers bytes 12 to 19 and the loop covers 0 to 15; for n = 8 the loop does not
    // run.
    quint64 diff = wordAt(a + n - 8) ^ wordAt(b + n - 8);
    for (size_t i = 0; i + 8 < n; i += 8) diff |= wordAt(a + i) ^ wordAt(b + i);
    return diff == 0;
}

// A zero-length (or reversed) span still occupies its start instant.
inline qint64 spanEnd(qint64 start, qint64 end) { return std::max(end, start + 1); }
}  // namespace

// Binary search over the sorted keys. A tombstone still has its key in the column, so it is found
// and then reported as -1, just like a key that was never there.
qint64 EntryColumns::find(qint64 key) const {
    const auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key);
    if (it == m_keys.end() || *it != key) return -1;
    const auto r = it - m_keys.begin();
    return (m_flags[size_t(r)] & Dead) ? -1 : r;
}

// For an entry that falls outside the kept span: a live row under the key goes, and the result
// tells whether there was one. Inserted here means only that nothing was replaced, as no row is
// made.
EntryColumns::Taken EntryColumns::drop(qint64 key, std::shared_ptr<StoreRecord>* removed) {
    return remove(key, removed) ? Taken::Replaced : Taken::Inserted;
}

// Finds or makes the row for a key, keeping the columns sorted and equally long. It fixes the live
// and dead counts but leaves a new row with empty fields, so the caller has to follow with
// store(). Rows behind an insertion in the middle move up by one.
EntryColumns::Row EntryColumns::place(qint64 key, bool* wasLive) {
    // Replay and every add bring a new highest key: no search for those.
    const auto it =
        m_keys.empty() || key > m_keys.back() ? m_keys.end() : std::lower_bound(m_keys.begin(), m_keys.end(), key);
    const size_t r = size_t(it - m_keys.begin());
    if (it != m_keys.end() && *it == key) {
        *wasLive = !(m_flags[r] & Dead);
        // The key was removed but its tombstone is still in place. The row is taken up again,
        // which needs no shifting and leaves the row numbers in the index valid.
        if (!*wasLive) {
            --m_dead;
            ++m_live;
            m_flags[r] = 0;
        }
        return Row(r);
    }
    *wasLive = false;
    ++m_live;
    if (r == m_keys.size()) {
        m_keys.push_back(key);
        m_start.push_back(0);
        m_end.push_back(0);
        m_flags.push_back(0);
        m_combo.push_back(0);
        m_noteOffset.push_back(0);
        m_noteLength.push_back(0);
        // An offset of -1 means the row has no place in a file yet; placements() passes over such
        // rows.
        m_offset.push_back(-1);
        m_length.push_back(0);
        return Row(r);
    }
    m_indexBuilt = false;  // rows after it move
    m_keys.insert(m_keys.begin() + qsizetype(r), key);
    m_start.insert(m_start.begin() + qsizetype(r), 0);
    m_end.insert(m_end.begin() + qsizetype(r), 0);
    m_flags.insert(m_flags.begin() + qsizetype(r), quint8(0));
    m_combo.insert(m_combo.begin() + qsizetype(r), 0u);
    m_noteOffset.insert(m_noteOffset.begin() + qsizetype(r), 0u);
    m_noteLength.insert(m_noteLength.begin() + qsizetype(r), 0u);
    m_offset.insert(m_offset.begin() + qsizetype(r), -1);
    m_length.insert(m_length.begin() + qsizetype(r), 0u);
    return Row(r);
}

// Overwrites all columns of a row except its key. With the index built, the row must be out of it
// before this call and put back after it, because the index finds rows by m_start.
void EntryColumns::store(Row r, const Decoded& d, qint64 offset, quint32 length) {
    m_start[r] = d.start;
    m_end[r] = d.end;
    m_flags[r] = d.flags;
    m_combo[r] = d.combo;
    if (d.flags & HasNote) {
        // Notes lie end to end in one buffer and a row keeps offset and length. Replacing a row
        // appends the new note and leaves the old bytes where they are, so the offsets of other
        // rows stay right.
        m_noteOffset[r] = quint32(m_notes.size());
        m_noteLength[r] = quint32(d.note.size());
        m_notes.append(d.note);
    } else {
        m_noteOffset[r] = 0;
        m_noteLength[r] = 0;
    }
    m_offset[r] = offset;
    m_length[r] = length;
}

// Gives equal texts one number, the index into both m_texts and m_textBytes, which must grow
// together. The table is open addressing with linear probing, and a slot holds id + 1 so that 0
// can mean free. Returns false, with nothing added, when the bytes are not valid UTF-8.
bool EntryColumns::intern(std::string_view bytes, quint32* id) {
    const quint64 hash = textHash(bytes);
    const size_t mask = m_idSlots.size() - 1;
    size_t slot = m_idSlots.empty() ? 0 : size_t(hash) & mask;
    if (!m_idSlots.empty()) {
        for (; m_idSlots[slot] != 0; slot = (slot + 1) & mask) {
            const quint32 candidate = m_idSlots[slot] - 1;
            if (m_textBytes[candidate] == bytes) {
                *id = candidate;
                return true;
            }
        }
    }
    QString text;
    try {
        text = decodeUtf8Strict(bytes.data(), qint64(bytes.size()));
    } catch (const AppError&) {
        return false;
    }
    *id = quint32(m_texts.size());
    m_texts.push_back(std::move(text));
    m_textBytes.emplace_back(bytes);
    // The table is never left more than half full, so probing always reaches a free slot. With 16
    // slots the ninth text (18 > 16) triggers the rebuild, which enters the new text too.
    if (m_texts.size() * 2 > m_idSlots.size()) {
        rebuildIdSlots();
    } else {
        // The failed search above stopped at a free slot, which is where this text belongs, so no
        // second probe is needed.
        m_idSlots[slot] = *id + 1;
    }
    return true;
}

quint64 EntryColumns::textHash(std::string_view bytes) {
    // Two independent lanes of eight bytes, the last block read overlapping
    // the one before: ids and their frame spans are a few dozen bytes, hashed
    // once a frame.
    constexpr quint64 K1 = 0xFF51AFD7ED558CCDull, K2 = 0xC4CEB9FE1A85EC53ull;
    const char* p = bytes.data();
    const size_t n = bytes.size();
    quint64 a = 0x9E3779B97F4A7C15ull ^ n, b = 0x2545F4914F6CDD1Dull;
    if (n >= 16) {
        // For n = 40 the loop mixes the blocks at 0 and 16 and the final block starts at 24, so
        // bytes 24 to 31 are read twice. For n = 16 the loop is skipped and the one block is read
        // here.
        const char* last = p + n - 16;
        for (; p < last; p += 16) {
            a = (a ^ wordAt(p)) * K1;
            b = (b ^ wordAt(p + 8)) * K2;
            a ^= a >> 29;
            b ^= b >> 31;
        }
        a ^= wordAt(last);
        b ^= wordAt(last + 8);
    } else if (n >= 8) {
        a ^= wordAt(p);
        b ^= wordAt(p + n - 8);
    } else {
        // Short texts are padded with zero bytes to a full word. The length is already mixed into
        // a, so a text and the same text followed by a zero byte start from different states.
        quint64 w = 0;
        std::memcpy(&w, p, n);
        a ^= w;
    }
    quint64 h = (a * K1) ^ ((b ^ (b >> 32)) * K2);
    h ^= h >> 33;
    return h * K1 ^ (h >> 29);
}

// Numbers each distinct set of task, sub-task and activity, so a row needs one quint32 for all
// three. Uses the same scheme as the id table: linear probing, number + 1 in the slot, 0 for free.
quint32 EntryColumns::comboOf(quint32 task, quint32 sub, quint32 activity, bool hasSub) {
    // Without a sub-task the number passed in means nothing, so it is set to 0 to make equal
    // combos compare equal. hasSub still keeps them apart from combos whose sub-task is text 0.
    if (!hasSub) sub = 0;
    auto hashOf = [](const Combo& c) {
        quint64 h = (quint64(c.task) << 32 | c.activity) * 0x9E3779B97F4A7C15ull;
        h ^= (quint64(c.sub) << 1 | quint64(c.hasSub)) * 0xC4CEB9FE1A85EC53ull;
        return size_t(h ^ (h >> 31));
    };
    const Combo wanted{task, sub, activity, hasSub};
    size_t mask = m_comboSlots.size() - 1;
    if (!m_comboSlots.empty()) {
        for (size_t slot = hashOf(wanted) & mask; m_comboSlots[slot] != 0; slot = (slot + 1) & mask) {
            const Combo& c = m_combos[m_comboSlots[slot] - 1];
            if (c.task == task && c.sub == sub && c.activity == activity && c.hasSub == hasSub)
                return m_comboSlots[slot] - 1;
        }
    }
    m_combos.push_back(wanted);
    if (m_combos.size() * 2 > m_comboSlots.size()) {
        // Sizes go 16, 64, 256 and so on, staying powers of two because the mask depends on it.
        // The ninth combo (18 > 16) moves the table to 64 slots, and all combos are entered again,
        // the new one included.
        m_comboSlots.assign(std::max<size_t>(16, m_comboSlots.size() * 4), 0);
        mask = m_comboSlots.size() - 1;
        for (quint32 n = 0; n < quint32(m_combos.size()); ++n) {
            size_t slot = hashOf(m_combos[n]) & mask;
            while (m_comboSlots[slot] != 0) slot = (slot + 1) & mask;
            m_comboSlots[slot] = n + 1;
        }
    } else {
        size_t slot = hashOf(wanted) & mask;
        while (m_comboSlots[slot] != 0) slot = (slot + 1) & mask;
        m_comboSlots[slot] = quint32(m_combos.size());
    }
    return quint32(m_combos.size() - 1);
}

// Looks up the raw bytes of the three id fields as they stood in an earlier frame, which saves
// decoding and interning each id. Returns NoCombo when these bytes have not been remembered.
quint32 EntryColumns::comboOfSpan(std::string_view span, quint64 hash) const {
    if (m_spanSlots.empty()) return NoCombo;
    const size_t mask = m_spanSlots.size() - 1;
    for (size_t slot = size_t(hash) & mask; m_spanSlots[slot] != 0; slot = (slot + 1) & mask) {
        const Span& known = m_spans[m_spanSlots[slot] - 1];
        // The low hash bits chose the slot, so the stored upper half is an independent check that
        // rejects most other spans before their bytes are compared. The byte comparison decides.
        if (known.hash == quint32(hash >> 32) && known.length == span.size() &&
            sameBytes(m_spanBytes.data() + known.offset, span.data(), span.size()))
            return known.combo;
    }
    return NoCombo;
}

// Records a span that comboOfSpan() did not find; it does not look for duplicates itself. The hash
// has to be textHash() of the same bytes, since a later regrow computes it again from them.
void EntryColumns::rememberSpan(std::string_view span, quint64 hash, quint32 combo) {
    // The span is kept as an offset, not a pointer, because appending to m_spanBytes may move the
    // buffer.
    m_spans.push_back(Span{quint32(m_spanBytes.size()), quint32(span.size()), combo, quint32(hash >> 32)});
    m_spanBytes.append(span);
    auto place = [this](quint32 n) {
        const Span& sp = m_spans[n];
        const size_t mask = m_spanSlots.size() - 1;
        size_t slot = size_t(textHash(std::string_view(m_spanBytes.data() + sp.offset, sp.length))) & mask;
        while (m_spanSlots[slot] != 0) slot = (slot + 1) & mask;
        m_spanSlots[slot] = n + 1;
    };
    // Kept at most an eighth full: a lookup that has to probe past its first
    // slot is a mispredicted branch, once a frame.
    if (m_spans.size() * 8 > m_spanSlots.size()) {
        // The first span makes 64 slots, the ninth (72 > 64) makes 256. All slots are emptied, so
        // every span is placed again.
        m_spanSlots.assign(std::max<size_t>(64, m_spanSlots.size() * 4), 0);
        for (quint32 n = 0; n < quint32(m_spans.size()); ++n) place(n);
    } else {
        place(quint32(m_spans.size() - 1));
    }
}

void EntryColumns::rebuildIdSlots() {
    // Picks the smallest power of two, at least 16, that leaves the table no more than a quarter
    // full: 9 texts need 36, so 64 slots. That leaves room before the next rebuild at half full.
    size_t count = 16;
    while (count < m_texts.size() * 4) count *= 2;
    m_idSlots.assign(count, 0);
    const size_t mask = m_idSlots.size() - 1;
    for (quint32 id = 0; id < quint32(m_textBytes.size()); ++id) {
        size_t slot = size_t(textHash(m_textBytes[id])) & mask;
        while (m_idSlots[slot] != 0) slot = (slot + 1) & mask;
        m_idSlots[slot] = id + 1;
    }
}

// Goes through the UTF-8 bytes, so a text from a decoded value and the same text from a frame get
// the same number.
quint32 EntryColumns::intern(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    quint32 id = 0;
    intern(std::string_view(bytes.constData(), size_t(bytes.size())), &id);
    return id;
}

// Reads a frame without building a Value: a type tag, a field count, then for each field its
// number, a tag and the payload. NotMine hands the frame to the caller undecided. It is returned
// only before place(), so the rows are then as they were, though some ids may have been interned.
EntryColumns::Taken EntryColumns::takeEncoded(qint64 key, const char* value, qint64 size, qint64 offset,
                                              quint32 length) {
    const auto* p = reinterpret_cast<const unsigned char*>(value);
    const auto* e = p + size;
    if (e - p < 2 || p[0] != valuetags::FirstRecordTag + m_layout.typeId) return Taken::NotMine;
    const int count = p[1];
    p += 2;
    Decoded d{0, 0, 0, 0, {}};
    int seen = 0;
    // The ids, and whether the program's layout holds: the task's, the
    // sub-task's and the activity's fields once each, one after another.
    std::string_view task, sub, activity;
    bool hasSub = false;
    int idRun = 0;  // the last id field of the run, or -1 when the layout differs
    const unsigned char* idsBegin = nullptr;
    const unsigned char* idsEnd = nullptr;
    // (clang-format reads a pointer parameter before the attribute as a product)
    // clang-format off
    auto instant = [&](qint64* ms, quint8 utcFlag, quint8 tag) __attribute__((always_inline)) {
        // clang-format on
        const qint64 n = tag == valuetags::TagDateTime ? 9 : 8;
        if (e - p < n) return false;
        const quint64 bits = qFromLittleEndian<quint64>(p);
        double v;
        std::memcpy(&v, &bits, 8);
        // NaN, infinities and values outside the qint64 range are turned away because converting
        // them is undefined behaviour. The upper bound is 2^63 itself and excluded; -2^63 fits and
        // is allowed. A fraction is cut off, so 1.9 becomes 1.
        if (!std::isfinite(v) || v >= 9223372036854775808.0 || v < -9223372036854775808.0) return false;
        *ms = qint64(v);
        if (tag == valuetags::TagDateTime && p[8] != 0) d.flags |= utcFlag;
        p += n;
        return true;
    };
    // clang-format off
    auto text = [&](std::string_view* out) __attribute__((always_inline)) {
        // clang-format on
        if (e - p < 4) return false;
        const quint32 n = qFromLittleEndian<quint32>(p);
        p += 4;
        // The length comes from the frame, so it is checked against the bytes left before the view
        // is made. The view points into the frame and holds only as long as the caller's buffer
        // does.
        if (e - p < qint64(n)) return false;
        *out = std::string_view(reinterpret_cast<const char*>(p), n);
        p += n;
        return true;
    };
    // The six fields in the order the program writes them, read straight
    // through; any other layout, or anything odd, takes the loop below.
    const unsigned char* fieldsBegin = p;
    // Note bytes are checked here, but the ids are not: a known span was checked when it was first
    // interned, and an unknown one is checked by intern().
    auto inOrder = [&]() __attribute__((always_inline)) {
        auto field = [&](int number) __attribute__((always_inline)) {
            // On a mismatch p stays where it is and the result is -1, which equals no tag, so the
            // callers' tag tests fail by themselves.
            if (e - p < 2 || p[0] != number) return -1;
            p += 2;
            return int(p[-1]);
        };
        auto isInstant = [](int tag) { return tag == valuetags::TagDateTime || tag == valuetags::TagLocalDateTime; };
        if (count != 6) return false;
        int tag = field(0);
        if (!isInstant(tag) || !instant(&d.start, StartUtc, quint8(tag))) return false;
        tag = field(1);
        if (!isInstant(tag) || !instant(&d.end, EndUtc, quint8(tag))) return false;
        idsBegin = p;
        if (field(2) != valuetags::TagText || !text(&task)) return false;
        tag = field(3);
        if (tag == valuetags::TagText) {
            if (!text(&sub)) return false;
            hasSub = true;
        } else if (tag != valuetags::TagNull) {
            return false;
        }
        if (field(4) != valuetags::TagText || !text(&activity)) return false;
        idsEnd = p;
        tag = field(5);
        if (tag == valuetags::TagText) {
            std::string_view bytes;
            if (!text(&bytes) || !validUtf8(bytes)) return false;
            d.note = bytes;
            d.flags |= HasNote;
        } else if (tag != valuetags::TagNull) {
            return false;
        }
        idRun = 4;
        seen = 0b111111;
        return true;
    };
    const bool readInOrder = inOrder();
    if (!readInOrder) {
        // The quick attempt may have stopped halfway with some fields and flags set, so everything
        // it can change is put back before the loop starts from the first field.
        p = fieldsBegin;
        d = Decoded{0, 0, 0, 0, {}};
        task = sub = activity = {};
        hasSub = false;
        idsBegin = idsEnd = nullptr;
    }
    for (int i = 0; !readInOrder && i < count; ++i) {
        if (e - p < 2) return Taken::NotMine;
        const unsigned char* field = p;
        const int number = p[0];
        const quint8 tag = p[1];
        p += 2;
        std::string_view bytes;
        switch (number) {
        case 0:
        case 1:
            if (tag != valuetags::TagDateTime && tag != valuetags::TagLocalDateTime) return Taken::NotMine;
            // A later copy of a field wins, as in the generic reader.
            d.flags &= quint8(~(number == 0 ? StartUtc : EndUtc));
            if (!instant(number == 0 ? &d.start : &d.end, number == 0 ? StartUtc : EndUtc, tag)) return Taken::NotMine;
            break;
        case 2:
        case 4: {
            std::string_view& id = number == 2 ? task : activity;
            // An id given again: the generic reader decodes the earlier one
            // too, and refuses it when it is not UTF-8.
            if ((seen >> number & 1) && !validUtf8(id)) return Taken::NotMine;
            if (tag != valuetags::TagText || !text(&id)) return Taken::NotMine;
            break;
        }
        case 3:
            if (hasSub && !validUtf8(sub)) return Taken::NotMine;  // as for the ids above
            hasSub = false;
            if (tag == valuetags::TagNull) break;
            if (tag != valuetags::TagText || !text(&sub)) return Taken::NotMine;
            hasSub = true;
            break;
        case 5:
            d.flags &= quint8(~HasNote);
            if (tag == valuetags::TagNull) break;
            if (tag != valuetags::TagText || !text(&bytes) || !validUtf8(bytes)) return Taken::NotMine;
            d.note = bytes;
            d.flags |= HasNote;
            break;
        default: return Taken::NotMine;  // the generic reader knows what to ignore
        }
        if (number == 2) {
            // idRun steps 0, 2, 3, 4 as the id fields arrive directly one after another. A repeat,
            // a gap or another order gives -1: fields 2, 4 without a 3 end at -1, since 4 expects
            // a 3 before it. Then the span is neither looked up nor remembered, and the ids are
            // interned singly.
            idRun = idRun == 0 ? 2 : -1;
            idsBegin = field;
        } else if (number == 3 || number == 4) {
            idRun = idRun == number - 1 ? number : -1;
            idsEnd = p;
        } else if (idRun == 2 || idRun == 3) {
            idRun = -1;
        }
        seen |= 1 << number;
    }
    // Bits 0, 1, 2 and 4 stand for start, end, task and activity. Sub-task (3) and note (5) may be
    // absent.
    if ((seen & 0b10111) != 0b10111) return Taken::NotMine;  // a required field is missing

    if (!keeps(d.start, d.end)) {
        // Outside the kept span the ids are only checked, as interning them
        // would check them, not looked up.
        if (!validUtf8(task) || (hasSub && !validUtf8(sub)) || !validUtf8(activity)) return Taken::NotMine;
        return drop(key, nullptr);
    }

    const std::string_view idBytes =
        idRun == 4 ? std::string_view(reinterpret_cast<const char*>(idsBegin), size_t(idsEnd - idsBegin))
                   : std::string_view();
    const quint64 idHash = idRun == 4 ? textHash(idBytes) : 0;
    // A hit needs no UTF-8 check of the ids: a span is remembered only after its ids were
    // interned, and equal bytes, with tags and lengths among them, hold the same ids.
    if (const quint32 known = idRun == 4 ? comboOfSpan(idBytes, idHash) : NoCombo; known != NoCombo) {
        d.combo = known;
    } else {
        quint32 t = 0, u = 0, a = 0;
        if (!intern(task, &t) || (hasSub && !intern(sub, &u)) || !intern(activity, &a)) return Taken::NotMine;
        d.combo = comboOf(t, u, a, hasSub);
        if (idRun == 4) rememberSpan(idBytes, idHash, d.combo);
    }

    bool wasLive = false;
    const Row r = place(key, &wasLive);
    // The index finds the row by its old start, so this has to come before store() overwrites it.
    // The flag is read again after store() because place() clears it on an insertion in the
    // middle, and the next ensureIndex() then includes the row.
    if (wasLive && m_indexBuilt) indexRemove(r);
    store(r, d, offset, length);
    if (m_indexBuilt) indexInsert(r);
    // A record handed out earlier shows the old values. Once it is forgotten, recordAt() builds a
    // new one from the columns.
    if (wasLive) m_handed.erase(key);
    return wasLive ? Taken::Replaced : Taken::Inserted;
}

// The counterpart of takeEncoded() for an entry that exists as a record. The row is filled from
// the record's fields, and the record itself becomes the one handed out for the key. If a
// different record was still held for that key, it is returned through replaced.
EntryColumns::Taken EntryColumns::takeValue(qint64 key, const Value& value, qint64 offset, quint32 length,
                                            std::shared_ptr<StoreRecord>* replaced) {
    if (!value.isRecord() || !value.toRecord()) return Taken::NotMine;
    EntryFields f;
    if (!m_layout.read(*value.toRecord(), f)) return Taken::NotMine;
    if (!keeps(f.start.ms, f.end.ms)) return drop(key, replaced);
    const quint32 task = intern(f.task);
    const quint32 sub = f.subTask ? intern(*f.subTask) : 0;
    Decoded d{f.start.ms, f.end.ms, 0, comboOf(task, sub, intern(f.activity), f.subTask.has_value()), {}};
    if (f.start.utc) d.flags |= StartUtc;
    if (f.end.utc) d.flags |= EndUtc;
    // d.note only points into this array, so it has to live until store() has copied the bytes.
    QByteArray note;
    if (f.note) {
        note = f.note->toUtf8();
        d.note = std::string_view(note.constData(), size_t(note.size()));
        d.flags |= HasNote;
    }
    bool wasLive = false;
    const Row r = place(key, &wasLive);
    if (wasLive) {
        if (m_indexBuilt) indexRemove(r);
        if (auto old = handedSlot(r).lock(); old && old != value.toRecord() && replaced) *replaced = std::move(old);
    }
    store(r, d, offset, length);
    if (m_indexBuilt) indexInsert(r);
    // Makes recordAt() return this very object while somebody holds it, rather than a second one
    // with the same content.
    handedSlot(r) = value.toRecord();
    return wasLive ? Taken::Replaced : Taken::Inserted;
}

// Turns a live row into a tombstone. The key stays so that the column remains sorted and no row
// moves. Calling it on a dead row would upset both counts.
void EntryColumns::kill(Row r) {
    if (m_indexBuilt) indexRemove(r);
    m_flags[r] = Dead;
    --m_live;
    ++m_dead;
}

// Removes a live key, and hands its record back if someone still holds it. Row numbers taken
// before the call may be wrong after it, since it can compact the columns.
bool EntryColumns::remove(qint64 key, std::shared_ptr<StoreRecord>* removed) {
    const qint64 r = find(key);
    if (r < 0) return false;
    kill(Row(r));
    if (const auto it = m_handed.find(key); it != m_handed.end()) {
        if (removed) *removed = it->second.lock();
        m_handed.erase(it);
    }
    // Compacting passes over all rows, so it waits for enough tombstones to pay for it. With 10000
    // live rows it runs at the 2501st, with 1000 live rows at the 1025th.
    if (m_dead > 1024 && m_dead > m_live / 4) dropTombstones();
    return true;
}

// Moves the live rows down over the dead ones in one pass, keeping key order. w never passes r, so
// no row is overwritten before it was read. m_handed goes by key and needs no change, but the
// index holds row numbers and becomes stale.
void EntryColumns::dropTombstones() {
    size_t w = 0;
    for (size_t r = 0; r < m_keys.size(); ++r) {
        if (m_flags[r] & Dead) continue;
        m_keys[w] = m_keys[r];
        m_start[w] = m_start[r];
        m_end[w] = m_end[r];
        m_flags[w] = m_flags[r];
        m_combo[w] = m_combo[r];
        m_noteOffset[w] = m_noteOffset[r];
        m_noteLength[w] = m_noteLength[r];
        m_offset[w] = m_offset[r];
        m_length[w] = m_length[r];
        ++w;
    }
    for (auto* v : {&m_start, &m_end, &m_offset, &m_keys}) v->resize(w);
    for (auto* v : {&m_combo, &m_noteOffset, &m_noteLength, &m_length}) v->resize(w);
    m_flags.resize(w);
    m_dead = 0;
    m_indexBuilt = false;
}

void EntryColumns::reserve(size_t rows) {
    // The advice follows the reservation because reserve() may move a buffer, and the advice
    // concerns the memory at its present address.
    for (auto* v : {&m_start, &m_end, &m_offset, &m_keys}) {
        v->reserve(rows);
        fileops::adviseHugePages(v->data(), v->capacity() * sizeof(qint64));
    }
    for (auto* v : {&m_combo, &m_noteOffset, &m_noteLength, &m_length}) {
        v->reserve(rows);
        fileops::adviseHugePages(v->data(), v->capacity() * sizeof(quint32));
    }
    m_flags.reserve(rows);
    fileops::adviseHugePages(m_flags.data(), m_flags.capacity());
}

// Sets the span that later entries are tested against too, and removes the live rows outside it.
// The loop uses kill() and not remove(), as remove() could compact the columns and shift rows
// under the loop.
void EntryColumns::keepOnlyOverlapping(MsSpan span) {
    m_keep = span;
    bool dropped = false;
    for (Row r = 0; r < rowCount(); ++r) {
        if (!isLive(r) || keeps(m_start[r], m_end[r])) continue;
        m_handed.erase(m_keys[r]);
        kill(r);
        dropped = true;
    }
    // The tombstones go at once, not one pass for every thousand of them.
    if (dropped) dropTombstones();
}

// Empties the rows, the interned texts and combos, the notes and the index together, since rows
// refer to the others by number or offset. The kept span stays in force.
void EntryColumns::clear() {
    for (auto* v : {&m_start, &m_end, &m_offset, &m_keys}) v->clear();
    for (auto* v : {&m_combo, &m_noteOffset, &m_noteLength, &m_length}) v->clear();
    m_flags.clear();
    m_live = m_dead = 0;
    m_texts.clear();
    m_textBytes.clear();
    m_idSlots.clear();
    m_combos.clear();
    m_comboSlots.clear();
    m_spanBytes.clear();
    m_spans.clear();
    m_spanSlots.clear();
    m_notes.clear();
    m_indexBuilt = false;
    m_queried = false;
    m_byStart.clear();
    m_maxEnd.clear();
    m_handed.clear();
}

// The flag, not the length, decides whether there is a note, so an empty note comes back as an
// empty text and a missing one as nullopt.
std::optional<QString> EntryColumns::noteAt(Row r) const {
    if (!(m_flags[r] & HasNote)) return std::nullopt;
    return QString::fromUtf8(m_notes.data() + m_noteOffset[r], qsizetype(m_noteLength[r]));
}

EntryFields EntryColumns::fieldsAt(Row r) const {
    return EntryFields{start(r),
                       end(r),
                       m_texts[taskAt(r)],
                       hasSubTask(r) ? std::optional<QString>(m_texts[subTaskAt(r)]) : std::nullopt,
                       m_texts[activityAt(r)],
                       noteAt(r)};
}

// While somebody holds the record for a row, each call returns that same object. Otherwise one is
// built from the columns and only a weak pointer is kept, so the table does not keep it alive.
std::shared_ptr<StoreRecord> EntryColumns::recordAt(Row r) const {
    auto& slot = handedSlot(r);
    if (auto alive = slot.lock()) return alive;
    std::shared_ptr<StoreRecord> made = m_layout.make(fieldsAt(r));
    slot = made;
    return made;
}

std::shared_ptr<StoreRecord> EntryColumns::record(qint64 key) const {
    const qint64 r = find(key);
    return r < 0 ? nullptr : recordAt(Row(r));
}

std::vector<std::shared_ptr<StoreRecord>> EntryColumns::handedOut() const {
    std::vector<std::shared_ptr<StoreRecord>> out;
    for (const auto& [key, w] : m_handed)
        if (auto p = w.lock()) out.push_back(std::move(p));
    return out;
}

// Gives the weak pointer for the row's key, adding an empty one if needed. The sweep comes before
// the lookup, so the returned slot cannot be swept away by the same call.
std::weak_ptr<StoreRecord>& EntryColumns::handedSlot(Row r) const {
    // Forget the records nobody holds any more once the table has doubled.
    if (m_handed.size() >= m_handedSweepAt) {
        std::erase_if(m_handed, [](const auto& h) { return h.second.expired(); });
        // With 100 records left after a sweep the next one comes at 200 entries, and never below
        // 64, so the cost of sweeping stays small per entry.
        m_handedSweepAt = std::max<size_t>(64, 2 * m_handed.size());
    }
    return m_handed[m_keys[r]];
}

void EntryColumns::setPlacement(qint64 key, qint64 offset, quint32 length) {
    const qint64 r = find(key);
    if (r < 0) return;
    m_offset[size_t(r)] = offset;
    m_length[size_t(r)] = length;
}

// Hands out pointers into m_offset so that the caller can change offsets in place. They hold only
// until a row is inserted or the columns are resized.
void EntryColumns::placements(std::vector<std::pair<qint64*, quint32>>& out) {
    for (size_t r = 0; r < m_keys.size(); ++r)
        if (!(m_flags[r] & Dead) && m_offset[r] >= 0) out.emplace_back(&m_offset[r], m_length[r]);
}

// ---------------------------------------------------------------- by start

void EntryColumns::ensureIndex() const {
    if (m_indexBuilt) return;
    m_byStart.clear();
    m_byStart.reserve(size_t(m_live));
    fileops::adviseHugePages(m_byStart.data(), m_byStart.capacity() * sizeof(Row));
    bool sorted = true;
    for (Row r = 0; r < Row(m_keys.size()); ++r) {
        if (m_flags[r] & Dead) continue;
        // Rows are visited in key order, so equal starts count as sorted and stay ordered by row,
        // the same order the pair sort gives.
        sorted = sorted && (m_byStart.empty() || m_start[m_byStart.back()] <= m_start[r]);
        m_byStart.push_back(r);
    }
    // Entries are mostly added in the order they happen, so the rows (in key
    // order) are often in start order already; else sort (start, row) pairs,
    // which leaves equal starts by key.
    if (!sorted) {
        std::vector<std::pair<qint64, Row>> pairs;
        pairs.reserve(m_byStart.size());
        for (const Row r : m_byStart) pairs.emplace_back(m_start[r], r);
        std::sort(pairs.begin(), pairs.end());
        for (size_t i = 0; i < pairs.size(); ++i) m_byStart[i] = pairs[i].second;
    }
    m_maxEnd.reserve(m_byStart.size());
    fileops::adviseHugePages(m_maxEnd.data(), m_maxEnd.capacity() * sizeof(qint64));
    m_maxEnd.resize(m_byStart.size());
    qint64 running = std::numeric_limits<qint64>::min();
    for (size_t i = 0; i < m_byStart.size(); ++i) {
        const Row r = m_byStart[i];
        // With starts 0, 10, 30, 60 and ends 5, 50, 40, 70 the maxima are 5, 50, 50, 70. They
        // never fall, which is what lets overlapping() search them by bisection.
        running = std::max(running, spanEnd(m_start[r], m_end[r]));
        m_maxEnd[i] = running;
    }
    m_indexBuilt = true;
}

namespace {
// Recomputes the running maximum from i (> 0) on. It stops where a value comes
// out as it was: every later one follows from that value and its own span.
void refreshMaxEnd(std::vector<qint64>& maxEnd, const std::vector<quint32>& byStart, const std::vector<qint64>& start,
                   const std::vector<qint64>& end, size_t i) {
    qint64 running = maxEnd[i - 1];
    for (; i < byStart.size(); ++i) {
        const quint32 r = byStart[i];
        const qint64 next = std::max(running, spanEnd(start[r], end[r]));
        // If the spans above lose 10 to 50, the maxima left are 5, 50, 70. The second becomes 40,
        // the third comes out as 70 again, and the work ends there.
        if (maxEnd[i] == next) return;
        maxEnd[i] = next;
        running = next;
    }
}
}  // namespace

// Adds one row to a built index; store() must have written its start and end already. The order is
// by start, then row, the same as in ensureIndex().
void EntryColumns::indexInsert(Row r) {
    const auto less = [this](Row a, Row b) { return m_start[a] != m_start[b] ? m_start[a] < m_start[b] : a < b; };
    const auto it = std::lower_bound(m_byStart.begin(), m_byStart.end(), r, less);
    const size_t i = size_t(it - m_byStart.begin());
    m_byStart.insert(it, r);
    m_maxEnd.insert(m_maxEnd.begin() + qsizetype(i), 0);
    // Force the recompute at i itself: its slot is new.
    qint64 running = i == 0 ? std::numeric_limits<qint64>::min() : m_maxEnd[i - 1];
    m_maxEnd[i] = std::max(running, spanEnd(m_start[r], m_end[r]));
    refreshMaxEnd(m_maxEnd, m_byStart, m_start, m_end, i + 1);
}

// Takes a row out of a built index while its columns still hold the start it was filed under.
// Start and row together are unique, so the search lands on the row itself.
void EntryColumns::indexRemove(Row r) {
    const auto less = [this](Row a, Row b) { return m_start[a] != m_start[b] ? m_start[a] < m_start[b] : a < b; };
    const auto it = std::lower_bound(m_byStart.begin(), m_byStart.end(), r, less);
    if (it == m_byStart.end() || *it != r) {
        m_indexBuilt = false;  // cannot happen; rebuild rather than answer wrongly
        return;
    }
    const size_t i = size_t(it - m_byStart.begin());
    m_byStart.erase(it);
    m_maxEnd.erase(m_maxEnd.begin() + qsizetype(i));
    if (i < m_byStart.size()) {
        const qint64 running = i == 0 ? std::numeric_limits<qint64>::min() : m_maxEnd[i - 1];
        const Row at = m_byStart[i];
        // The row that moved into the gap may have had its maximum from the removed one, so it is
        // worked out afresh from the entry before it.
        m_maxEnd[i] = std::max(running, spanEnd(m_start[at], m_end[at]));
        refreshMaxEnd(m_maxEnd, m_byStart, m_start, m_end, i + 1);
    }
}

// Rows whose span shares an instant with from (included) to to (excluded), ordered by start, then
// row. The scan and the index give the same answer.
std::vector<EntryColumns::Row> EntryColumns::overlapping(qint64 from, qint64 to) const {
    std::vector<Row> out;
    if (to <= from) return out;
    if (firstQuestion()) {
        std::vector<std::pair<qint64, Row>> hits;
        forEachRow([&](Row r) {
            if (m_start[r] < to && spanEnd(m_start[r], m_end[r]) > from) hits.emplace_back(m_start[r], r);
        });
        std::sort(hits.begin(), hits.end());
        out.reserve(hits.size());
        for (const auto& h : hits) out.push_back(h.second);
        return out;
    }
    ensureIndex();
    // Before `first` every span ends at or before `from`; from `last` on every
    // span starts at or after `to`.
    const size_t first = size_t(std::upper_bound(m_maxEnd.begin(), m_maxEnd.end(), from) - m_maxEnd.begin());
    const size_t last = size_t(
        std::lower_bound(m_byStart.begin(), m_byStart.end(), to, [this](Row r, qint64 t) { return m_start[r] < t; }) -
        m_byStart.begin());
    for (size_t i = first; i < last; ++i) {
        const Row r = m_byStart[i];
        // The maximum may come from an earlier row, so each candidate's own end is tested. In that
        // example the span 30 to 40 is dropped and the spans from 10 and 60 remain.
        if (spanEnd(m_start[r], m_end[r]) > from) out.push_back(r);
    }
    return out;
}

// Uses the index if it is there but does not build it, and does not count as a question for
// firstQuestion().
std::optional<EntryColumns::Row> EntryColumns::earliest() const {
    if (m_live == 0) return std::nullopt;
    if (m_indexBuilt) return m_byStart.front();
    std::optional<Row> out;
    forEachRow([&](Row r) {
        if (!out || m_start[r] < m_start[*out]) out = r;
    });
    return out;
}

// An upper bound on the rows overlapping() has to look at, not the number of hits. It counts as a
// question itself, so asking it first makes the following question build the index.
size_t EntryColumns::overlapCandidates(qint64 from, qint64 to) const {
    if (to <= from) return 0;
    // Without the index the whole table would be scanned, tombstones included, so all rows count.
    if (firstQuestion()) return m_keys.size();
    ensureIndex();
    const auto first = std::upper_bound(m_maxEnd.begin(), m_maxEnd.end(), from) - m_maxEnd.begin();
    const auto last =
        std::lower_bound(m_byStart.begin(), m_byStart.end(), to, [this](Row r, qint64 t) { return m_start[r] < t; }) -
        m_byStart.begin();
    return last > first ? size_t(last - first) : 0;
}

// True once, for the first question asked while no index exists; the call itself uses that up.
// clear() resets it.
bool EntryColumns::firstQuestion() const {
    // A single question (the command line asks one) costs less as one pass
    // than as the index; the index is built for the second.
    if (m_indexBuilt || m_queried) return false;
    m_queried = true;
    return true;
}
