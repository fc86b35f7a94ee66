/*
 * Keeps the calendar's settings as plain values and announces real changes only. Each setter
 * brings its argument into range, returns if nothing differs, stores it, and emits its own signal
 * before changed(). The setters that can move the dates on screen then call emitDatesIfChanged(),
 * which compares the current dates with m_lastDates. An unset display date is resolved from the
 * clock on each read.
 */
#include "calendarcontroller.h"

#include "platform/clock.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kMinimumSpanHours = 1.0 / 60.0;
}

CalendarController::CalendarController(const Clock& clock, QObject* parent) : QObject(parent), m_clock(&clock) {
    // Starts from the dates already on screen, so the first setter does not report them as new.
    m_lastDates = visibleDates();
}

void CalendarController::setDisplayDate(const QDateTime& dateTime) {
    QDateTime next = dateTime;
    if (next.isValid()) {
        const QDate clamped = clampDate(next.date());
        // Only the date is clamped and the time is kept: with a maximum of 31 January, 5 February
        // 14:30 becomes 31 January 14:30.
        if (clamped != next.date()) next = QDateTime(clamped, next.time());
    }
    // Validity is compared as well, so setting or clearing the date always counts as a change.
    if (next == m_displayDate && next.isValid() == m_displayDate.isValid()) return;
    m_displayDate = next;
    emit displayDateChanged();
    emit changed();
    emitDatesIfChanged();
}

void CalendarController::setDisplayDate(QDate date) {
    setDisplayDate(date.isValid() ? date.startOfDay() : QDateTime());
}

QDate CalendarController::effectiveDate() const {
    return m_displayDate.isValid() ? m_displayDate.date() : clampDate(m_clock->now().date());
}

void CalendarController::setViewKind(CalendarViewKind kind) {
    if (kind == m_viewKind) return;
    m_viewKind = kind;
    emit viewKindChanged();
    emit changed();
    emitDatesIfChanged();
}

void CalendarController::setVisibleHours(double startHour, double endHour) {
    // NaN has to go before the clamp, which would let it through.
    if (!std::isfinite(startHour)) startHour = 0.0;
    if (!std::isfinite(endHour)) endHour = 24.0;
    startHour = std::clamp(startHour, 0.0, 24.0);
    endHour = std::clamp(endHour, 0.0, 24.0);
    if (endHour < startHour) std::swap(startHour, endHour);
    // An empty window would divide by zero later; keep at least a minute.
    if (endHour - startHour < kMinimumSpanHours) {
        // The window normally grows at its end, but at midnight it grows backwards: 8 to 8 becomes
        // 8:00 to 8:01, and 24 to 24 becomes 23:59 to 24:00.
        endHour = std::min(24.0, startHour + kMinimumSpanHours);
        startHour = endHour - kMinimumSpanHours;
    }
    if (startHour == m_startHour && endHour == m_endHour) return;
    m_startHour = startHour;
    m_endHour = endHour;
    emit visibleHoursChanged();
    emit changed();
}

void CalendarController::setSlotMinutes(int minutes) {
    minutes = std::clamp(minutes, 1, 720);
    if (minutes == m_slotMinutes) return;
    m_slotMinutes = minutes;
    emit slotChanged();
    emit changed();
}

void CalendarController::setSlotHeight(double px) {
    px = std::isfinite(px) ? std::clamp(px, 4.0, 1000.0) : 60.0;
    if (px == m_slotHeight) return;
    m_slotHeight = px;
    emit slotChanged();
    emit changed();
}

void CalendarController::setDateBounds(QDate minimum, QDate maximum) {
    // Swapped only when both are valid, because a null date means that side is open.
    if (minimum.isValid() && maximum.isValid() && maximum < minimum) std::swap(minimum, maximum);
    if (minimum == m_minDate && maximum == m_maxDate) return;
    m_minDate = minimum;
    m_maxDate = maximum;
    emit dateBoundsChanged();
    emit changed();
    if (m_displayDate.isValid()) setDisplayDate(m_displayDate);  // re-clamps
    // Needed even without a display date, because the new bounds also clamp the clock's date that
    // stands in for it.
    emitDatesIfChanged();
}

QList<QDate> CalendarController::visibleDates() const { return datesFor(m_viewKind, effectiveDate()); }

QList<QDate> CalendarController::datesFor(CalendarViewKind kind, QDate date) {
    if (!date.isValid()) return {};
    if (kind == CalendarViewKind::Day) return {date};
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a Wednesday goes back two days and a
    // Sunday six.
    const QDate monday = date.addDays(1 - date.dayOfWeek());
    QList<QDate> dates;
    for (int i = 0; i < 7; ++i) dates.append(monday.addDays(i));
    return dates;
}

namespace {
int spanDays(CalendarViewKind kind) { return kind == CalendarViewKind::Week ? 7 : 1; }
}  // namespace

void CalendarController::forward() {
    // Without a display date, paging starts from the clock's date at midnight and leaves a display
    // date set.
    const QTime time = m_displayDate.isValid() ? m_displayDate.time() : QTime(0, 0);
    setDisplayDate(QDateTime(effectiveDate().addDays(spanDays(m_viewKind)), time));
}

void CalendarController::backward() {
    const QTime time = m_displayDate.isValid() ? m_displayDate.time() : QTime(0, 0);
    setDisplayDate(QDateTime(effectiveDate().addDays(-spanDays(m_viewKind)), time));
}

bool CalendarController::canGoForward() const {
    const QDate from = effectiveDate();
    // Compares the dates shown, not the single date: in the week view with a Thursday maximum, a
    // Monday of that week plus 7 days clamps to that Thursday, the week is the same, and the
    // answer is false.
    return datesFor(m_viewKind, clampDate(from.addDays(spanDays(m_viewKind)))) != datesFor(m_viewKind, from);
}

bool CalendarController::canGoBackward() const {
    const QDate from = effectiveDate();
    return datesFor(m_viewKind, clampDate(from.addDays(-spanDays(m_viewKind)))) != datesFor(m_viewKind, from);
}

QDate CalendarController::clampDate(QDate d) const {
    if (m_minDate.isValid() && d < m_minDate) d = m_minDate;
    if (m_maxDate.isValid() && d > m_maxDate) d = m_maxDate;
    return d;
}

void CalendarController::emitDatesIfChanged() {
    const QList<QDate> dates = visibleDates();
    if (dates == m_lastDates) return;
    // Stored before the signal, so a slot that calls a setter compares with the new dates.
    m_lastDates = dates;
    emit visibleDatesChanged(dates);
}

#include "moc_calendarcontroller.cpp"
