#pragma once

#include "lookups.h"
#include "segmentminutes.h"
#include "vizdates.h"
#include "viztypes.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <optional>
#include <utility>
#include <vector>

// The aggregation engine: pure functions that cut time entries at local
// midnights, clip them to a range, group them by SegmentKey and turn the
// groups into labelled, coloured stacks. Nothing here reads a store.

// Minutes per local day, oldest first.
using DayMinutes = std::vector<std::pair<QDateTime, double>>;

// Whole seconds (truncated) of each piece between local midnights, in minutes.
DayMinutes splitIntoDayMinutes(const QDateTime& from, const QDateTime& to);

// An entry that passed selection and clipping: its span inside the range and
// its key for the level.
struct ClippedEntry {
    Instant start;
    Instant end;
    SegmentKey key;
};

// The selection and clipping of selectEntry, set up once for a pass over many
// entries.
class EntryFilter {
public:
    EntryFilter(VizDetailLevel level, bool includeNotClassified, const Lookups& lookups, const QDateTime& rangeStart,
                const QDateTime& rangeEnd)
        : m_level(level),
          m_includeNotClassified(includeNotClassified),
          m_lookups(lookups),
          m_from(Instant(rangeStart).ms),
          m_to(Instant(rangeEnd).ms) {}
    std::optional<ClippedEntry> select(const AppointmentModel& entry) const;

private:
    bool isNotClassified(const AppointmentModel& entry) const;
    VizDetailLevel m_level;
    bool m_includeNotClassified;
    const Lookups& m_lookups;
    qint64 m_from;
    qint64 m_to;
    mutable QHash<std::pair<QString, QString>, bool> m_notClassified;
};

// Keeps the entry when it overlaps [rangeStart, rangeEnd), its clipped span is
// not empty and, unless includeNotClassified, its activity does not read as
// "Not Classified" (any letter case, surrounding spaces, or missing).
std::optional<ClippedEntry> selectEntry(const AppointmentModel& entry, VizDetailLevel level, bool includeNotClassified,
                                        const Lookups& lookups, const QDateTime& rangeStart, const QDateTime& rangeEnd);

SegmentKey segmentKeyFor(const AppointmentModel& entry, VizDetailLevel level);

// One stack per calendar day from rangeStart (a local midnight) up to
// rangeEnd (exclusive), oldest first.
QList<DayStack> buildDailyStacks(const EntryList& entries, VizDetailLevel level, bool includeNotClassified,
                                 const Lookups& lookups, const QDateTime& rangeStart, const QDateTime& rangeEnd);

// One stack per week (from Monday) or month touching [rangeStart, rangeEnd),
// oldest first.
QList<PeriodStack> buildPeriodStacks(const EntryList& entries, VizDetailLevel level, bool includeNotClassified,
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
