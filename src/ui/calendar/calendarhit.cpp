/*
 * Finds what lies under a viewport point: the column comes first, then the header band, the ruler,
 * the column's tiles, and last the bare slot.
 */
#include "calendarhit.h"

#include "calendarlayoutcache.h"
#include "timelinegeometry.h"

#include <algorithm>

CalendarHit hitTestCalendar(const TimelineGeometry& g, const CalendarLayoutCache& cache, QPointF pos,
                            double minTileHeight) {
    CalendarHit hit;
    hit.position = pos;
    const int column = g.columnAt(pos.x());
    // Tested before the tiles, so the header wins over body content scrolled up behind it.
    if (pos.y() < g.headerHeight) {
        if (column >= 0) {
            hit.kind = CalendarHitKind::Header;
            hit.date = g.dates[column];
        }
        return hit;
    }
    if (column < 0) {
        if (pos.x() >= 0 && pos.x() < g.rulerWidth) hit.kind = CalendarHitKind::Ruler;
        return hit;
    }

    hit.date = g.dates[column];
    const double hour = g.hourForY(g.bodyYForViewportY(pos.y()));
    const QList<TilePlacement> tiles = cache.tilesFor(hit.date);
    // Paint order puts the live tile last, so walk backwards: topmost first.
    for (auto it = tiles.crbegin(); it != tiles.crend(); ++it) {
        if (!g.tileRect(column, *it, minTileHeight).contains(pos)) continue;
        // A negative itemIndex marks the live tile; the size before the append is the index it is
        // about to get.
        if (it->itemIndex < 0) hit.liveIndex = int(hit.items.size());
        hit.items.append(cache.item(*it));
    }
    const bool inHours = hour >= g.startHour && hour < g.endHour;
    if (!hit.items.isEmpty()) {
        hit.kind = CalendarHitKind::Item;
        // An hour outside the window is pulled in to give a valid slot: in an 8 to 18 window, 18.2
        // becomes 17.999999. The inner max keeps the upper limit from falling below the lower one,
        // which std::clamp forbids.
        const double within = std::clamp(hour, g.startHour, std::max(g.startHour, g.endHour - 1e-6));
        hit.dateTime = g.slotStartAt(hit.date, within);
    } else if (inHours) {
        hit.kind = CalendarHitKind::Slot;
        hit.dateTime = g.slotStartAt(hit.date, hour);
    }
    return hit;
}
