#include "timelinegeometry.h"
double TimelineGeometry::pixelsPerHour() const { return slotHeight * 60.0 / slotMinutes; }
double TimelineGeometry::bodyHeight() const { return (endHour - startHour) * pixelsPerHour() + 2 * bodyPadding; }
double TimelineGeometry::yForHour(double h) const { return bodyPadding + (h - startHour) * pixelsPerHour(); }
double TimelineGeometry::hourForY(double y) const { return startHour + (y - bodyPadding) / pixelsPerHour(); }
double TimelineGeometry::viewportYForHour(double h) const { return headerHeight + yForHour(h) - scrollY; }
double TimelineGeometry::columnWidth() const { return 0; }
double TimelineGeometry::columnLeft(int) const { return rulerWidth; }
int TimelineGeometry::columnAt(double) const { return -1; }
QDateTime TimelineGeometry::slotStartAt(QDate, double) const { return {}; }
QList<double> TimelineGeometry::slotLineHours() const { return {}; }
QDateTime TimelineGeometry::wallClockDateTime(QDate d, int m) { return QDateTime(d, QTime(0, 0).addSecs(m * 60)); }
double TimelineGeometry::wallClockHour(const QDateTime&, QDate) { return 0; }
