/*
 * Holds the calendar's view as plain values and announces changes through changed(). Following
 * needs both m_windowMinutes, the length of a window around now, and m_followNow, the wish to
 * follow; the ticker runs only while both hold. Each tick moves the window and starts the ticker
 * again for the next minute. Choosing another date or fixed hours stops the ticker and clears the
 * wish, whereas pausing stops only the ticker.
 */
#include "daywindowstate.h"

#include "platform/clock.h"
#include "platform/localzone.h"
#include "timeformat.h"

#include <QtGlobal>

// The clock is kept by pointer and not owned, so it must outlive this object. Without a ticker
// passed in, a QTimerTicker is made.
DayWindowState::DayWindowState(const Clock& clock, std::unique_ptr<Ticker> followTicker, QObject* parent)
    : QObject(parent),
      m_clock(&clock),
      m_follow(followTicker ? std::move(followTicker) : std::make_unique<QTimerTicker>()) {}

// The ticker's callback captures this, so it is stopped before the members go.
DayWindowState::~DayWindowState() { m_follow->stop(); }

QDateTime DayWindowState::effectiveDisplayDate() const { return m_displayDate ? *m_displayDate : m_clock->now(); }

void DayWindowState::open() {
    // Must come before applyWindow(), which starts the timer only when following is already
    // wanted.
    m_followNow = true;
    applyWindow(QStringLiteral("2 hours"), 120);
    scrollToToday();
}

void DayWindowState::close() { cancelFollowTimer(); }

void DayWindowState::pauseFollowing() { cancelFollowTimer(); }

void DayWindowState::resumeFollowing() {
    // Leaves things alone when following was switched off, when the hours are fixed, or when the
    // timer already runs, so repeated calls are harmless.
    if (!m_followNow || !m_windowMinutes || m_follow->isActive()) return;
    updateWindowAroundNow(*m_windowMinutes);
    startFollowTimer();
}

void DayWindowState::prevDay() { setDisplayDate(effectiveDisplayDate().addDays(m_weekView ? -7 : -1)); }

// addDays keeps the local wall-clock time on the new calendar date, so a day
// of 23 or 25 hours still moves exactly one date.
void DayWindowState::nextDay() { setDisplayDate(effectiveDisplayDate().addDays(m_weekView ? 7 : 1)); }

void DayWindowState::setWeekView(bool week) {
    if (week == m_weekView) return;
    m_weekView = week;
    emit changed();
}

std::pair<QDate, QDate> DayWindowState::shownSpan() const {
    const QDate day = effectiveDisplayDate().date();
    if (!m_weekView) return {day, day};
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday: a Wednesday goes back 2 days, a Sunday
    // 6.
    const QDate monday = day.addDays(1 - day.dayOfWeek());
    return {monday, monday.addDays(6)};
}

void DayWindowState::setDisplayDate(const QDateTime& date) {
    m_displayDate = date;
    cancelFollowTimer();
    m_followNow = false;  // windowMinutes stays, so following can resume
    emit changed();
}

void DayWindowState::goToday() {
    m_displayDate = m_clock->now();
    // With fixed hours only the date moves. With a window around now, following is switched on
    // again, even if it had been turned off.
    if (!m_windowMinutes) {
        emit changed();
        return;
    }
    cancelFollowTimer();
    m_followNow = true;
    emit changed();
    updateWindowAroundNow(*m_windowMinutes);
    startFollowTimer();
}

void DayWindowState::scrollToToday() {
    m_displayDate = m_clock->now();
    emit changed();
}

// Setting minutes leaves m_followNow as it was. After the full day has cleared it, a new window is
// placed around now but stays still until following is switched on.
void DayWindowState::applyWindow(const QString& label, std::optional<int> minutes) {
    cancelFollowTimer();
    m_windowMinutes = minutes;
    m_windowLabel = label;
    if (!minutes) {
        m_startHour = 0.0;
        m_endHour = 24.0;
        m_followNow = false;
        m_displayDate = m_clock->now();
        emit changed();
    } else {
        updateWindowAroundNow(*minutes);
    }
    if (m_followNow && minutes) startFollowTimer();
}

void DayWindowState::applyWorkday() {
    cancelFollowTimer();
    m_windowLabel = Workday;
    m_startHour = 7.0;
    m_endHour = 18.0;
    m_followNow = false;
    m_windowMinutes.reset();
    emit changed();
    scrollToToday();
}

// Keeps the display date, unlike applyWorkday(), which also returns to today.
void DayWindowState::applyCustomRange(int startHour, int endHour) {
    cancelFollowTimer();
    m_startHour = startHour;
    m_endHour = endHour;
    m_windowLabel = Custom;
    m_followNow = false;
    m_windowMinutes.reset();
    emit changed();
}

void DayWindowState::updateWindowAroundNow(int minutes) {
    const QDateTime now = m_clock->now();
    const double h = now.time().hour() + now.time().minute() / 60.0;
    const double s = minutes / 60.0;
    // Four fifths of the window lie before now and one fifth after. For 120 minutes at 10:30, h is
    // 10.5 and s is 2, giving 8.9 to 10.9.
    double start = qBound(0.0, h - 0.8 * s, 24.0);
    double end = qBound(0.0, h + 0.2 * s, 24.0);
    // A window cut off at midnight is extended on its other side to keep its length. At 01:00, two
    // hours first give 0 to 1.4 and then 0 to 2; at 23:45 they end up as 22 to 24.
    if (end - start < s) {
        if (start <= 0.0)
            end = qBound(0.0, start + s, 24.0);
        else if (end >= 24.0)
            start = qBound(0.0, end - s, 24.0);
    }
    m_startHour = start;
    m_endHour = end;
    m_displayDate = now;
    emit changed();
}

void DayWindowState::toggleFollowNow() {
    if (!m_windowMinutes) return;
    m_followNow = !m_followNow;
    emit changed();
    cancelFollowTimer();
    if (!m_followNow) return;
    updateWindowAroundNow(*m_windowMinutes);
    startFollowTimer();
}

// Each step takes the next finer interval and adds 10 to its height, so an hour grows on both
// counts. At 5 minutes only the height still grows, up to 160.
void DayWindowState::zoomIn() {
    if (m_intervalMinutes > 5) {
        switch (m_intervalMinutes) {
        case 60: m_intervalMinutes = 30; break;
        case 30: m_intervalMinutes = 15; break;
        case 15: m_intervalMinutes = 10; break;
        default: m_intervalMinutes = 5; break;
        }
    }
    m_intervalHeight = qBound(20.0, m_intervalHeight + 10.0, 160.0);
    emit changed();
}

// Coarsens the interval and lowers its height together, so it need not undo a zoomIn(): from 5
// minutes at 60, zooming in gives 5 at 70, and zooming out then gives 10 at 60.
void DayWindowState::zoomOut() {
    if (m_intervalMinutes < 60) {
        switch (m_intervalMinutes) {
        case 5: m_intervalMinutes = 10; break;
        case 10: m_intervalMinutes = 15; break;
        case 15: m_intervalMinutes = 30; break;
        default: m_intervalMinutes = 60; break;
        }
    }
    m_intervalHeight = qBound(20.0, m_intervalHeight - 10.0, 160.0);
    emit changed();
}

QString DayWindowState::windowToolTip() const { return QStringLiteral("Time window (%1)").arg(m_windowLabel); }

QString DayWindowState::followToolTip() const {
    if (!m_windowMinutes) return QStringLiteral("Follow now (select a window first)");
    return m_followNow ? QStringLiteral("Disable follow now") : QStringLiteral("Enable follow now");
}

std::pair<QDateTime, QDateTime> DayWindowState::manualEntryRange() const {
    const QDateTime now = m_clock->now();
    const QDateTime shown = effectiveDisplayDate();
    QDateTime candidate = now;
    // Dates are compared rather than moments, because the display date also carries a time of day.
    if (shown.date() != now.date()) candidate = localDateTime(shown.date(), QTime(9, 0));
    const QDateTime start = timefmt::roundUpToNextHalfHour(candidate);
    return {start, start.addSecs(30 * 60)};
}

double DayWindowState::scrollFocusHour(const QDate& shownDate, int visiblePixels) const {
    const QDateTime now = m_clock->now();
    if (shownDate != now.date()) return m_startHour;
    const double h = now.time().hour() + now.time().minute() / 60.0;
    if (h < m_startHour || h > m_endHour) return m_startHour;
    // At 5 minutes and a height of 60 an hour takes 720 pixels, so 900 visible pixels show 1.25
    // hours. With now at 10.5 the top edge goes to 10.5 - 0.75 = 9.75, unless the window starts
    // later.
    const double pxPerHour = m_intervalHeight * 60.0 / m_intervalMinutes;
    const double shownHours = qMax(1, visiblePixels) / pxPerHour;
    return qMax(m_startHour, h - 0.6 * shownHours);
}

void DayWindowState::startFollowTimer() {
    // The delay is worked out from the clock at every start, so a late tick does not push back the
    // ones after it.
    m_follow->start(msToNextBoundary(m_clock->now().toMSecsSinceEpoch(), FollowIntervalMs), [this] { followTick(); });
}

void DayWindowState::cancelFollowTimer() { m_follow->stop(); }

void DayWindowState::followTick() {
    // A tick that arrives after following has ended changes nothing and does not start the timer
    // again.
    if (!m_followNow || !m_windowMinutes) return;
    updateWindowAroundNow(*m_windowMinutes);
    startFollowTimer();
}

#include "moc_daywindowstate.cpp"
