/*
 * Ties a timeline's settings and items to a scrollable widget, turning scroll, pointer and timer
 * events into repaints and into the tapped and longPressed signals. The controller supplies dates,
 * hours and slot size, the data source supplies items, and m_cache holds a copy of those items
 * with their tiles. geometry() takes a fresh snapshot of controller and scroll bar, shared by hit
 * tests and tile rectangles. After a change of hours or scale, syncWindow has to run before tiles
 * are read. The scroll position is remembered as an hour in m_topHour, so it survives changes of
 * scale and size.
 */
#include "calendarview.h"

#include "platform/clock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegion>
#include <QScrollBar>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kMinTileHeight = 18.0;
constexpr qint64 kMinuteMs = 60'000;
constexpr qint64 kLongestNowWaitMs = 3'600'000;
// Past the boundary, so the clock read by the repaint has moved on.
constexpr qint64 kNowLateMs = 5;
}  // namespace

CalendarView::CalendarView(CalendarController* controller, CalendarDataSource* source, QWidget* parent)
    : QAbstractScrollArea(parent), m_controller(controller), m_source(source) {
    Q_ASSERT(controller && source);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without tracking, moves arrive only while a button is held, and hovering would go unnoticed.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_Hover);
    setAccessibleName(QStringLiteral("Calendar"));

    connect(controller, &CalendarController::changed, this, &CalendarView::onControllerChanged);
    connect(controller, &CalendarController::visibleDatesChanged, this, &CalendarView::visibleDatesChanged);
    connect(source, &CalendarDataSource::itemsReset, this, &CalendarView::onItemsReset);
    connect(source, &CalendarDataSource::itemAdded, this, &CalendarView::onItemAdded);
    connect(source, &CalendarDataSource::liveItemChanged, this, &CalendarView::onLiveItemChanged);

    // The signals report later changes only, so the present state is fetched once here.
    m_cache.setItems(source->items());
    m_cache.setLiveItem(source->liveItem());
    syncWindow();
    updateScrollBar();
}

void CalendarView::setTileBuilder(CalendarTileBuilder builder) {
    m_tileBuilder = std::move(builder);
    viewport()->update();
}

void CalendarView::setRulerWidth(double px) {
    m_rulerWidth = std::max(0.0, px);
    viewport()->update();
}

void CalendarView::setHeaderHeight(double px) {
    m_headerHeight = std::max(0.0, px);
    // The header takes its height from the scrolling body, so the scroll range changes with it;
    // the ruler's width does not affect it.
    updateScrollBar();
    viewport()->update();
}

void CalendarView::setTimeLabelFormat(const QString& format) {
    m_timeFormat = format;
    viewport()->update();
}

void CalendarView::setTimeLabelFont(const QFont& font) {
    m_timeLabelFont = font;
    viewport()->update();
}

void CalendarView::setDayNameFormat(const QString& format) {
    m_dayNameFormat = format;
    viewport()->update();
}

void CalendarView::setDayNumberFormat(const QString& format) {
    m_dayNumberFormat = format;
    viewport()->update();
}

void CalendarView::setNonWorkingDays(const QSet<int>& isoWeekdays) {
    m_nonWorkingDays = isoWeekdays;
    viewport()->update();
}

// Takes effect at the next press; a timer already running keeps its interval.
void CalendarView::setLongPressInterval(int ms) { m_longPressMs = std::max(1, ms); }

void CalendarView::scrollToTime(double hour) {
    const TimelineGeometry g = geometry();
    hour = std::clamp(hour, g.startHour, g.endHour);
    // Stores the exact hour asked for. The bar may round it to a pixel or stop at its maximum, and
    // the flag keeps scrollContentsBy from writing that value back. updateScrollBar can then still
    // reach the hour once the range allows it.
    m_topHour = hour;
    m_programmaticScroll = true;
    // At 80 pixels per hour and a start of 8, hour 9.5 gives a scroll value of 120.
    verticalScrollBar()->setValue(int(std::lround((hour - g.startHour) * g.pixelsPerHour())));
    m_programmaticScroll = false;
    viewport()->update();
}

void CalendarView::scrollToTime(QTime time) { scrollToTime(time.msecsSinceStartOfDay() / 3600000.0); }

TimelineGeometry CalendarView::geometry() const {
    TimelineGeometry g;
    g.dates = m_controller->visibleDates();
    g.startHour = m_controller->visibleStartHour();
    g.endHour = m_controller->visibleEndHour();
    g.slotMinutes = m_controller->slotMinutes();
    g.slotHeight = m_controller->slotHeight();
    g.rulerWidth = m_rulerWidth;
    g.headerHeight = m_headerHeight;
    g.viewportWidth = viewport()->width();
    g.scrollY = verticalScrollBar()->value();
    return g;
}

CalendarHit CalendarView::hitAt(QPointF viewportPos) const {
    // The same minimum height is used for tileRectsShown, so a short tile can be hit over its full
    // drawn height.
    return hitTestCalendar(geometry(), m_cache, viewportPos, minimumTileHeight());
}

QSize CalendarView::sizeHint() const { return {800, 600}; }

QSize CalendarView::minimumSizeHint() const { return {int(m_rulerWidth) + 120, int(m_headerHeight) + 120}; }

double CalendarView::minimumTileHeight() const { return kMinTileHeight; }

void CalendarView::syncWindow() {
    // Converts the minimum tile height to hours for the overlap test. Slots of 30 minutes and 40
    // pixels make 80 pixels per hour, so 18 pixels count as 0.225 hours, or 13.5 minutes.
    const double pph = m_controller->slotHeight() * 60.0 / m_controller->slotMinutes();
    m_cache.setWindow(m_controller->visibleStartHour(), m_controller->visibleEndHour(), minimumTileHeight() / pph);
}

void CalendarView::updateScrollBar() {
    const TimelineGeometry g = geometry();
    const double bodyViewport = std::max(0.0, viewport()->height() - g.headerHeight);
    const int maximum = std::max(0, int(std::ceil(g.bodyHeight() - bodyViewport)));
    QScrollBar* bar = verticalScrollBar();
    // A negative m_topHour means no position has been chosen yet, and the view starts at the first
    // visible hour.
    const double top = m_topHour < 0.0 ? g.startHour : m_topHour;
    // setRange and setValue can both move the bar. With its signals blocked, scrollContentsBy does
    // not run and m_topHour keeps the wanted hour; callers see to the repaint.
    const QSignalBlocker block(bar);
    bar->setRange(0, maximum);
    bar->setPageStep(std::max(1, int(bodyViewport)));
    bar->setSingleStep(std::max(1, int(g.slotHeight / 2)));
    bar->setValue(int(std::lround((std::max(top, g.startHour) - g.startHour) * g.pixelsPerHour())));
}

void CalendarView::onControllerChanged() {
    // The cache gets the new hours first, so whatever reads tiles afterwards sees the new layout.
    // The timer comes last because a change of dates can bring today into view or take it away.
    syncWindow();
    updateScrollBar();
    relocateKeyStop();
    viewport()->update();
    scheduleNowRefresh();
}

void CalendarView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    scheduleNowRefresh();
}

void CalendarView::hideEvent(QHideEvent* event) {
    QAbstractScrollArea::hideEvent(event);
    // The timer runs only while the widget is shown; showEvent starts it again.
    m_nowTimer.stop();
}

void CalendarView::scheduleNowRefresh() {
    if (!isVisible()) {
        m_nowTimer.stop();
        return;
    }
    const QDateTime now = m_controller->clock().now();
    qint64 wait = 0;
    if (m_controller->visibleDates().contains(now.date())) {
        const qint64 ms = now.toMSecsSinceEpoch();
        // Time left to the next full minute: 45,000 ms into it, the wait is 15,000, and exactly on
        // the boundary a whole 60,000. The added kMinuteMs keeps the remainder positive for times
        // before 1970.
        wait = kMinuteMs - ((ms % kMinuteMs) + kMinuteMs) % kMinuteMs;
    } else {
        // Waking within the hour also covers a clock that was set or a
        // machine that slept meanwhile.
        wait = std::min(now.msecsTo(now.date().addDays(1).startOfDay()), kLongestNowWaitMs);
    }
    // The clamp to 0 covers a negative wait, so the timer gets at least kNowLateMs.
    m_nowRefreshMs = int(std::clamp<qint64>(wait, 0, kLongestNowWaitMs) + kNowLateMs);
    // Coarse timers may fire early, which would repaint before the minute has changed. Starting a
    // running timer replaces it, so calling this repeatedly is fine.
    m_nowTimer.start(m_nowRefreshMs, Qt::PreciseTimer, this);
}

void CalendarView::onItemsReset() {
    m_cache.setItems(m_source->items());
    relocateKeyStop();
    viewport()->update();
}

void CalendarView::onItemAdded(int index) {
    // Appending is right only if the new item directly follows the cached ones. With five cached
    // items, index 5 is appended, while index 2 shifts the later positions and needs a full
    // reload.
    if (index >= 0 && index < m_source->items().size() && index == m_cache.items().size())
        m_cache.addItem(m_source->items().at(index));
    else
        m_cache.setItems(m_source->items());
    relocateKeyStop();
    viewport()->update();
}

// A growing live item moves a few pixels a minute: only the tiles whose
// place on screen has changed are redrawn, and nothing when none has.
void CalendarView::onLiveItemChanged() {
    // A copy, since setLiveItem overwrites the cached item; the old rectangles must be collected
    // before that call too.
    const std::optional<CalendarItem> before = m_cache.liveItem();
    const QList<QRect> was = tileRectsShown();
    m_cache.setLiveItem(m_source->liveItem());
    const std::optional<CalendarItem>& after = m_cache.liveItem();
    // The live item is gone, so a keyboard stop on it has lost its tile and must move before the
    // repaint.
    if (!after && m_keyStop && m_keyStop->itemIndex == CalendarStop::LiveItem) relocateKeyStop();
    const QList<QRect> is = tileRectsShown();
    // A new subject or colour leaves the rectangles as they were, so comparing them would miss it.
    const bool sameFace = before && after && before->subject == after->subject && before->color == after->color;
    if (!sameFace || was.size() != is.size()) {
        viewport()->update();
        return;
    }
    QRegion changed;
    // Both lists are in paint order and equally long, so they are compared by position. The union
    // covers the old and the new place of a tile.
    for (qsizetype i = 0; i < was.size(); ++i)
        if (was[i] != is[i]) changed += was[i].united(is[i]).adjusted(-5, -5, 5, 5);  // the keyboard ring too
    if (!changed.isEmpty()) viewport()->update(changed);
}

// Every tile's place in the viewport, in paint order, to the whole pixel.
QList<QRect> CalendarView::tileRectsShown() const {
    QList<QRect> out;
    const TimelineGeometry g = geometry();
    const double minHeight = minimumTileHeight();
    // Tiles are not filtered by scroll position, so scrolling alone does not change the length of
    // the list.
    for (int c = 0; c < g.dates.size(); ++c)
        for (const TilePlacement& t : m_cache.tilesFor(g.dates[c]))
            out.append(g.tileRect(c, t, minHeight).toAlignedRect());
    return out;
}

void CalendarView::scrollContentsBy(int, int) {
    // Only the user's own scrolling sets the remembered hour: 120 pixels at 80 per hour from a
    // start of 8 gives 9.5.
    if (!m_programmaticScroll) {
        const TimelineGeometry g = geometry();
        m_topHour = g.startHour + g.scrollY / g.pixelsPerHour();
    }
    viewport()->update();
}

void CalendarView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Applies m_topHour again, so a view that grew and then shrank returns to the same hour.
    updateScrollBar();
}

bool CalendarView::viewportEvent(QEvent* event) {
    // The viewport's events pass through here, so leaving it is noticed even when the pointer only
    // moves onto the scroll bar. The position (-1, -1) stands for no pointer.
    if (event->type() == QEvent::Leave) {
        m_hoverPos = QPointF(-1, -1);
        viewport()->unsetCursor();
        viewport()->update();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void CalendarView::leaveEvent(QEvent* event) { QAbstractScrollArea::leaveEvent(event); }

void CalendarView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // Starts a gesture that ends as a tap, a long press or a drag. Both signals report the hit at
    // m_pressPos, not where the pointer has drifted since.
    m_pressed = true;
    m_longPressFired = false;
    m_pressPos = event->position();
    m_longPressTimer.start(m_longPressMs, this);
    event->accept();
}

void CalendarView::mouseMoveEvent(QMouseEvent* event) {
    if (m_pressed && (event->position() - m_pressPos).manhattanLength() > QApplication::startDragDistance()) {
        // A drag is neither a tap nor a long press.
        m_pressed = false;
        // Moving back afterwards does not revive the press, as m_pressed stays false until the
        // next one.
        m_longPressTimer.stop();
    }
    updateHover(event->position());
    event->accept();
}

void CalendarView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    m_longPressTimer.stop();
    // After a long press m_pressed is still true, so m_longPressFired is what keeps the release
    // from counting as a tap as well.
    const bool tap = m_pressed && !m_longPressFired;
    m_pressed = false;
    event->accept();
    // Emitted last, so a slot that runs its own event loop finds the gesture already finished.
    if (tap) emit tapped(hitAt(m_pressPos));
}

void CalendarView::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_longPressTimer.timerId()) {
        // A basic timer repeats until stopped; stopping it before the signal gives one long press
        // per press.
        m_longPressTimer.stop();
        if (m_pressed) {
            m_longPressFired = true;
            emit longPressed(hitAt(m_pressPos));
        }
        return;
    }
    if (event->timerId() == m_nowTimer.timerId()) {
        viewport()->update();
        // Works out the wait anew each time, since the clock may have been set or midnight may
        // have moved today in or out of the shown dates.
        scheduleNowRefresh();
        return;
    }
    QAbstractScrollArea::timerEvent(event);
}

void CalendarView::updateHover(QPointF pos) {
    // The old position is tested against the current geometry and items, not against a stored
    // result. Moving within one tile gives equal hits and no repaint.
    const CalendarHit before = hitAt(m_hoverPos);
    m_hoverPos = pos;
    const CalendarHit after = hitAt(pos);
    if (after.isItem())
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
    if (before.items != after.items) viewport()->update();
}

#include "moc_calendarview.cpp"
