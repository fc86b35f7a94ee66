#pragma once

#include "calendaritem.h"

#include <QDate>
#include <QList>

#include <optional>

class CalendarLayoutCache;

// A place the keyboard can stand on in a timeline: one item's tile on one
// day, or an empty slot where a new item could go.
struct CalendarStop {
    static constexpr int Slot = -2;      // itemIndex of an empty slot
    static constexpr int LiveItem = -1;  // itemIndex of the live item

    QDate date;
    double startHour = 0.0;  // wall-clock hours on date, clipped to the visible hours
    double endHour = 0.0;
    int itemIndex = Slot;  // index into the stored items, LiveItem or Slot
    int slotMinute = -1;   // a slot's start in minutes from midnight, aligned to the slot length

    bool isSlot() const { return itemIndex == Slot; }
    bool isItem() const { return itemIndex != Slot; }
    friend bool operator==(const CalendarStop&, const CalendarStop&) = default;
};

// The keyboard's way through a timeline: every stop of the shown dates in
// reading order, day by day and then by start time; items that start
// together come in the order they stand side by side. With slots, every
// slot that no item touches is a stop too, so an empty time can be chosen.
//
// Tab and Shift+Tab go from item to item (nextItem), Up and Down from stop
// to stop (step); both end at the ends, where the focus leaves the timeline.
class CalendarKeyPath {
public:
    // slotMinutes 0: items only.
    CalendarKeyPath(const CalendarLayoutCache& cache, const QList<QDate>& dates, double startHour, double endHour,
                    int slotMinutes);

    const QList<CalendarStop>& stops() const { return m_stops; }
    bool isEmpty() const { return m_stops.isEmpty(); }
    bool hasItems() const;

    // The next item after from (or the first / last item without one), in
    // the given direction; none past the last.
    std::optional<CalendarStop> nextItem(const std::optional<CalendarStop>& from, bool forward) const;
    // The neighbouring stop, item or slot; none past the end.
    std::optional<CalendarStop> step(const CalendarStop& from, bool forward) const;
    // The first stop that ends after hour on date, else the last one before it.
    std::optional<CalendarStop> stopAt(QDate date, double hour) const;
    // The same place after the items changed: the stop of the item that
    // matches (by id when it has one, the live item for the live one), else
    // the stop at the old place's time.
    std::optional<CalendarStop> relocate(const CalendarStop& old, const std::optional<CalendarItem>& oldItem) const;

private:
    // Where from stands in the path: its index, or the index of the first
    // stop after it when it is not a stop (any more).
    int position(const CalendarStop& from, bool* exact) const;

    const CalendarLayoutCache& m_cache;
    QList<CalendarStop> m_stops;
};
