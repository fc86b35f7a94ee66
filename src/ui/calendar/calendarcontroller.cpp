#include "calendarcontroller.h"
#include "platform/clock.h"
CalendarController::CalendarController(const Clock& clock, QObject* parent) : QObject(parent), m_clock(&clock) {}
void CalendarController::setDisplayDate(const QDateTime& dateTime) { m_displayDate = dateTime; emit displayDateChanged(); emit changed(); }
void CalendarController::setDisplayDate(QDate date) { setDisplayDate(date.startOfDay()); }
QDate CalendarController::effectiveDate() const { return m_displayDate.isValid() ? m_displayDate.date() : m_clock->now().date(); }
void CalendarController::setViewKind(CalendarViewKind kind) { m_viewKind = kind; emit changed(); }
void CalendarController::setVisibleHours(double s, double e) { m_startHour = s; m_endHour = e; emit changed(); }
void CalendarController::setSlotMinutes(int m) { m_slotMinutes = m; emit changed(); }
void CalendarController::setSlotHeight(double px) { m_slotHeight = px; emit changed(); }
void CalendarController::setDateBounds(QDate a, QDate b) { m_minDate = a; m_maxDate = b; emit changed(); }
QList<QDate> CalendarController::visibleDates() const { return datesFor(m_viewKind, effectiveDate()); }
QList<QDate> CalendarController::datesFor(CalendarViewKind, QDate d) { return {d}; }
void CalendarController::forward() {}
void CalendarController::backward() {}
bool CalendarController::canGoForward() const { return true; }
bool CalendarController::canGoBackward() const { return true; }
QDate CalendarController::clampDate(QDate d) const { return d; }
void CalendarController::emitDatesIfChanged() {}
