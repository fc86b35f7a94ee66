// CalendarView from the keyboard: the ring on one stop of the timeline, the
// keys that move it and what Enter and Delete report.
#include "calendarview.h"

#include "platform/applocale.h"
#include "platform/localtime.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {
// Dark enough on white (9:1) and paired with a white inner line, so the ring
// shows on every tile colour.
const QColor kRing(0x0D, 0x47, 0xA1);
// With an alpha of 28 out of 255, the slot lines stay visible through the fill.
const QColor kSlotFill(0x21, 0x96, 0xF3, 28);
constexpr double kScrollMargin = 12.0;

// The keypad flag is masked out, so Enter on the numeric keypad still counts as a plain key.
bool plainKey(const QKeyEvent* e) { return (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier; }

// The hour is rounded to the nearest minute: 9.5 becomes 570 and reads "9:30 AM" in English. QTime
// has no 24:00, so the end of the day is shown as midnight.
QString clockText(double hour) {
    const int minute = std::clamp(int(std::lround(hour * 60.0)), 0, 24 * 60);
    return appLocale().toString(minute >= 24 * 60 ? QTime(0, 0) : QTime(minute / 60, minute % 60),
                                QStringLiteral("h:mm AP"));
}
}  // namespace

void CalendarView::setSlotsSelectable(bool selectable) {
    m_slotsSelectable = selectable;
    // Must follow the change of the flag, because keyPath() reads it: a ring on a slot has to find
    // another stop once the slots are left out.
    relocateKeyStop();
    viewport()->update();
}

// Built anew on each call, so it matches the dates, hours and items of the moment; a slot length
// of 0 leaves the empty slots out.
CalendarKeyPath CalendarView::keyPath() const {
    return CalendarKeyPath(m_cache, m_controller->visibleDates(), m_controller->visibleStartHour(),
                           m_controller->visibleEndHour(), m_slotsSelectable ? m_controller->slotMinutes() : 0);
}

void CalendarView::setPreferredKeyDate(QDate date) {
    const bool today = date.isValid() && date == m_controller->clock().now().date();
    // Both parts are compared because the same date can change its meaning: the 5th set on the 4th
    // is a fixed day, but set again on the 5th it becomes "today" and from then on follows the
    // clock.
    if (date == m_preferredKeyDate && today == m_preferredIsToday) return;
    m_preferredKeyDate = date;
    m_preferredIsToday = today;
    // Once m_keyStop is set the preferred day no longer decides where the ring is, so nothing
    // needs redrawing.
    if (!m_keyStop) viewport()->update();
}

QDate CalendarView::preferredKeyDate() const {
    return m_preferredIsToday ? m_controller->clock().now().date() : m_preferredKeyDate;
}

// While m_keyStop is empty the start stop is worked out on each call, so the ring follows
// scrolling and paging until something fixes it.
std::optional<CalendarStop> CalendarView::keyStop() const { return m_keyStop ? m_keyStop : startStop(); }

void CalendarView::setKeyStop(const CalendarStop& stop) { moveKeyStop(stop, true); }

CalendarHit CalendarView::hitForStop(const CalendarStop& stop) const {
    CalendarHit hit;
    hit.date = stop.date;
    if (stop.isSlot()) {
        hit.kind = CalendarHitKind::Slot;
        hit.dateTime = TimelineGeometry::wallClockDateTime(stop.date, stop.slotMinute);
        return hit;
    }
    const bool live = stop.itemIndex == CalendarStop::LiveItem;
    // An index beyond the present items, or a live stop without a live item, gives a hit with a
    // date but no items; callers check for that.
    if (live ? !m_cache.liveItem() : stop.itemIndex >= m_cache.items().size()) return hit;
    hit.kind = CalendarHitKind::Item;
    hit.items.append(live ? *m_cache.liveItem() : m_cache.items().at(stop.itemIndex));
    hit.liveIndex = live ? 0 : -1;
    hit.dateTime = geometry().slotStartAt(stop.date, stop.startHour);
    return hit;
}

// Uses the current scroll position, so the box may lie outside the viewport; callers compare it
// with bodyRect() to learn whether the ring is in sight.
QRectF CalendarView::stopRect(const CalendarStop& stop) const {
    const TimelineGeometry g = geometry();
    const int column = int(g.dates.indexOf(stop.date));
    if (column < 0) return {};
    if (stop.isSlot()) {
        const double top = g.viewportYForHour(stop.startHour);
        // Insets of 3 px on the left and 4 px on the right: a 200 px column starting at x = 90
        // gives a box from 93 to 286.
        return QRectF(g.columnLeft(column) + 3.0, top, g.columnWidth() - 7.0, g.viewportYForHour(stop.endHour) - top);
    }
    // Placements give the live item a negative index while stops use their own constant, so it is
    // translated before the comparison.
    const int index = stop.itemIndex == CalendarStop::LiveItem ? -1 : stop.itemIndex;
    for (const TilePlacement& t : m_cache.tilesFor(stop.date))
        if (t.itemIndex == index) return g.tileRect(column, t, minimumTileHeight()).adjusted(3.0, 1.0, -2.0, -1.0);
    return {};
}

// The stop the ring shows before a key has moved it: in a view of several
// days, the preferred day's first stop in view, so that Enter or an arrow
// starts where the user is; else the first in view of any day.
std::optional<CalendarStop> CalendarView::startStop() const {
    if (const QDate preferred = preferredKeyDate(); preferred.isValid()) {
        const QList<QDate> dates = m_controller->visibleDates();
        if (dates.size() > 1 && dates.contains(preferred))
            if (const auto onDay = firstStopInView(preferred)) return onDay;
    }
    return firstStopInView();
}

// The first item in view, else the first stop in view.
std::optional<CalendarStop> CalendarView::firstStopInView(QDate day) const {
    const CalendarKeyPath path = keyPath();
    const double top = m_headerHeight;
    const double bottom = viewport()->height();
    // Prefer what is wholly in view to what the header half covers.
    std::optional<CalendarStop> firstStop, firstPartial;
    // With an 80 px header, a slot from 60 to 100 is kept as firstPartial and one from 100 to 140
    // as firstStop, yet the search goes on and an item at 140 wins over both.
    for (const CalendarStop& s : path.stops()) {
        if (day.isValid() && s.date != day) continue;
        const QRectF r = stopRect(s);
        if (r.bottom() <= top || r.top() >= bottom) continue;
        // Only the top edge counts, with half a pixel of tolerance; a stop that runs off the
        // bottom still passes as whole.
        const bool whole = r.top() >= top - 0.5;
        if (s.isItem() && whole) return s;
        if (whole && !firstStop) firstStop = s;
        if (!firstPartial) firstPartial = s;
    }
    if (firstStop) return firstStop;
    // For a given day the answer may be none, which lets startStop() fall back to the other days.
    if (firstPartial || day.isValid()) return firstPartial;
    // Nothing at all is in view, so the first item in time order is used even though it is out of
    // sight.
    return path.nextItem(std::nullopt, true);
}

void CalendarView::moveKeyStop(const std::optional<CalendarStop>& stop, bool scrollTo) {
    m_keyStop = stop;
    // A copy of the item is kept beside the stop because the stop holds only an index, which can
    // point to another item after a reset; relocateKeyStop() searches with the copy.
    m_keyItem.reset();
    if (stop && stop->isItem()) {
        const CalendarHit hit = hitForStop(*stop);
        if (!hit.items.isEmpty()) m_keyItem = hit.items.first();
    }
    if (stop && scrollTo) ensureVisible(stopRect(*stop));
    // Assistive technology is told only while the view has the focus, the same condition under
    // which the ring is painted.
    if (stop && hasFocus()) {
        setAccessibleDescription(describe(*stop));
        QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
    viewport()->update();
}

void CalendarView::relocateKeyStop() {
    if (!m_keyStop) return;
    // Unlike moveKeyStop(), this neither scrolls nor announces anything, as the user did not move
    // the ring. If no stop is found, m_keyStop becomes empty and keyStop() goes back to the start
    // stop.
    const std::optional<CalendarStop> now = keyPath().relocate(*m_keyStop, m_keyItem);
    if (now == m_keyStop) return;
    m_keyStop = now;
    m_keyItem.reset();
    if (now && now->isItem()) {
        const CalendarHit hit = hitForStop(*now);
        if (!hit.items.isEmpty()) m_keyItem = hit.items.first();
    }
    viewport()->update();
}

QRectF CalendarView::bodyRect() const {
    return QRectF(0, m_headerHeight, viewport()->width(), viewport()->height() - m_headerHeight);
}

void CalendarView::ensureVisible(const QRectF& rect) {
    if (rect.isEmpty()) return;
    const double top = m_headerHeight + kScrollMargin;
    double bottom = viewport()->height() - kScrollMargin;
    if (m_floatingOver && m_floatingOver->isVisible()) {
        // Mapped through global coordinates, since the control need not be a child of the
        // viewport.
        const QRect over(viewport()->mapFromGlobal(m_floatingOver->mapToGlobal(QPoint(0, 0))), m_floatingOver->size());
        // In a 600 px viewport a control at y = 520 moves the lower limit from 588 to 508. The
        // std::max keeps that limit at least 12 px below the upper one when the control sits high.
        if (over.intersects(viewport()->rect()))
            bottom = std::max(top + kScrollMargin, std::min(bottom, over.top() - kScrollMargin));
    }
    QScrollBar* bar = verticalScrollBar();
    // Positive values scroll down. With limits of 92 and 588, a tile from 300 to 900 sticks out by
    // 312, but its top may rise by only 208, so 208 is used.
    double by = 0.0;
    if (rect.top() < top)
        by = rect.top() - top;
    else if (rect.bottom() > bottom)
        by = std::min(rect.bottom() - bottom, rect.top() - top);  // a tall tile shows its top
    // The bar clamps the value to its range, so a stop near either end of the day may end up
    // without the full margin.
    if (by != 0.0) bar->setValue(bar->value() + int(std::lround(by)));
}

// The spoken text, such as "Empty, 9:00 AM to 9:30 AM"; an item puts its subject first, and a stop
// whose item is gone gives just the times.
QString CalendarView::describe(const CalendarStop& stop) const {
    const QString when = clockText(stop.startHour) + QStringLiteral(" to ") + clockText(stop.endHour);
    if (stop.isSlot()) return tr("Empty, %1").arg(when);
    const CalendarHit hit = hitForStop(stop);
    return hit.items.isEmpty() ? when : hit.items.first().subject + QStringLiteral(", ") + when;
}

bool CalendarView::event(QEvent* e) {
    // Tab is caught here because QWidget::event() uses it to move the focus before keyPressEvent()
    // would see it.
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        const bool tab = key->key() == Qt::Key_Tab && plainKey(key);
        const bool backtab =
            key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ShiftModifier);
        if (tab || backtab) {
            // From item to item; past the last the focus leaves as usual. A
            // ring scrolled out of sight starts again from what is in view.
            const CalendarKeyPath path = keyPath();
            // If this stays empty, the event goes on to the base class and the focus leaves the
            // view.
            std::optional<CalendarStop> next;
            if (m_keyStop && !stopRect(*m_keyStop).intersects(bodyRect())) {
                if (const auto inView = firstStopInView())
                    next = inView->isItem() ? inView : path.nextItem(inView, tab);
            } else {
                // Starts from keyStop(), not m_keyStop, so the first Tab moves on from the stop
                // the ring already shows.
                next = path.nextItem(keyStop(), tab);
            }
            if (next) {
                moveKeyStop(next, true);
                e->accept();
                return true;
            }
        }
    }
    return QAbstractScrollArea::event(e);
}

// Leaving the switch by break hands the key to the base class, so combinations with modifiers keep
// their usual effect; a handled key is accepted and returns.
void CalendarView::keyPressEvent(QKeyEvent* event) {
    const bool plain = plainKey(event);
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!m_dateNavigation || !plain) break;
        event->key() == Qt::Key_Left ? m_controller->backward() : m_controller->forward();
        event->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (!plain) break;
        const CalendarKeyPath path = keyPath();
        if (path.isEmpty()) break;  // nothing to stand on: scroll
        const bool down = event->key() == Qt::Key_Down;
        std::optional<CalendarStop> next;
        if (m_keyStop && !stopRect(*m_keyStop).intersects(bodyRect()))
            next = firstStopInView();  // a ring scrolled out of sight comes back to what is in view
        else if (const auto from = keyStop())
            next = path.step(*from, down);
        // Without a further stop the ring stays put, but the key is still accepted so that the
        // base class does not scroll.
        if (next) moveKeyStop(next, true);
        event->accept();
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!plain) break;
        if (const auto stop = keyStop()) {
            // Fixes the ring on this stop before the signal goes out; otherwise a start stop could
            // shift if a handler scrolls or changes the items.
            moveKeyStop(stop, true);
            emit activated(hitForStop(*stop));
        }
        event->accept();
        return;
    case Qt::Key_Delete:
        if (!plain) break;
        // On an empty slot the key is swallowed without a signal.
        if (const auto stop = keyStop(); stop && stop->isItem()) emit deleteRequested(hitForStop(*stop));
        event->accept();
        return;
    case Qt::Key_Home:
        verticalScrollBar()->setValue(verticalScrollBar()->minimum());
        event->accept();
        return;
    case Qt::Key_End:
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        event->accept();
        return;
    default: break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void CalendarView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // Tab comes in on the first item, Shift+Tab on the last; any other way
    // in keeps the ring where it was.
    const CalendarKeyPath path = keyPath();
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
        const bool forward = event->reason() == Qt::TabFocusReason;
        std::optional<CalendarStop> to = path.nextItem(std::nullopt, forward);
        // With no items to land on, the ring takes the start stop, which can be an empty slot.
        if (!to) to = startStop();
        moveKeyStop(to, true);
    } else if (const auto stop = keyStop()) {
        // Only the description is refreshed here; a ring that was not yet fixed goes on following
        // the view.
        setAccessibleDescription(describe(*stop));
    }
    viewport()->update();
}

void CalendarView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // The ring and the accent line under the header are drawn only with focus, so both have to be
    // cleared.
    viewport()->update();
}

void CalendarView::paintKeyStop(QPainter& p, const TimelineGeometry&) {
    if (!hasFocus()) return;
    const std::optional<CalendarStop> stop = keyStop();
    if (!stop) return;
    const QRectF r = stopRect(*stop);
    if (r.isEmpty()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    if (stop->isSlot()) {
        p.setPen(Qt::NoPen);
        p.setBrush(kSlotFill);
        p.drawRoundedRect(r, 6, 6);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kRing, 2.0));
        // The 2 px pen is centred on its path, so an inset of 1 px keeps the whole stroke inside
        // the slot's box.
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 6, 6);
        QFont f = font();
        f.setPixelSize(12);
        f.setWeight(QFont::DemiBold);
        const QFontMetricsF metrics(f);
        // The text needs 2 px of air above and below: a 15 px line is drawn only in slots at least
        // 19 px high.
        if (metrics.height() + 4 <= r.height()) {
            // The longest wording that fits the column: a week's columns are narrow.
            const QRectF textRect = r.adjusted(10, 0, -10, 0);
            const QString time = clockText(stop->slotMinute / 60.0);
            const QStringList wordings{tr("New entry at %1 (Enter)").arg(time), tr("New entry at %1").arg(time), time};
            // The shortened time is the fallback when not even the plain time fits; the loop
            // replaces it with the first wording that does.
            QString text = metrics.elidedText(wordings.last(), Qt::ElideRight, textRect.width());
            for (const QString& w : wordings) {
                if (metrics.horizontalAdvance(w) <= textRect.width()) {
                    text = w;
                    break;
                }
            }
            p.setFont(f);
            p.setPen(kRing);
            p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
        }
    } else {
        // The blue stroke covers 1 to 4 px outside the box, and the white one runs from 0.5 px
        // outside to 1.5 px inside, so the two do not overlap.
        p.setPen(QPen(kRing, 3.0));
        p.drawRoundedRect(r.adjusted(-2.5, -2.5, 2.5, 2.5), 8, 8);
        p.setPen(QPen(Qt::white, 2.0));
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
    p.restore();
}
