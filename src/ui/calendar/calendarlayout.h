#pragma once

#include "calendaritem.h"

#include <QDate>
#include <QList>

// Where one item sits within one day's column: its wall-clock hours clipped to
// the visible window, and its horizontal share when it overlaps others.
struct TilePlacement {
    int itemIndex = -1;  // index into the stored items; -1 for the live item
    double startHour = 0.0;
    double endHour = 0.0;
    int column = 0;
    int columns = 1;
    int cluster = 0;               // tiles that overlap, directly or through others, share one
    double left = 0.0;             // fraction of the day column's width
    double width = 1.0;            // fraction of the day column's width
    bool continuesBefore = false;  // cut at the top (earlier day or hour)
    bool continuesAfter = false;   // cut at the bottom

    friend bool operator==(const TilePlacement&, const TilePlacement&) = default;
};

// Lays out the items touching `day` within [startHour, endHour): overlapping
// items share the width side by side in columns (first free column, in order
// of start, longer first), each cluster of overlapping items using as many
// columns as it needs. Items shorter than minSpanHours count as that long
// for overlap, so tiny tiles drawn at a minimum height do not collide.
QList<TilePlacement> layoutDayTiles(const CalendarItems& items, QDate day, double startHour, double endHour,
                                    double minSpanHours = 0.0);
// The same for only the items at `candidates` (indexes into items).
QList<TilePlacement> layoutDayTiles(const CalendarItems& items, const QList<int>& candidates, QDate day,
                                    double startHour, double endHour, double minSpanHours = 0.0);

// The item's wall-clock span on day clipped to [startHour, endHour), or
// false when nothing of it is visible there.
bool clipToDay(const CalendarItem& item, QDate day, double startHour, double endHour, TilePlacement* out);
