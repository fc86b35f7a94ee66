#pragma once

#include "aggregation.h"

#include <QDateTime>
#include <QList>
#include <QString>

// Ranked totals of one span of days, as the workload summary shows them.
struct TotalsResult {
    QDateTime spanStart;     // local midnight of the first day
    QDateTime endExclusive;  // local midnight after the last day
    QList<Segment> items;    // largest first, possibly ending with "Other"
    double totalMinutes = 0;

    bool isEmpty() const { return !(totalMinutes > 0 && !items.isEmpty()); }
};

// Totals per SegmentKey over [rangeStart, rangeEnd); topN < 1 keeps every row.
TotalsResult buildWindowTotals(const EntryScan& entries, VizDetailLevel level, bool includeNotClassified,
                               const Lookups& lookups, const QDateTime& rangeStart, const QDateTime& rangeEnd,
                               int topN);

// The first n segments plus a grey "Other" holding the rest, when the rest is
// more than nothing.
QList<Segment> collapseToTopN(const QList<Segment>& segments, int n);

// Minutes as hours with one decimal: 90 gives "1.5".
QString fmtHours(double minutes);
