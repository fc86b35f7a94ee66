#include "calendartile.h"
#include <QPainter>
void paintDefaultCalendarTile(QPainter&, const QRectF&, const CalendarItem&, const CalendarTileInfo&) {}
double relativeLuminance(const QColor&) { return 0; }
QColor bestTextColor(const QColor&) { return Qt::black; }
