/*
 * Keeps the stored items with a per-day index and the layouts made from them, so a day is laid out
 * on first request and then reused. Replacing the items or changing the window drops all layouts;
 * adding an item drops just the days it covers, unless it is too long to index. The live item
 * stays out of the cached layouts, and tilesFor fits it into a copy on each call. Index lists and
 * placements name items by position, so m_items may only grow at its end or be replaced whole.
 */
#include "calendarlayoutcache.h"

#include "platform/localtime.h"

#include <algorithm>

namespace {
// Slack for column edges built from fractions such as 1/3, so rounding does not make neighbours
// count as overlapping.
constexpr double kOverlapEpsilon = 1e-9;

bool overlapsInTime(const TilePlacement& a, const TilePlacement& b, double minSpan) {
    const double aEnd = std::max(a.endHour, a.startHour + minSpan);
    const double bEnd = std::max(b.endHour, b.startHour + minSpan);
    return a.startHour < bEnd && b.startHour < aEnd;
}

bool overlapsAcross(double left, double width, const TilePlacement& t) {
    return left < t.left + t.width - kOverlapEpsilon && t.left < left + width - kOverlapEpsilon;
}
}  // namespace

void CalendarLayoutCache::setItems(const CalendarItems& items) {
    m_items = items;
    m_days.clear();
    m_byDay.clear();
    m_unindexed.clear();
    for (int i = 0; i < m_items.size(); ++i) indexItem(i);
}

void CalendarLayoutCache::addItem(const CalendarItem& item) {
    m_items.append(item);
    const int index = int(m_items.size()) - 1;
    indexItem(index);
    // An unindexed item is a candidate for every day, so any cached layout may lack it.
    if (m_unindexed.contains(index)) {
        m_days.clear();
        return;
    }
    const LocalTime& zone = LocalTime::system();
    const QDate first = zone.dateOf(item.start);
    const QDate last = std::max(first, zone.dateOf(item.end));
    for (QDate d = first; d <= last; d = d.addDays(1)) m_days.remove(d);
}

void CalendarLayoutCache::indexItem(int index) {
    constexpr qint64 kMaxIndexedDays = 62;
    const CalendarItem& item = m_items[index];
    const LocalTime& zone = LocalTime::system();
    const QDate first = zone.dateOf(item.start);
    const QDate last = std::max(first, zone.dateOf(item.end));
    // A span of up to 62 days gets one entry per date; the limit bounds how many entries a single
    // item can create.
    if (first.daysTo(last) > kMaxIndexedDays) {
        m_unindexed.append(index);
        return;
    }
    for (QDate d = first; d <= last; d = d.addDays(1)) m_byDay[d].append(index);
}

void CalendarLayoutCache::setLiveItem(const std::optional<CalendarItem>& item) { m_live = item; }

void CalendarLayoutCache::setWindow(double startHour, double endHour, double minSpanHours) {
    if (startHour == m_startHour && endHour == m_endHour && minSpanHours == m_minSpan) return;
    m_startHour = startHour;
    m_endHour = endHour;
    m_minSpan = minSpanHours;
    m_days.clear();
}

const CalendarItem& CalendarLayoutCache::item(const TilePlacement& p) const {
    // An index outside the list stands for the live item, which must be set in that case.
    if (p.itemIndex < 0 || p.itemIndex >= m_items.size()) return *m_live;
    return m_items[p.itemIndex];
}

const QList<TilePlacement>& CalendarLayoutCache::storedTiles(QDate day) const {
    auto it = m_days.constFind(day);
    if (it != m_days.constEnd()) return *it;
    ++m_layoutPasses;
    // Candidates may include items that do not show on the day; layoutDayTiles drops those. The
    // returned reference points into m_days and holds only until that hash changes.
    QList<int> candidates = m_byDay.value(day) + m_unindexed;
    return *m_days.insert(day, layoutDayTiles(m_items, candidates, day, m_startHour, m_endHour, m_minSpan));
}

QList<TilePlacement> CalendarLayoutCache::tilesFor(QDate day) const {
    QList<TilePlacement> tiles = storedTiles(day);
    if (!m_live) return tiles;
    TilePlacement live;
    live.itemIndex = -1;
    if (!clipToDay(*m_live, day, m_startHour, m_endHour, &live)) return tiles;

    // Place the live tile over the cached layout: in a column no overlapping
    // tile uses, or else beside the clusters it meets, which are narrowed.
    int columns = 0;
    QList<int> clusters;
    for (const TilePlacement& t : std::as_const(tiles)) {
        if (overlapsInTime(t, live, m_minSpan)) {
            columns = std::max(columns, t.columns);
            if (!clusters.contains(t.cluster)) clusters.append(t.cluster);
        }
    }
    live.cluster = -1;
    if (columns == 0) {
        tiles.append(live);
        return tiles;
    }
    // Tries the columns of the most divided cluster met. If the live item overlaps just the left
    // of two half-width tiles, c = 1 is free and it takes the right half.
    for (int c = 0; c < columns; ++c) {
        const double left = double(c) / columns;
        const double width = 1.0 / columns;
        const bool free = std::none_of(tiles.cbegin(), tiles.cend(), [&](const TilePlacement& t) {
            return overlapsInTime(t, live, m_minSpan) && overlapsAcross(left, width, t);
        });
        if (free) {
            live.column = c;
            live.columns = columns;
            live.left = left;
            live.width = width;
            tiles.append(live);
            return tiles;
        }
    }
    // With two columns squeeze is 2/3: tiles at 0 and 1/2 move to 0 and 1/3, and the live tile
    // gets the last third. Whole clusters shrink, even tiles the live item does not meet, so their
    // columns stay aligned. Only left and width change; column and columns keep their cached
    // values.
    const double squeeze = double(columns) / (columns + 1);
    for (TilePlacement& t : tiles) {
        if (clusters.contains(t.cluster)) {
            t.left *= squeeze;
            t.width *= squeeze;
        }
    }
    live.column = columns;
    live.columns = columns + 1;
    live.left = squeeze;
    live.width = 1.0 - squeeze;
    tiles.append(live);
    return tiles;
}
