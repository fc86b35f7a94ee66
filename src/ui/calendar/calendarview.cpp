#include "calendarview.h"
CalendarView::CalendarView(CalendarController* c, CalendarDataSource* s, QWidget* parent) : QAbstractScrollArea(parent), m_controller(c), m_source(s) {}
void CalendarView::setTileBuilder(CalendarTileBuilder b) { m_tileBuilder = std::move(b); }
void CalendarView::setRulerWidth(double px) { m_rulerWidth = px; }
void CalendarView::setHeaderHeight(double px) { m_headerHeight = px; }
void CalendarView::setTimeLabelFormat(const QString& f) { m_timeFormat = f; }
void CalendarView::setDayNameFormat(const QString& f) { m_dayNameFormat = f; }
void CalendarView::setDayNumberFormat(const QString& f) { m_dayNumberFormat = f; }
void CalendarView::setNonWorkingDays(const QSet<int>& d) { m_nonWorkingDays = d; }
void CalendarView::setLongPressInterval(int ms) { m_longPressMs = ms; }
void CalendarView::scrollToTime(double) {}
void CalendarView::scrollToTime(QTime) {}
TimelineGeometry CalendarView::geometry() const { return {}; }
CalendarHit CalendarView::hitAt(QPointF p) const { return hitTestCalendar(geometry(), m_cache, p); }
QSize CalendarView::sizeHint() const { return {800, 600}; }
QSize CalendarView::minimumSizeHint() const { return {200, 150}; }
void CalendarView::paintEvent(QPaintEvent*) {}
void CalendarView::resizeEvent(QResizeEvent* e) { QAbstractScrollArea::resizeEvent(e); }
void CalendarView::scrollContentsBy(int, int) {}
bool CalendarView::viewportEvent(QEvent* e) { return QAbstractScrollArea::viewportEvent(e); }
void CalendarView::mousePressEvent(QMouseEvent*) {}
void CalendarView::mouseMoveEvent(QMouseEvent*) {}
void CalendarView::mouseReleaseEvent(QMouseEvent*) {}
void CalendarView::leaveEvent(QEvent*) {}
void CalendarView::keyPressEvent(QKeyEvent* e) { QAbstractScrollArea::keyPressEvent(e); }
void CalendarView::timerEvent(QTimerEvent* e) { QAbstractScrollArea::timerEvent(e); }
void CalendarView::onControllerChanged() {}
void CalendarView::onItemsReset() {}
void CalendarView::onItemAdded(int) {}
void CalendarView::onLiveItemChanged() {}
void CalendarView::syncWindow() {}
void CalendarView::updateScrollBar() {}
double CalendarView::minimumTileHeight() const { return 0; }
void CalendarView::paintHeader(QPainter&, const TimelineGeometry&) {}
void CalendarView::paintRuler(QPainter&, const TimelineGeometry&) {}
void CalendarView::paintBody(QPainter&, const TimelineGeometry&) {}
void CalendarView::paintNowLine(QPainter&, const TimelineGeometry&) {}
QRectF CalendarView::tileRect(const TimelineGeometry&, int, const TilePlacement&) const { return {}; }
