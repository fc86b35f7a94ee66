#include "calendarlayout.h"
QList<TilePlacement> layoutDayTiles(const CalendarItems&, QDate, double, double, double) { return {}; }
bool clipToDay(const CalendarItem&, QDate, double, double, TilePlacement*) { return false; }
