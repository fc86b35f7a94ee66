/*
 * Turns calendar items into side-by-side tiles for one day. Each candidate is cut to the visible
 * hours by clipToDay, the remaining ones are sorted by start, and one sweep hands out columns and
 * groups overlapping tiles into clusters. A cluster's column count is known only once it ends, so
 * left and width are filled in afterwards.
 */
#include "calendarlayout.h"

#include "timelinegeometry.h"

#include <algorithm>
#include <numeric>

bool clipToDay(const CalendarItem& item, QDate day, double startHour, double endHour, TilePlacement* out) {
    if (!day.isValid()) return false;
    const double s = TimelineGeometry::wallClockHour(item.start, day);
    // A backwards end (possible across a fall-back hour) draws as a
    // zero-length tile at the start rather than vanishing.
    double e = TimelineGeometry::wallClockHour(item.end, day);
    e = std::max(e, s);
    const double lo = std::max(startHour, 0.0);
    const double hi = std::min(endHour, 24.0);
    // An item that ends exactly at lo is out, but a zero-length one starting there is kept.
    const bool visible = s < hi && (e > lo || (e == s && s >= lo));
    if (!visible) return false;
    out->startHour = std::max(s, lo);
    out->endHour = std::min(e, hi);
    out->continuesBefore = s < lo;
    out->continuesAfter = e > hi;
    return true;
}

QList<TilePlacement> layoutDayTiles(const CalendarItems& items, QDate day, double startHour, double endHour,
                                    double minSpanHours) {
    QList<int> all(items.size());
    std::iota(all.begin(), all.end(), 0);
    return layoutDayTiles(items, all, day, startHour, endHour, minSpanHours);
}

QList<TilePlacement> layoutDayTiles(const CalendarItems& items, const QList<int>& candidates, QDate day,
                                    double startHour, double endHour, double minSpanHours) {
    QList<TilePlacement> tiles;
    for (int i : candidates) {
        TilePlacement p;
        p.itemIndex = i;
        if (clipToDay(items[i], day, startHour, endHour, &p)) tiles.append(p);
    }
    // The sweep relies on ascending starts; the index as last tie-break makes the result
    // independent of the candidates' order.
    std::sort(tiles.begin(), tiles.end(), [](const TilePlacement& a, const TilePlacement& b) {
        if (a.startHour != b.startHour) return a.startHour < b.startHour;
        if (a.endHour != b.endHour) return a.endHour > b.endHour;
        return a.itemIndex < b.itemIndex;
    });
    auto effectiveEnd = [minSpanHours](const TilePlacement& t) {
        return std::max(t.endHour, t.startHour + minSpanHours);
    };

    // Sweep clusters of transitively overlapping tiles; within one, each tile
    // takes the first column whose last tile has ended.
    int clusterStart = 0;
    int clusterId = 0;
    double clusterEnd = -1.0;
    QList<double> columnEnds;
    auto closeCluster = [&](int endIndex) {
        const int columns = std::max<int>(1, int(columnEnds.size()));
        for (int k = clusterStart; k < endIndex; ++k) {
            tiles[k].columns = columns;
            tiles[k].cluster = clusterId;
            tiles[k].left = double(tiles[k].column) / columns;
            tiles[k].width = 1.0 / columns;
        }
    };
    for (int i = 0; i < tiles.size(); ++i) {
        TilePlacement& t = tiles[i];
        if (i > clusterStart && t.startHour >= clusterEnd) {
            closeCluster(i);
            ++clusterId;
            clusterStart = i;
            columnEnds.clear();
        }
        // Tiles of 9 to 11, 9 to 10 and 10 to 12 take columns 0, 1 and 1: the second column ends
        // at 10, so the third tile can reuse it.
        int column = 0;
        while (column < columnEnds.size() && columnEnds[column] > t.startHour) ++column;
        if (column == columnEnds.size()) columnEnds.append(0.0);
        columnEnds[column] = effectiveEnd(t);
        t.column = column;
        clusterEnd = (i == clusterStart) ? effectiveEnd(t) : std::max(clusterEnd, effectiveEnd(t));
    }
    // The loop closes a cluster only when a later tile starts a new one, so the last is still open
    // here.
    closeCluster(int(tiles.size()));
    return tiles;
}
