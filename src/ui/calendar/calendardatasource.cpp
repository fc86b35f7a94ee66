/*
 * Keeps the stored items apart from the optional live item and signals after each change which of
 * the two a view must place again.
 */
#include "calendardatasource.h"

CalendarDataSource::CalendarDataSource(QObject* parent) : QObject(parent) {}

void CalendarDataSource::setItems(CalendarItems items) {
    m_items = std::move(items);
    emit itemsReset();
}

void CalendarDataSource::addItem(const CalendarItem& item) {
    m_items.append(item);
    emit itemAdded(int(m_items.size()) - 1);
}

void CalendarDataSource::setLiveItem(const CalendarItem& item) {
    m_live = item;
    emit liveItemChanged();
}

void CalendarDataSource::clearLiveItem() {
    // Clearing twice emits nothing the second time.
    if (!m_live) return;
    m_live.reset();
    emit liveItemChanged();
}

#include "moc_calendardatasource.cpp"
