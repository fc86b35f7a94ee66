#pragma once

#include "platform/instant.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QRectF>

struct TilePlacement;

// Where things are on a timeline: one column per date right of the time
// ruler, a fixed header on top, and below it a body of wall-clock hours that
// scrolls vertically. Viewport coordinates have the widget's top-left at 0;
// body coordinates measure from the top of the (unscrolled) body.
//
// Positions follow the wall clock: 14:30 is drawn at 14.5 hours on every day,
// also on daylight-saving days, where the skipped hour is an empty band and
// the repeated hour is drawn once.
struct TimelineGeometry {
    QList<QDate> dates;
    double startHour = 0.0;
    double endHour = 24.0;
    int slotMinutes = 60;
    double slotHeight = 60.0;
    double rulerWidth = 90.0;
    double headerHeight = 80.0;
    double bodyPadding = 10.0;  // room above the first and below the last line
    double viewportWidth = 0.0;
    double scrollY = 0.0;

    double pixelsPerHour() const;
    double bodyHeight() const;           // full scrollable height, padding included
    double yForHour(double hour) const;  // body coordinates
    double hourForY(double y) const;     // body coordinates, not clamped
    double viewportYForHour(double hour) const;
    double bodyYForViewportY(double y) const { return y - headerHeight + scrollY; }

    double columnWidth() const;
    double columnLeft(int column) const;  // viewport x
    int columnAt(double x) const;         // -1 outside the columns
    // A tile's cell in viewport coordinates, at least minHeight tall.
    QRectF tileRect(int column, const TilePlacement& tile, double minHeight = 0.0) const;

    // The start of the slot containing the given wall-clock hour on date.
    // Slots are aligned to multiples of slotMinutes from midnight.
    QDateTime slotStartAt(QDate date, double hour) const;
    // The ruler's lines: every slot boundary within the visible hours.
    QList<double> slotLineHours() const;

    // The local date-time at a wall-clock minute of date. A minute that the
    // clock skips (spring forward) gives the first moment after the gap; a
    // minute that happens twice (fall back) gives its first occurrence.
    static QDateTime wallClockDateTime(QDate date, int minuteOfDay);
    // Wall-clock hours of t counted from the midnight of day: negative for
    // earlier days, 24 or more for later days.
    static double wallClockHour(Instant t, QDate day);
};
