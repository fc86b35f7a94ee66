#pragma once

#include "calendaritem.h"

#include <QColor>
#include <QRectF>

#include <functional>

class QPainter;

struct CalendarTileInfo {
    bool live = false;             // the running recording's tile
    bool continuesBefore = false;  // cut at the top
    bool continuesAfter = false;   // cut at the bottom
    bool hovered = false;
    QRectF visibleRect;  // the part of the cell on screen (scrolled-off part excluded)
};

// Paints one item into rect, the tile's whole cell (leave your own margin).
// The painter is clipped to rect and antialiased.
using CalendarTileBuilder = std::function<void(QPainter&, const QRectF&, const CalendarItem&, const CalendarTileInfo&)>;

// A rounded box in the item's colour with the subject on one line, elided.
void paintDefaultCalendarTile(QPainter& painter, const QRectF& rect, const CalendarItem& item,
                              const CalendarTileInfo& info);

// WCAG 2.0 relative luminance of an sRGB colour, 0..1.
double relativeLuminance(const QColor& color);
// Black on colours whose relative luminance is above 0.55, else white.
QColor bestTextColor(const QColor& color);
