#pragma once

#include "lookups.h"
#include "model/entryscan.h"
#include "segmentminutes.h"
#include "vizdates.h"
#include "viztypes.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

// The aggregation engine: pure functions that cut time entries at local
// midnights, clip them to a range, group them by SegmentKey and turn the
// groups into labelled, coloured stacks. The entries come as a scan (a
// store's columns read in place, or records); nothing here opens a store.

// Minutes per local day, oldest first.
using DayMinutes = std::vector<std::pair<QDateTime, double>>;

// Whole seconds (truncated) of each piece between local midnights, in minutes.
DayMinutes splitIntoDayMinutes(const QDateTime& from, const QDateTime& to);

// The segments of one computation over a scan: each distinct (task, sub-task,
// activity) of the entries is resolved once to a segment number (an index
// into per-segment arrays) and to whether selection leaves it out: unless
// includeNotClassified, an entry whose activity reads as "Not Classified"
// (any letter case, surrounding spaces, or missing) is left out.
class SegmentNumbers {
public:
    SegmentNumbers(const EntryScan& scan, VizDetailLevel level, bool includeNotClassified, const Lookups& lookups)
        : m_scan(scan),
          m_level(level),
          m_includeNotClassified(includeNotClassified),
          m_lookups(lookups),
          m_byCombo(scan.comboCount(), Unknown) {}
    // The entry's segment number, or -1 when it is left out as "Not Classified".
    int of(const EntryRow& e) {
        if (e.combo == EntryScan::NoId) return ofIds(e);
        int& known = m_byCombo[e.combo];  // an array index: a pass over every entry asks once per entry
        if (known == Unknown) known = ofIds(e);
        return known;
    }
    int count() const { return int(m_keys.size()); }
    const SegmentKey& key(int n) const { return m_keys[size_t(n)]; }

private:
    static constexpr int Unknown = -2;
    int ofIds(const EntryRow& e);
    struct Ids {
        quint32 task, sub, activity;
        bool operator==(const Ids&) const = default;
    };
    struct IdsHash {
        size_t operator()(const Ids& k) const {
            return size_t((quint64(k.task) << 32 | k.sub) * 0x9E3779B97F4A7C15ull) ^ k.activity;
        }
    };
    const EntryScan& m_scan;
    VizDetailLevel m_level;
    bool m_includeNotClassified;
    const Lookups& m_lookups;
    std::unordered_map<Ids, int, IdsHash> m_byIds;  // per entry's ids: number or -1
    std::unordered_map<Ids, int, IdsHash> m_byKey;  // per key at the level: number
    std::vector<SegmentKey> m_keys;
    std::vector<int> m_byCombo;  // per combo of the scan's columns: number, -1, or Unknown
};

// Calls f(segment, start, end) for the part inside [from, to) of each entry
// that overlaps it and is selected, in key order.
template <class F>
void forEachSelected(const EntryScan& entries, SegmentNumbers& numbers, qint64 from, qint64 to, F&& f) {
    entries.forEachOverlapping(from, to, [&](const EntryRow& e) {
        const qint64 s = std::max(e.startMs, from);
        const qint64 end = std::min(e.endMs, to);
        if (!(end > s)) return;
        const int segment = numbers.of(e);
        if (segment >= 0) f(segment, s, end);
    });
}

// Sums per segment number, in the order the numbers were first met: minutes,
// or whole seconds where a pass adds many pieces (an integer sum costs less
// than a division and a rounding per piece).
template <class T>
class NumberedSums {
public:
    void add(int segment, T amount) {
        const size_t n = size_t(segment);
        if (n >= m_sums.size()) {
            m_sums.resize(n + 1, T());
            m_met.resize(n + 1, false);
        }
        if (!m_met[n]) {
            m_met[n] = true;
            m_order.push_back(segment);
        }
        m_sums[n] += amount;
    }
    // The sums by segment key, each turned into minutes.
    template <class ToMinutes>
    SegmentMinutes toMap(const SegmentNumbers& numbers, ToMinutes toMinutes) const {
        SegmentMinutes out;
        for (const int segment : m_order) out.add(numbers.key(segment), toMinutes(m_sums[size_t(segment)]));
        return out;
    }
    SegmentMinutes toMap(const SegmentNumbers& numbers) const {
        return toMap(numbers, [](T sum) { return double(sum); });
    }

private:
    std::vector<T> m_sums;     // by segment number
    std::vector<char> m_met;   // by segment number: whether it was added to
    std::vector<int> m_order;  // segment numbers as first met
};
using NumberedMinutes = NumberedSums<double>;

// One stack per calendar day from rangeStart (a local midnight) up to
// rangeEnd (exclusive), oldest first.
QList<DayStack> buildDailyStacks(const EntryScan& entries, VizDetailLevel level, bool includeNotClassified,
                                 const Lookups& lookups, const QDateTime& rangeStart, const QDateTime& rangeEnd);

// One stack per week (from Monday) or month touching [rangeStart, rangeEnd),
// oldest first.
QList<PeriodStack> buildPeriodStacks(const EntryScan& entries, VizDetailLevel level, bool includeNotClassified,
                                     const Lookups& lookups, VizPeriod period, const QDateTime& rangeStart,
                                     const QDateTime& rangeEnd);

// Labelled, coloured segments of one map, zero and negative minutes dropped,
// largest first (ties keep their first-met order).
QList<Segment> segmentsFromMap(VizDetailLevel level, const Lookups& lookups, const SegmentMinutes& map);

// A stable shade of base for the seed text: same seed, same colour, always.
quint32 variantColor(quint32 base, const QString& seed);

// The 14 labels with the most minutes over all stacks, each in the colour of
// its first segment.
QList<LegendItem> legendFrom(const QList<DayStack>& stacks);
QList<LegendItem> legendFrom(const QList<PeriodStack>& stacks);

// Grey of unknown tasks and of the "Other" row.
inline constexpr quint32 UnknownTaskColor = 0xFF9E9E9E;
