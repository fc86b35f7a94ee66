#pragma once

#include "calendaritem.h"

#include <QObject>

#include <optional>

// The items a CalendarView draws. The stored items change rarely (setItems,
// addItem); the live item (a running recording) moves often, and setLiveItem
// lets the view re-place only that one tile instead of laying out the day.
// Keep the live item out of setItems, or it is drawn twice.
class CalendarDataSource : public QObject {
    Q_OBJECT
public:
    explicit CalendarDataSource(QObject* parent = nullptr);

    const CalendarItems& items() const { return m_items; }
    void setItems(CalendarItems items);      // replaces all stored items
    void addItem(const CalendarItem& item);  // appends one stored item

    const std::optional<CalendarItem>& liveItem() const { return m_live; }
    void setLiveItem(const CalendarItem& item);  // sets or moves the live item
    void clearLiveItem();

signals:
    void itemsReset();          // stored items replaced
    void itemAdded(int index);  // one stored item appended at index
    void liveItemChanged();     // live item set, moved or cleared

private:
    CalendarItems m_items;
    std::optional<CalendarItem> m_live;
};
