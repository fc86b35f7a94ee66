/*
 * Converts between wall-clock hours, slots, columns and pixels, working each answer out from the
 * struct's current fields, so a changed field counts from the next call. Vertical positions rest
 * on pixelsPerHour(): yForHour() gives body coordinates, hourForY() is its inverse, and
 * viewportYForHour() adds the header and takes off the scroll. An hour becomes a real date-time
 * through slotStartAt(), which rounds down to a slot and leaves clock changes to
 * wallClockDateTime().
 */
#include "timelinegeometry.h"

#include "calendarlayout.h"
#include "platform/localtime.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kEpsilon = 1e-9;
constexpr int kMinutesPerDay = 24 * 60;
}  // namespace

// The slot height is scaled to an hour: 60 px slots of 30 minutes give 120 px. The lower bound of
// 1 prevents a division by zero.
double TimelineGeometry::pixelsPerHour() const { return slotHeight * 60.0 / std::max(1, slotMinutes); }

double TimelineGeometry::bodyHeight() const { return (endHour - startHour) * pixelsPerHour() + 2 * bodyPadding; }

double TimelineGeometry::yForHour(double hour) const { return bodyPadding + (hour - startHour) * pixelsPerHour(); }

double TimelineGeometry::hourForY(double y) const { return startHour + (y - bodyPadding) / pixelsPerHour(); }

double TimelineGeometry::viewportYForHour(double hour) const { return headerHeight + yForHour(hour) - scrollY; }

double TimelineGeometry::columnWidth() const {
    if (dates.isEmpty()) return 0.0;
    return std::max(0.0, viewportWidth - rulerWidth) / dates.size();
}

double TimelineGeometry::columnLeft(int column) const { return rulerWidth + column * columnWidth(); }

int TimelineGeometry::columnAt(double x) const {
    const double w = columnWidth();
    if (w <= 0.0 || x < rulerWidth || x >= viewportWidth) return -1;
    // The clamp keeps a quotient that rounds up to the column count inside the last column.
    return std::clamp(int((x - rulerWidth) / w), 0, int(dates.size()) - 1);
}

QRectF TimelineGeometry::tileRect(int column, const TilePlacement& tile, double minHeight) const {
    const double w = columnWidth();
    const double x = columnLeft(column) + tile.left * w;
    const double top = viewportYForHour(tile.startHour);
    const double height = std::max(viewportYForHour(tile.endHour) - top, minHeight);
    return QRectF(x, top, tile.width * w, height);
}

QDateTime TimelineGeometry::slotStartAt(QDate date, double hour) const {
    const int slot = std::max(1, slotMinutes);
    // The epsilon keeps a product that lands just below a whole minute from losing that minute.
    int minute = int(std::floor(hour * 60.0 + kEpsilon));
    minute = std::clamp(minute, 0, kMinutesPerDay - 1);
    // Integer division drops the remainder: 14.6 hours is minute 876, and with 30-minute slots 876
    // / 30 * 30 = 870, or 14:30.
    return wallClockDateTime(date, minute / slot * slot);
}

QList<double> TimelineGeometry::slotLineHours() const {
    const int slot = std::max(1, slotMinutes);
    QList<double> hours;
    int minute = int(std::ceil(startHour * 60.0 - kEpsilon));
    minute = (minute + slot - 1) / slot * slot;
    for (; minute <= endHour * 60.0 + kEpsilon; minute += slot) hours.append(minute / 60.0);
    return hours;
}

QDateTime TimelineGeometry::wallClockDateTime(QDate date, int minuteOfDay) {
    minuteOfDay = std::clamp(minuteOfDay, 0, kMinutesPerDay - 1);
    const QTime wanted(minuteOfDay / 60, minuteOfDay % 60);
    QDateTime t(date, wanted);
    if (!t.isValid() || t.date() != date || t.time() != wanted) {
        // Skipped by a spring-forward: the first wall-clock minute after the
        // gap is where the clock resumes.
        for (int m = minuteOfDay + 1; m < kMinutesPerDay; ++m) {
            const QTime later(m / 60, m % 60);
            const QDateTime candidate(date, later);
            if (candidate.isValid() && candidate.date() == date && candidate.time() == later) return candidate;
        }
        return date.addDays(1).startOfDay();
    }
    // A fall-back repeats an hour; take the first time the clock shows it.
    for (int back : {3600, 1800, 7200}) {
        // addSecs() moves in elapsed time, so the same date and clock time come back only if the
        // clock was set back by this amount in between.
        const QDateTime earlier = t.addSecs(-back);
        if (earlier.date() == date && earlier.time() == wanted) return earlier;
    }
    return t;
}

double TimelineGeometry::wallClockHour(Instant t, QDate day) {
    const LocalTime& zone = LocalTime::system();
    // With day as the 1st, 01:30 on the 2nd gives 24 + 1.5 = 25.5.
    return day.daysTo(zone.dateOf(t)) * 24.0 + zone.msOfDay(t.ms) / 3600000.0;
}
