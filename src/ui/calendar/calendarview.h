#pragma once

#include "calendarcontroller.h"
#include "calendardatasource.h"
#include "calendarhit.h"
#include "calendarkeypath.h"
#include "calendarlayoutcache.h"
#include "calendartile.h"
#include "timelinegeometry.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPointer>
#include <QSet>

#include <optional>

// The day or week timeline: a time ruler on the left, a header with the
// date(s) on top, slot lines, a current-time line on today and one tile per
// item, overlapping items side by side. The controller says what to show;
// the data source says what items exist. Scrolls vertically when the visible
// hours do not fit; reports taps and long presses (held ~500 ms) as hits.
//
// From the keyboard a ring marks one stop of the timeline (CalendarKeyPath):
// Tab and Shift+Tab move it from item to item in time order and leave the
// timeline after the last; Up and Down move it through the items and the
// empty slots; Enter reports the stop as activated, Delete an item as to be
// deleted. Left and Right page the dates; Home and End scroll.
class CalendarView : public QAbstractScrollArea {
    Q_OBJECT
public:
    CalendarView(CalendarController* controller, CalendarDataSource* source, QWidget* parent = nullptr);

    CalendarController* controller() const { return m_controller; }
    CalendarDataSource* dataSource() const { return m_source; }

    void setTileBuilder(CalendarTileBuilder builder);  // empty: the default tile

    // Appearance, with defaults: ruler 90 px, header 80 px, labels "h:mm a"
    // ("9:00 AM"), day names "EEEE" / "EE" in the week view, dates
    // "d MMMM yyyy" / "d", Saturday and Sunday shaded as non-working days in
    // the week view. Patterns are Unicode-style: "a" is AM/PM, "E" the weekday.
    void setRulerWidth(double px);
    void setHeaderHeight(double px);
    void setTimeLabelFormat(const QString& format);
    void setTimeLabelFont(const QFont& font);  // default: 12 px, medium weight
    void setDayNameFormat(const QString& format);
    void setDayNumberFormat(const QString& format);
    void setNonWorkingDays(const QSet<int>& isoWeekdays);
    void setLongPressInterval(int ms);
    // Left and Right page the controller by one view span (on by default).
    void setDateNavigationEnabled(bool enabled) { m_dateNavigation = enabled; }

    // Whether empty slots are keyboard stops (they are by default); a view
    // that adds nothing there leaves them out.
    void setSlotsSelectable(bool selectable);
    // A control floating over the lower part of the view (a button): the ring
    // is scrolled to stay above it.
    void setFloatingOver(QWidget* control) { m_floatingOver = control; }
    // The day whose column the ring starts in when several days are shown
    // (the screen's today): until a key moves it, the ring stands on that
    // day's first stop in view. Ignored when the day is not shown or has no
    // stop in view, and in the day view; a null date turns it off. Today (by
    // the controller's clock) stays today: past midnight the ring starts on
    // the new day.
    void setPreferredKeyDate(QDate date);
    QDate preferredKeyDate() const;
    // The stop the keyboard ring is on (the first one in view until a key
    // moves it); none when nothing is shown.
    std::optional<CalendarStop> keyStop() const;
    void setKeyStop(const CalendarStop& stop);
    CalendarKeyPath keyPath() const;
    // What pressing at the stop would report: its item, or its slot's start.
    CalendarHit hitForStop(const CalendarStop& stop) const;
    // The stop's box in viewport coordinates; empty when it is not laid out.
    QRectF stopRect(const CalendarStop& stop) const;

    // Scrolls so that the wall-clock hour is near the top of the body.
    void scrollToTime(double hour);
    void scrollToTime(QTime time);

    TimelineGeometry geometry() const;  // as currently laid out
    const CalendarLayoutCache& layoutCache() const { return m_cache; }
    CalendarHit hitAt(QPointF viewportPos) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The now-line and the "today" marks are redrawn only while the view is
    // shown: just after each minute while today is on screen, otherwise at the
    // next midnight (at the latest within an hour). -1 when not scheduled.
    int nowRefreshDelayMs() const { return m_nowTimer.isActive() ? m_nowRefreshMs : -1; }

signals:
    void tapped(const CalendarHit& hit);
    void longPressed(const CalendarHit& hit);
    void visibleDatesChanged(const QList<QDate>& dates);
    // Enter on the keyboard's stop.
    void activated(const CalendarHit& hit);
    // Delete on an item's stop.
    void deleteRequested(const CalendarHit& hit);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void onControllerChanged();
    void onItemsReset();
    void onItemAdded(int index);
    void onLiveItemChanged();
    void scheduleNowRefresh();
    QList<QRect> tileRectsShown() const;
    void syncWindow();
    void updateScrollBar();
    void updateHover(QPointF pos);
    double minimumTileHeight() const;

    void paintHeader(QPainter& p, const TimelineGeometry& g);
    void paintRuler(QPainter& p, const TimelineGeometry& g);
    void paintBody(QPainter& p, const TimelineGeometry& g);
    void paintNowLine(QPainter& p, const TimelineGeometry& g);
    void paintKeyStop(QPainter& p, const TimelineGeometry& g);

    void moveKeyStop(const std::optional<CalendarStop>& stop, bool scrollTo);
    void relocateKeyStop();
    std::optional<CalendarStop> startStop() const;
    // On day alone when it is valid (then none when that day has no stop in view).
    std::optional<CalendarStop> firstStopInView(QDate day = {}) const;
    void ensureVisible(const QRectF& rect);
    QRectF bodyRect() const;  // the part of the viewport below the header
    QString describe(const CalendarStop& stop) const;

    QPointer<CalendarController> m_controller;
    QPointer<CalendarDataSource> m_source;
    CalendarLayoutCache m_cache;
    CalendarTileBuilder m_tileBuilder;
    QPointer<QWidget> m_floatingOver;

    double m_rulerWidth = 90.0;
    double m_headerHeight = 80.0;
    QString m_timeFormat = QStringLiteral("h:mm a");
    std::optional<QFont> m_timeLabelFont;
    QString m_dayNameFormat;
    QString m_dayNumberFormat;
    QSet<int> m_nonWorkingDays{6, 7};
    int m_longPressMs = 500;
    bool m_dateNavigation = true;
    bool m_slotsSelectable = true;
    QDate m_preferredKeyDate;
    bool m_preferredIsToday = false;
    std::optional<CalendarStop> m_keyStop;
    std::optional<CalendarItem> m_keyItem;  // the item under m_keyStop, to find it again after a reset

    QBasicTimer m_longPressTimer;
    QBasicTimer m_nowTimer;
    int m_nowRefreshMs = 0;
    QPointF m_pressPos;
    bool m_pressed = false;
    bool m_longPressFired = false;
    QPointF m_hoverPos{-1, -1};
    // The hour wanted at the top of the body: kept across zooms and resizes,
    // and set before the widget has its size, so only the user's scrolling
    // (not a clamp by a short range) changes it.
    double m_topHour = -1.0;
    bool m_programmaticScroll = false;
};
