#include "calendarhit.h"
CalendarHit hitTestCalendar(const TimelineGeometry&, const CalendarLayoutCache&, QPointF p, double) { CalendarHit h; h.position = p; return h; }
