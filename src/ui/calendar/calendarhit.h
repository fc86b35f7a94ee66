#pragma once

#include "calendaritem.h"

#include <QDate>
#include <QDateTime>
#include <QPointF>

class CalendarLayoutCache;
struct TimelineGeometry;

enum class CalendarHitKind { Nothing, Header, Ruler, Item, Slot };

// What a press at a point lands on. For Item and Slot, dateTime is the start
// of the slot under the pointer and date its column's date; for Header, date
// is the column's date and dateTime is invalid.
struct CalendarHit {
    CalendarHitKind kind = CalendarHitKind::Nothing;
    QDate date;
    QDateTime dateTime;
    CalendarItems items;  // the items under the pointer, topmost first
    int liveIndex = -1;   // index in items of the live item, or -1
    QPointF position;

    bool isItem() const { return kind == CalendarHitKind::Item && !items.isEmpty(); }
    bool liveItemHit() const { return liveIndex >= 0; }
};

// Hit-tests a viewport point against the timeline laid out by geometry and the
// tiles in cache (the same for the day and the week view).
CalendarHit hitTestCalendar(const TimelineGeometry& geometry, const CalendarLayoutCache& cache, QPointF viewportPos,
                            double minTileHeight = 0.0);
