#include "calendarlayoutcache.h"
void CalendarLayoutCache::setItems(const CalendarItems& items) { m_items = items; m_days.clear(); }
void CalendarLayoutCache::addItem(const CalendarItem& item) { m_items.append(item); m_days.clear(); }
void CalendarLayoutCache::setLiveItem(const std::optional<CalendarItem>& item) { m_live = item; }
void CalendarLayoutCache::setWindow(double s, double e, double m) { m_startHour = s; m_endHour = e; m_minSpan = m; m_days.clear(); }
const CalendarItem& CalendarLayoutCache::item(const TilePlacement& p) const { return p.itemIndex < 0 ? *m_live : m_items[p.itemIndex]; }
QList<TilePlacement> CalendarLayoutCache::tilesFor(QDate day) const { return storedTiles(day); }
const QList<TilePlacement>& CalendarLayoutCache::storedTiles(QDate day) const { return m_days[day]; }
