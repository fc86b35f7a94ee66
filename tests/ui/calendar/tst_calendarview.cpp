#include "platform/clock.h"
#include "ui/calendar/calendartile.h"
#include "ui/calendar/calendarview.h"

#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <QApplication>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {
const QDate kDay(2026, 12, 16);

CalendarItem itemAt(QDate day, QTime start, int minutes, const QString& subject) {
    const QDateTime s(day, start);
    return CalendarItem{Instant(s), Instant(s.addSecs(minutes * 60)), subject, 0xFF3F51B5u, 7, "ref"};
}
CalendarItem itemAt(QTime start, int minutes, const QString& subject) { return itemAt(kDay, start, minutes, subject); }
}  // namespace

// The widget end to end: pointer gestures become reports, scrolling and the
// live item go through the same geometry and cache the plain tests cover.
class TestCalendarView : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tapOnItemReportsIt();
    void longPressOnEmptySlotReportsItsStart();
    void dragIsNeitherTapNorLongPress();
    void scrollToTimeBringsTheHourToTheTop();
    void scrollRequestOutlivesAShortRange();
    void liveItemRepaintsWithoutRelayout();
    void weekViewReportsVisibleDates();
    void nowLineStaysUnderTiles();
    void nowRefreshOnlyWhileShown();
    void shortTileLabelFitsInside();
    void keyboardWalksTheEntries();
    void ringScrolledAwayComesBackToTheView_data();
    void ringScrolledAwayComesBackToTheView();
    void ringKeepsClearOfAFloatingButton();
    void keyboardRingShows();
    void ringStartsOnThePreferredDay_data();
    void ringStartsOnThePreferredDay();
    void ringStartsOnTheNewTodayPastMidnight();

private:
    QPoint pointAt(double hour, double x = 400) const {
        return QPoint(int(x), int(m_view->geometry().viewportYForHour(hour)));
    }

    ManualClock m_clock{QDateTime(kDay, QTime(10, 0))};
    CalendarController* m_controller = nullptr;
    CalendarDataSource* m_source = nullptr;
    CalendarView* m_view = nullptr;
};

void TestCalendarView::init() {
    m_controller = new CalendarController(m_clock);
    m_source = new CalendarDataSource;
    m_controller->setDisplayDate(kDay);
    m_controller->setVisibleHours(8, 18);
    m_controller->setSlotMinutes(30);
    m_controller->setSlotHeight(40);
    m_source->setItems({itemAt(QTime(9, 0), 60, "Planning")});
    m_view = new CalendarView(m_controller, m_source);
    m_view->setLongPressInterval(100);
    m_view->resize(800, 600);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
}

void TestCalendarView::cleanup() {
    delete m_view;
    delete m_source;
    delete m_controller;
}

void TestCalendarView::tapOnItemReportsIt() {
    QSignalSpy taps(m_view, &CalendarView::tapped);
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, pointAt(9.6));
    QCOMPARE(taps.size(), 1);
    const auto hit = taps.first().first().value<CalendarHit>();
    QVERIFY(hit.isItem());
    QCOMPARE(hit.items.first().subject, QString("Planning"));
    QCOMPARE(hit.items.first().id, std::optional<qint64>(7));
    QCOMPARE(hit.dateTime, QDateTime(kDay, QTime(9, 30)));

    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, QPoint(400, 30));
    QCOMPARE(taps.size(), 2);
    QCOMPARE(taps.last().first().value<CalendarHit>().kind, CalendarHitKind::Header);
}

void TestCalendarView::longPressOnEmptySlotReportsItsStart() {
    QSignalSpy taps(m_view, &CalendarView::tapped);
    QSignalSpy presses(m_view, &CalendarView::longPressed);
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, pointAt(14.2));
    QVERIFY(presses.wait());
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, pointAt(14.2));
    QCOMPARE(presses.size(), 1);
    QCOMPARE(taps.size(), 0);  // the release after a long press is not a tap
    const auto hit = presses.first().first().value<CalendarHit>();
    QCOMPARE(hit.kind, CalendarHitKind::Slot);
    QVERIFY(hit.items.isEmpty());
    QCOMPARE(hit.dateTime, QDateTime(kDay, QTime(14, 0)));
}

void TestCalendarView::dragIsNeitherTapNorLongPress() {
    QSignalSpy taps(m_view, &CalendarView::tapped);
    QSignalSpy presses(m_view, &CalendarView::longPressed);
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, pointAt(14.2));
    QTest::mouseMove(m_view->viewport(), pointAt(15.5));
    QTest::qWait(250);
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, pointAt(15.5));
    QCOMPARE(taps.size(), 0);
    QCOMPARE(presses.size(), 0);
}

void TestCalendarView::scrollToTimeBringsTheHourToTheTop() {
    QVERIFY(m_view->verticalScrollBar()->maximum() > 0);  // 800 px of hours in ~520
    m_view->scrollToTime(QTime(11, 0));
    const TimelineGeometry g = m_view->geometry();
    QCOMPARE(g.viewportYForHour(11.0), g.headerHeight + g.bodyPadding);
    const CalendarHit hit = m_view->hitAt(QPointF(400, g.headerHeight + g.bodyPadding + 1));
    QCOMPARE(hit.dateTime, QDateTime(kDay, QTime(11, 0)));

    // Zooming keeps the same hour at the top.
    m_controller->setSlotHeight(60);
    QCOMPARE(m_view->geometry().viewportYForHour(11.0), g.headerHeight + g.bodyPadding);
}

void TestCalendarView::scrollRequestOutlivesAShortRange() {
    // 14:00 cannot reach the top yet (the last 4 hours fit on screen); once
    // zooming in makes room it is the hour shown on top.
    m_view->scrollToTime(14.0);
    QCOMPARE(m_view->verticalScrollBar()->value(), m_view->verticalScrollBar()->maximum());
    m_controller->setSlotHeight(80);
    const TimelineGeometry g = m_view->geometry();
    QCOMPARE(g.viewportYForHour(14.0), g.headerHeight + g.bodyPadding);
}

void TestCalendarView::liveItemRepaintsWithoutRelayout() {
    m_view->grab();
    const int passes = m_view->layoutCache().layoutPasses();
    QVERIFY(passes >= 1);
    CalendarItem live = itemAt(QTime(10, 0), 0, "Recording");
    live.id.reset();
    for (int i = 1; i <= 10; ++i) {
        m_clock.advanceMs(500);
        live.end = Instant(m_clock.now().addSecs(5));
        m_source->setLiveItem(live);
        m_view->grab();
    }
    QCOMPARE(m_view->layoutCache().layoutPasses(), passes);

    QSignalSpy taps(m_view, &CalendarView::tapped);
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, pointAt(10.0 + 1 / 3600.0));
    QCOMPARE(taps.size(), 1);
    const auto hit = taps.first().first().value<CalendarHit>();
    QVERIFY(hit.liveItemHit());
    QCOMPARE(hit.items.at(hit.liveIndex).subject, QString("Recording"));
}

void TestCalendarView::weekViewReportsVisibleDates() {
    QSignalSpy dates(m_view, &CalendarView::visibleDatesChanged);
    m_controller->setViewKind(CalendarViewKind::Week);
    QCOMPARE(dates.size(), 1);
    QCOMPARE(dates.last().first().value<QList<QDate>>().first(), QDate(2026, 12, 14));
    m_view->setFocus();
    QTest::keyClick(m_view, Qt::Key_Right);
    QCOMPARE(dates.size(), 2);
    QCOMPARE(dates.last().first().value<QList<QDate>>().first(), QDate(2026, 12, 21));
    QCOMPARE(m_view->geometry().dates.size(), 7);
}

QTEST_MAIN(TestCalendarView)
#include "tst_calendarview.moc"

// The now-line passes under a tile rather than through its label.
void TestCalendarView::nowLineStaysUnderTiles() {
    m_clock.set(QDateTime(kDay, QTime(9, 30)));  // inside "Planning"
    m_view->update();
    const QImage image = m_view->viewport()->grab().toImage();
    const int y = pointAt(9.5).y();
    QCOMPARE(QColor(image.pixel(500, y)), QColor(0x3F, 0x51, 0xB5));
}

// The now-line is redrawn just after each minute while today is shown, at
// the next midnight (within the hour) on another day, and not at all while
// the view is hidden.
void TestCalendarView::nowRefreshOnlyWhileShown() {
    QCOMPARE(m_view->nowRefreshDelayMs(), 60'000 + 5);
    m_clock.set(QDateTime(kDay, QTime(23, 20, 30)));
    m_controller->setDisplayDate(kDay.addDays(1));
    QCOMPARE(m_view->nowRefreshDelayMs(), 39 * 60'000 + 30'000 + 5);
    m_clock.set(QDateTime(kDay, QTime(10, 0, 45, 500)));
    m_controller->setDisplayDate(kDay.addDays(-1));
    QCOMPARE(m_view->nowRefreshDelayMs(), 3'600'000 + 5);
    m_controller->setViewKind(CalendarViewKind::Week);  // the week holds today
    QCOMPARE(m_view->nowRefreshDelayMs(), 14'500 + 5);

    m_view->hide();
    QCOMPARE(m_view->nowRefreshDelayMs(), -1);
    m_controller->setDisplayDate(kDay);
    QCOMPARE(m_view->nowRefreshDelayMs(), -1);
    m_view->show();
    QCOMPARE(m_view->nowRefreshDelayMs(), 14'500 + 5);
}

// A tile too short for the usual face still shows its label whole: the text
// stays clear of the tile's top and bottom edges instead of being cut there.
void TestCalendarView::shortTileLabelFitsInside() {
    QImage image(200, 12, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    const CalendarItem item = itemAt(QTime(9, 0), 1, QStringLiteral("Research Admin"));
    paintDefaultCalendarTile(p, QRectF(0, 0, 200, 12), item, CalendarTileInfo{});
    p.end();
    // The tile's box spans rows 1-10; light pixels inside it are text.
    int top = image.height(), bottom = -1;
    for (int y = 1; y <= 10; ++y)
        for (int x = 10; x < 190; ++x)
            if (qGray(image.pixel(x, y)) > 160) {
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
    QVERIFY(bottom >= 0);
    QVERIFY2(top > 1 && bottom < 10, qPrintable(QStringLiteral("text rows %1-%2").arg(top).arg(bottom)));
}

// Tab goes from entry to entry (scrolling each into view) and on to the next
// control after the last; Up and Down also stop on free slots; Enter and
// Delete report the stop; Left and Right still page the day.
void TestCalendarView::keyboardWalksTheEntries() {
    m_source->setItems({itemAt(QTime(9, 0), 60, "Planning"), itemAt(QTime(17, 0), 30, "Review")});
    QWidget screen;
    const auto unparent = qScopeGuard([this] { m_view->setParent(nullptr); });
    auto* layout = new QVBoxLayout(&screen);
    auto* before = new QPushButton("Before");
    auto* after = new QPushButton("After");
    layout->addWidget(before);
    m_view->setParent(&screen);
    layout->addWidget(m_view);
    layout->addWidget(after);
    screen.resize(800, 600);
    screen.show();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    const QRectF body(0, 80, m_view->viewport()->width(), m_view->viewport()->height() - 80);

    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_view);
    QCOMPARE(m_view->hitForStop(*m_view->keyStop()).items.first().subject, QString("Planning"));
    QSignalSpy activated(m_view, &CalendarView::activated);
    QSignalSpy deletes(m_view, &CalendarView::deleteRequested);

    QTest::keyClick(m_view, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_view);
    const CalendarStop review = *m_view->keyStop();
    QCOMPARE(m_view->hitForStop(review).items.first().subject, QString("Review"));
    QVERIFY2(body.contains(m_view->stopRect(review)), "scrolled into view");
    QTest::keyClick(m_view, Qt::Key_Return);
    QTest::keyClick(m_view, Qt::Key_Delete);
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated[0][0].value<CalendarHit>().items.first().subject, QString("Review"));
    QCOMPARE(deletes.size(), 1);
    QCOMPARE(deletes[0][0].value<CalendarHit>().items.first().id, std::optional<qint64>(7));

    // After Review a free slot; Enter there reports its start, Delete nothing.
    QTest::keyClick(m_view, Qt::Key_Down);
    QVERIFY(m_view->keyStop()->isSlot());
    QTest::keyClick(m_view, Qt::Key_Enter);
    QTest::keyClick(m_view, Qt::Key_Delete);
    QCOMPARE(activated.size(), 2);
    const auto slot = activated[1][0].value<CalendarHit>();
    QCOMPARE(slot.kind, CalendarHitKind::Slot);
    QCOMPARE(slot.dateTime, QDateTime(kDay, QTime(17, 30)));
    QCOMPARE(deletes.size(), 1);

    // Shift+Tab back to Review, Tab past it leaves the calendar.
    QTest::keyClick(m_view, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(m_view->hitForStop(*m_view->keyStop()).items.first().subject, QString("Review"));
    QTest::keyClick(m_view, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), after);
    QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), m_view);
    QCOMPARE(m_view->hitForStop(*m_view->keyStop()).items.first().subject, QString("Review"));

    QTest::keyClick(m_view, Qt::Key_Right);
    QCOMPARE(m_controller->effectiveDate(), kDay.addDays(1));
}

// Scrolled away from the ring, the next key starts from what is in view (an
// entry first) instead of jumping back to where the ring was.
void TestCalendarView::ringScrolledAwayComesBackToTheView_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Tab") << int(Qt::Key_Tab);
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab);
    QTest::newRow("Down") << int(Qt::Key_Down);
    QTest::newRow("Up") << int(Qt::Key_Up);
}
void TestCalendarView::ringScrolledAwayComesBackToTheView() {
    QFETCH(int, key);
    m_controller->setVisibleHours(8, 22);
    m_source->setItems(
        {itemAt(QTime(9, 0), 60, "Planning"), itemAt(QTime(12, 0), 30, "Lunch"), itemAt(QTime(17, 0), 30, "Review")});
    m_view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_view));
    m_view->setFocus(Qt::TabFocusReason);
    m_view->setKeyStop(*m_view->keyStop());  // as a key leaves it
    QCOMPARE(m_view->hitForStop(*m_view->keyStop()).items.first().subject, QString("Planning"));

    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->maximum());  // 15:30 on
    QTest::keyClick(m_view, Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(QApplication::focusWidget(), m_view);
    const CalendarHit hit = m_view->hitForStop(*m_view->keyStop());
    QVERIFY(hit.isItem());
    QCOMPARE(hit.items.first().subject, QString("Review"));
}

// The ring is scrolled above a button that floats over the bottom of the view.
void TestCalendarView::ringKeepsClearOfAFloatingButton() {
    m_controller->setVisibleHours(6, 22);
    m_source->setItems({itemAt(QTime(9, 0), 60, "Planning"), itemAt(QTime(17, 0), 30, "Review")});
    QWidget screen;
    const auto unparent = qScopeGuard([this] { m_view->setParent(nullptr); });
    auto* layout = new QVBoxLayout(&screen);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view->setParent(&screen);
    layout->addWidget(m_view);
    auto* floating = new QPushButton("Start Recording", &screen);
    screen.resize(800, 600);
    floating->setGeometry(520, 480, 240, 56);
    m_view->setFloatingOver(floating);
    screen.show();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    floating->raise();
    m_view->setFocus(Qt::TabFocusReason);
    QCOMPARE(m_view->hitForStop(*m_view->keyStop()).items.first().subject, QString("Planning"));

    QTest::keyClick(m_view, Qt::Key_Tab);
    const CalendarStop review = *m_view->keyStop();
    QCOMPARE(m_view->hitForStop(review).items.first().subject, QString("Review"));
    const int buttonTop = m_view->viewport()->mapFrom(&screen, floating->pos()).y();
    const QRectF ring = m_view->stopRect(review);
    QVERIFY2(ring.top() >= 80 && ring.bottom() <= buttonTop,
             qPrintable(QStringLiteral("%1-%2 above %3").arg(ring.top()).arg(ring.bottom()).arg(buttonTop)));
}

// The ring is a dark line around the entry (at least 2 px) that shows only
// while the calendar has the focus.
void TestCalendarView::keyboardRingShows() {
    auto near = [](const QColor& a, const QColor& b) {
        return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
    };
    auto ringPixels = [this, near] {
        const QImage image = m_view->viewport()->grab().toImage();
        const QRect tile = m_view->stopRect(*m_view->keyStop()).toAlignedRect().adjusted(-4, -4, 4, 4);
        int n = 0;
        for (int y = tile.top(); y <= tile.bottom(); ++y)
            for (int x = tile.left(); x <= tile.right(); ++x)
                if (image.rect().contains(x, y) && near(QColor(image.pixel(x, y)), QColor(0x0D, 0x47, 0xA1))) ++n;
        return n;
    };
    m_view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_view));
    m_view->setFocus(Qt::TabFocusReason);
    QVERIFY(m_view->keyStop() && m_view->keyStop()->isItem());
    const QRectF tile = m_view->stopRect(*m_view->keyStop());
    // Around the whole tile, two pixels deep on each side.
    QVERIFY2(ringPixels() >= 2 * 2 * (tile.width() + tile.height()), qPrintable(QString::number(ringPixels())));
    m_view->clearFocus();
    QCOMPARE(ringPixels(), 0);
}

// Before a key moves it, the ring of a week view stands in the preferred
// day's column (an entry first, else a free slot in view), so Enter and the
// arrows start there; elsewhere it is the first stop in view as before.
void TestCalendarView::ringStartsOnThePreferredDay_data() {
    QTest::addColumn<bool>("week");
    QTest::addColumn<QDate>("preferred");
    QTest::addColumn<bool>("slotStops");
    QTest::addColumn<double>("topHour");  // negative: not scrolled
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("subject");  // empty: a free slot
    QTest::addColumn<QTime>("slotStart");

    const QDate monday(2026, 12, 14), thursday(2026, 12, 17);
    // Monday 9:00 and Wednesday (kDay) 10:00 hold entries; Thursday is free.
    QTest::newRow("week: today's entry") << true << kDay << true << -1.0 << kDay << "Standup" << QTime();
    QTest::newRow("week: today's entry scrolled away") << true << kDay << true << 11.0 << kDay << "" << QTime(11, 0);
    QTest::newRow("week: today free") << true << thursday << true << -1.0 << thursday << "" << QTime(8, 0);
    QTest::newRow("week: today free, no slot stops")
        << true << thursday << false << -1.0 << monday << "Monday" << QTime();
    QTest::newRow("week: today not shown") << true << kDay.addDays(7) << true << -1.0 << monday << "Monday" << QTime();
    QTest::newRow("week: no preferred day") << true << QDate() << true << -1.0 << monday << "Monday" << QTime();
    QTest::newRow("day view") << false << thursday << true << -1.0 << kDay << "Standup" << QTime();
}
void TestCalendarView::ringStartsOnThePreferredDay() {
    QFETCH(bool, week);
    QFETCH(QDate, preferred);
    QFETCH(bool, slotStops);
    QFETCH(double, topHour);
    QFETCH(QDate, date);
    QFETCH(QString, subject);
    QFETCH(QTime, slotStart);
    m_source->setItems({itemAt(QDate(2026, 12, 14), QTime(9, 0), 60, "Monday"), itemAt(QTime(10, 0), 60, "Standup")});
    m_controller->setViewKind(week ? CalendarViewKind::Week : CalendarViewKind::Day);
    m_view->setSlotsSelectable(slotStops);
    m_view->setPreferredKeyDate(preferred);
    if (topHour >= 0) m_view->scrollToTime(topHour);
    m_view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_view));
    m_view->setFocus(Qt::OtherFocusReason);

    QSignalSpy activated(m_view, &CalendarView::activated);
    QTest::keyClick(m_view, Qt::Key_Return);
    QCOMPARE(activated.size(), 1);
    const auto hit = activated[0][0].value<CalendarHit>();
    QCOMPARE(hit.date, date);
    if (subject.isEmpty()) {
        QCOMPARE(hit.kind, CalendarHitKind::Slot);
        QCOMPARE(hit.dateTime, QDateTime(date, slotStart));
    } else {
        QVERIFY(hit.isItem());
        QCOMPARE(hit.items.first().subject, subject);
    }

    // Down goes on from there, within the same day (the next stop of the
    // week when only entries are stops).
    if (!slotStops) return;
    const CalendarStop start = *m_view->keyStop();
    QTest::keyClick(m_view, Qt::Key_Down);
    QCOMPARE(m_view->keyStop()->date, date);
    QVERIFY(m_view->keyStop()->startHour > start.startHour);
}

// Today stays today: a week left open past midnight starts the ring on the
// new day; a preferred day that is not today stays where it is.
void TestCalendarView::ringStartsOnTheNewTodayPastMidnight() {
    m_source->setItems({itemAt(QDate(2026, 12, 14), QTime(9, 0), 60, "Monday"), itemAt(QTime(10, 0), 60, "Standup")});
    m_controller->setViewKind(CalendarViewKind::Week);
    const QDate tuesday(2026, 12, 15), thursday(2026, 12, 17);
    m_view->setPreferredKeyDate(kDay);
    QCOMPARE(m_view->keyStop()->date, kDay);
    m_clock.set(QDateTime(thursday, QTime(0, 0, 30)));
    QCOMPARE(m_view->preferredKeyDate(), thursday);
    QCOMPARE(m_view->keyStop()->date, thursday);

    m_view->setPreferredKeyDate(tuesday);
    m_clock.set(QDateTime(thursday.addDays(1), QTime(0, 0, 30)));
    QCOMPARE(m_view->preferredKeyDate(), tuesday);
    QCOMPARE(m_view->keyStop()->date, tuesday);
}
