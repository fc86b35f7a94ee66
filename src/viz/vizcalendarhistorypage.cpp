/*
 * Shows recorded entries as a read-only week calendar, with a controller holding the dates and
 * hours, a data source holding the items and a view drawing both. A full redraw reads the stores,
 * sets the date bounds, brings the dates inside them, applies the hour window and then builds the
 * items. Paging only moves the controller's date; its visibleDatesChanged signal then brings the
 * display date into line and builds items if the week is a different one. The bounds and the item
 * range are shared between these two paths, so redraw raises a flag that keeps the signal from
 * building the items a second time.
 */
#include "vizcalendarhistorypage.h"

#include "dailychartmodel.h"
#include "entrystorewatch.h"
#include "vizdates.h"
#include "vizstores.h"

#include "platform/applocale.h"
#include "platform/clock.h"
#include "ui/appcontext.h"
#include "ui/calendar/calendarcontroller.h"
#include "ui/calendar/calendardatasource.h"
#include "ui/calendar/calendartile.h"
#include "ui/calendar/calendarview.h"
#include "ui/icons.h"
#include "ui/screenstack.h"
#include "ui/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
QFont pixelFont(const QFont& base, int px, QFont::Weight weight) {
    QFont f = base;
    f.setPixelSize(px);
    f.setWeight(weight);
    return f;
}

// A box in the item's colour, corner radius 10, with the subject on one
// line in black or white, whichever reads better on it.
void paintHistoryTile(QPainter& p, const QRectF& cell, const CalendarItem& item, const CalendarTileInfo&) {
    const QRectF box = cell.adjusted(2, 2, -2, -2);
    // The inset takes 4 from each dimension, so a cell no wider or no taller than that draws
    // nothing.
    if (box.width() <= 0 || box.height() <= 0) return;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(item.color));
    p.drawRoundedRect(box, 10, 10);
    QFont f = pixelFont(p.font(), 16, QFont::DemiBold);
    p.setFont(f);
    p.setPen(bestTextColor(QColor::fromRgba(item.color)));
    // Short tiles give up some of their inner space so the line stays whole.
    const double padY = std::clamp((box.height() - QFontMetricsF(f).height()) / 2, 0.0, 6.0);
    const QRectF text = box.adjusted(8, padY, -8, -padY);
    // A box narrower than 16 makes the text width negative after the side padding, hence the floor
    // of 0.
    const QString line = QFontMetricsF(f).elidedText(item.subject, Qt::ElideRight, std::max(0.0, text.width()));
    p.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line);
}

QToolButton* pagingButton(const QIcon& icon, const QString& text, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setIcon(icon);
    b->setIconSize(QSize(24, 24));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setToolTip(text);
    b->setAccessibleName(text);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}
}  // namespace

// The display date comes from today(), which reads the clock through m_ctx, so m_ctx has to stay
// declared before m_displayDate in the class. The controller and source must likewise precede the
// view that is built from them.
VizCalendarHistoryPage::VizCalendarHistoryPage(AppContext& context, QWidget* parent)
    : Page(QStringLiteral("Calendar History"), parent),
      m_ctx(context),
      m_displayDate(today()),
      m_controller(new CalendarController(context.clock, this)),
      m_source(new CalendarDataSource(this)),
      m_view(new CalendarView(m_controller, m_source)) {
    setObjectName(QStringLiteral("VizCalendarHistoryPage"));
    m_controller->setViewKind(CalendarViewKind::Week);
    m_controller->setSlotMinutes(60);
    m_controller->setSlotHeight(60);
    m_controller->setDisplayDate(m_displayDate);

    m_view->setRulerWidth(90);
    m_view->setTimeLabelFormat(QStringLiteral("h:mm a"));
    // The largest text that keeps "10:00 AM" inside the 90-unit ruler.
    m_view->setTimeLabelFont(pixelFont(font(), 15, QFont::Medium));
    m_view->setDayNumberFormat(QStringLiteral("d"));
    m_view->setDayNameFormat(QStringLiteral("EE"));
    m_view->setNonWorkingDays({6, 7});
    m_view->setDateNavigationEnabled(true);
    m_view->setTileBuilder(paintHistoryTile);
    // Read-only: the keyboard goes from entry to entry; empty times are not stops.
    m_view->setSlotsSelectable(false);
    connect(m_view, &CalendarView::activated, this, &VizCalendarHistoryPage::showDetails);

    auto* body = new QWidget(content());
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(12, 8, 12, 0);
    column->setSpacing(6);
    column->addWidget(buildPagingRow());
    column->addWidget(buildWindowRow());
    column->addWidget(m_view, 1);
    m_view->setParent(body);
    contentLayout()->addWidget(body);

    // The middle visible date becomes the display date, without a redraw;
    // only the new week's items are built.
    connect(m_controller, &CalendarController::visibleDatesChanged, this, [this](const QList<QDate>& dates) {
        if (dates.isEmpty()) return;
        // With seven visible dates, 7 / 2 gives index 3, the fourth day.
        m_displayDate = dates[dates.size() / 2];
        if (!m_redrawing && (dates.first() != m_itemsFirst || dates.last() != m_itemsLast)) showItems();
    });
    watchEntryStore(m_ctx.stores, this, [this] { redraw(); });
    // Has to follow buildWindowRow, because redraw sets the current index of m_windowBox.
    redraw();
}

QWidget* VizCalendarHistoryPage::buildPagingRow() {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    m_back = pagingButton(icons::chevronLeft(theme::onSurface), QStringLiteral("Back 7 days"), row);
    m_forward = pagingButton(icons::chevronRight(theme::onSurface), QStringLiteral("Forward 7 days"), row);
    connect(m_back, &QToolButton::clicked, this, &VizCalendarHistoryPage::pageBack);
    connect(m_forward, &QToolButton::clicked, this, &VizCalendarHistoryPage::pageForward);
    bindButton(m_back, {QKeySequence(Qt::CTRL | Qt::Key_Left)}, m_back->text());
    bindButton(m_forward, {QKeySequence(Qt::CTRL | Qt::Key_Right)}, m_forward->text());
    declareKeys(QStringLiteral("Left / Right"), QStringLiteral("In the calendar: the previous / next 7 days"));
    declareKeys(QStringLiteral("Tab / Shift+Tab"),
                QStringLiteral("In the calendar: next / previous entry, then on to the next control"));
    declareKeys(QStringLiteral("Up / Down"), QStringLiteral("In the calendar: the previous / next entry"));
    declareKeys(QStringLiteral("Enter"), QStringLiteral("Show the entry's details"));
    h->addWidget(m_back);
    h->addWidget(m_forward);
    h->addStretch(1);
    auto* label = new QLabel(QStringLiteral("7 day view"), row);
    label->setFont(pixelFont(font(), 18, QFont::DemiBold));
    h->addWidget(label);
    return row;
}

QWidget* VizCalendarHistoryPage::buildWindowRow() {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    auto* icon = new QLabel(row);
    icon->setPixmap(icons::schedule(theme::onSurface).pixmap(QSize(24, 24)));
    h->addWidget(icon);
    auto* label = new QLabel(QStringLiteral("Day window:"), row);
    label->setFont(pixelFont(font(), 20, QFont::Bold));
    h->addWidget(label);
    m_windowBox = new QComboBox(row);
    m_windowBox->setObjectName(QStringLiteral("DayWindowBox"));
    m_windowBox->setFont(pixelFont(font(), 20, QFont::DemiBold));
    m_windowBox->setAccessibleName(QStringLiteral("Day window"));
    // The value is stored as item data for chooseWindow, but redraw selects by using int(m_window)
    // as the index, so the order here has to match the enum's numeric values.
    for (DayTimeWindow w : {DayTimeWindow::sixToNine, DayTimeWindow::sixToMidnight, DayTimeWindow::midnightToMidnight})
        m_windowBox->addItem(dayTimeWindowLabel(w), int(w));
    label->setBuddy(m_windowBox);
    // The activated signal comes from the user's choice only, so the setCurrentIndex call in
    // redraw does not lead back into chooseWindow.
    connect(m_windowBox, &QComboBox::activated, this, [this](int i) {
        if (i >= 0) chooseWindow(DayTimeWindow(m_windowBox->itemData(i).toInt()));
    });
    h->addWidget(m_windowBox);
    h->addStretch(1);
    return row;
}

QDate VizCalendarHistoryPage::today() const { return localDateOf(m_ctx.clock.now()); }

void VizCalendarHistoryPage::showDisplayDate() { m_controller->setDisplayDate(m_displayDate); }

// Sets the date and hour window before redraw so that both are applied with fresh bounds. Since
// redraw keeps a controller date that is already in range, showDisplayDate is what moves the
// calendar to the span, and scrolling waits until the week and hours are set. A failed read leaves
// the page as it was.
void VizCalendarHistoryPage::showSpan(QDate first, QDate last) {
    VizScan records;
    if (!runShowingError([&] { records = readVizScan(m_ctx.stores); })) return;
    const HistoryFocus focus = historyFocus(records.entries, first, last);
    m_displayDate = focus.displayDate;
    m_window = focus.window;
    redraw();
    showDisplayDate();
    m_view->scrollToTime(focus.scrollHour);
}

// Only the date moves here; the items follow through the visibleDatesChanged handler. The earliest
// day is the one found by the last successful redraw.
void VizCalendarHistoryPage::pageBack() {
    m_displayDate = historyPageBack(m_displayDate, m_earliest, today());
    showDisplayDate();
}

void VizCalendarHistoryPage::pageForward() {
    m_displayDate = historyPageForward(m_displayDate, m_earliest, today());
    showDisplayDate();
}

void VizCalendarHistoryPage::chooseWindow(DayTimeWindow window) {
    m_window = window;
    redraw();
}

QMessageBox* VizCalendarHistoryPage::detailsBox() const { return m_details; }

void VizCalendarHistoryPage::showDetails(const CalendarHit& hit) {
    // One box at a time: m_details is a QPointer, so it becomes null by itself when the closed box
    // is deleted, and the next entry can then be shown.
    if (!hit.isItem() || m_details) return;
    const CalendarItem& item = hit.items.first();
    const QDateTime start = item.start.toDateTime();
    const QDateTime end = item.end.toDateTime();
    const QLocale locale = appLocale();
    // Whole minutes, with leftover seconds dropped: 9:00:00 to 11:05:40 is 7540 s, so 125 minutes,
    // shown as 2 h 5 min.
    const qint64 minutes = start.secsTo(end) / 60;
    // The end repeats its date only when the entry finishes on a different day from its start.
    QString span = locale.toString(start, QStringLiteral("dddd d MMMM yyyy, h:mm AP")) + QStringLiteral(" \u2013 ") +
                   locale.toString(end, start.date() == end.date() ? QStringLiteral("h:mm AP")
                                                                   : QStringLiteral("dddd d MMMM yyyy, h:mm AP"));
    span += QStringLiteral("\n%1 h %2 min").arg(minutes / 60).arg(minutes % 60);
    m_details =
        new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Entry details"), item.subject, QMessageBox::Close, this);
    m_details->setObjectName(QStringLiteral("EntryDetails"));
    // Keeps a subject that happens to contain markup from being rendered as rich text.
    m_details->setTextFormat(Qt::PlainText);
    m_details->setInformativeText(span);
    m_details->setAttribute(Qt::WA_DeleteOnClose);
    // Returns at once instead of waiting for the box to close, which is why the box lives on the
    // heap and deletes itself on closing.
    m_details->open();
}

// Returns before changing anything if the stores can't be read. The items come last because
// showItems asks the controller which dates are visible, and the bounds and date decide that.
void VizCalendarHistoryPage::redraw() {
    VizScan records;
    if (!runShowingError([&] { records = readVizScan(m_ctx.stores); })) return;
    // The items are built once, below, for the week the bounds leave on screen.
    const QScopedValueRollback<bool> redrawing(m_redrawing, true);
    // Taken once so that the bounds and both clamps agree even if midnight passes in between.
    const QDate now = today();
    m_earliest = earliestDateOrToday(records.entries, now);
    const HistoryBounds bounds = historyBounds(m_earliest, now);
    m_controller->setDateBounds(bounds.minimum, bounds.maximum);
    m_displayDate = clampDisplayDate(m_displayDate, m_earliest, now);
    // A controller without a date takes the page's. Otherwise its own date stands unless clamping
    // changes it, so a redraw caused by a changed entry leaves the user on the same week.
    if (!m_controller->hasDisplayDate()) {
        showDisplayDate();
    } else {
        const QDate shown = m_controller->effectiveDate();
        const QDate clamped = clampDisplayDate(shown, m_earliest, now);
        if (clamped != shown) m_controller->setDisplayDate(clamped);
    }
    m_controller->setVisibleHours(dayTimeWindowStartHour(m_window), dayTimeWindowEndHour(m_window));
    m_windowBox->setCurrentIndex(int(m_window));

    // Hands over the scan already read, which saves a second read of the stores.
    showItems(records);
}

void VizCalendarHistoryPage::showItems() {
    VizScan records;
    // On failure the old items and their recorded range stay, so the next change of dates compares
    // against that range and tries again.
    if (!runShowingError([&] { records = readVizScan(m_ctx.stores); })) return;
    showItems(records);
}

void VizCalendarHistoryPage::showItems(const VizScan& records) {
    const QList<QDate> shown = m_controller->visibleDates();
    if (shown.isEmpty()) return;
    // Recorded for the visibleDatesChanged handler, which skips building while the visible week
    // still has these ends.
    m_itemsFirst = shown.first();
    m_itemsLast = shown.last();
    const QList<HistoryItem> history =
        buildShownItems(records.entries, records.tasks, m_itemsFirst, m_itemsLast, m_earliest, today());
    CalendarItems items;
    items.reserve(history.size());
    for (const HistoryItem& h : history)
        items.append(CalendarItem{h.start, h.end, h.subject, h.color, std::nullopt, QString()});
    m_source->setItems(std::move(items));
}

void openCalendarHistory(Page& from, AppContext& context, QDate first, QDate last) {
    ScreenStack* stack = from.screenStack();
    if (!stack) return;
    auto* page = new VizCalendarHistoryPage(context);
    // Runs before the push, so the page already stands on the span when it appears. If its read
    // fails, the page is still pushed, showing what its constructor set up.
    page->showSpan(first, last);
    stack->push(page);
}

#include "moc_vizcalendarhistorypage.cpp"
