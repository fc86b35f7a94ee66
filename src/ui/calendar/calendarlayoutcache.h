#pragma once

#include "calendaritem.h"
#include "calendarlayout.h"

#include <QDate>
#include <QHash>

#include <optional>

// Laid-out tiles per day, kept until the items or the visible hours change.
// The live item is placed over the cached layout each time it is asked for
// (in a free column, or squeezing the tiles it overlaps), so a growing live
// item never re-lays-out the day.
class CalendarLayoutCache {
public:
    void setItems(const CalendarItems& items);                  // drops every day
    void addItem(const CalendarItem& item);                     // drops the days it touches
    void setLiveItem(const std::optional<CalendarItem>& item);  // drops nothing
    void setWindow(double startHour, double endHour, double minSpanHours = 0.0);

    const CalendarItems& items() const { return m_items; }
    const std::optional<CalendarItem>& liveItem() const { return m_live; }
    // The item a placement refers to (the live item for index -1).
    const CalendarItem& item(const TilePlacement& p) const;

    // The day's tiles in paint order, the live tile last.
    QList<TilePlacement> tilesFor(QDate day) const;

    // Test hook: how many times a day has been laid out.
    int layoutPasses() const { return m_layoutPasses; }

private:
    const QList<TilePlacement>& storedTiles(QDate day) const;
    void indexItem(int index);

    // Which items may touch a day, so laying out a day does not scan them all.
    QHash<QDate, QList<int>> m_byDay;
    QList<int> m_unindexed;  // items too long (or odd) to index by day

    CalendarItems m_items;
    std::optional<CalendarItem> m_live;
    double m_startHour = 0.0;
    double m_endHour = 24.0;
    double m_minSpan = 0.0;
    mutable QHash<QDate, QList<TilePlacement>> m_days;
    mutable int m_layoutPasses = 0;
};
