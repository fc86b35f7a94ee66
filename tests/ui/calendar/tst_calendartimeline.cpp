/*
 * Checks the arithmetic under the calendar without showing a widget: hours to pixels and back,
 * points to slots or items, dates to columns, and paging between date bounds. The geometry tests
 * fill a TimelineGeometry by hand; the hit tests also pass a CalendarLayoutCache to
 * hitTestCalendar, which combines the two. The controller tests run CalendarController on a
 * ManualClock, so results don't depend on the real date. Each test builds its own objects, so none
 * relies on another having run first.
 */
#include "platform/clock.h"
#include "ui/calendar/calendarcontroller.h"
#include "ui/calendar/calendarhit.h"
#include "ui/calendar/calendarlayoutcache.h"
#include "ui/calendar/timelinegeometry.h"

#include <QSignalSpy>
#include <QTest>

namespace {
const QDate kDay(2026, 3, 10);  // a Tuesday

// The end is derived from the start, so 90 minutes from 10:00 ends at 11:30. The item carries no
// id (std::nullopt).
CalendarItem itemAt(QDate day, QTime start, int minutes, const QString& subject) {
    const QDateTime s(day, start);
    return CalendarItem{Instant(s), Instant(s.addSecs(minutes * 60)), subject, 0xFFFF0000u, std::nullopt, QString()};
}

TimelineGeometry dayGeometry() {
    TimelineGeometry g;
    g.dates = {kDay};
    g.startHour = 8.0;
    g.endHour = 18.0;
    g.slotMinutes = 30;
    g.slotHeight = 40.0;  // 80 px per hour
    g.viewportWidth = 1000.0;
    return g;
}
}  // namespace

class TestCalendarTimeline : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once per row, so
    // the names must stay in step.
    void slotToYWithFractionalStart_data();
    void slotToYWithFractionalStart();
    void slotLinesAlignToTheClock();
    void hitItemVersusEmptySlot_data();
    void hitItemVersusEmptySlot();
    void hitFollowsScrolling();
    void weekColumnsStartOnMonday_data();
    void weekColumnsStartOnMonday();
    void visibleHoursAreKeptSane_data();
    void visibleHoursAreKeptSane();
    void navigationStaysWithinBounds();
};

void TestCalendarTimeline::slotToYWithFractionalStart_data() {
    QTest::addColumn<double>("startHour");
    QTest::addColumn<int>("slotMinutes");
    QTest::addColumn<double>("slotHeight");
    QTest::addColumn<double>("hour");
    QTest::addColumn<double>("bodyY");  // padding of 10 included
    QTest::addColumn<QTime>("slotStart");

    QTest::newRow("8.5, 30 min, first line") << 8.5 << 30 << 40.0 << 8.5 << 10.0 << QTime(8, 30);
    // From 8:30 to 14:00 is 5.5 hours at 80 px each, 440 px, plus the padding of 10.
    QTest::newRow("8.5, 30 min, 14:00") << 8.5 << 30 << 40.0 << 14.0 << 450.0 << QTime(14, 0);
    QTest::newRow("8.5, 30 min, 14:20") << 8.5 << 30 << 40.0 << 14.0 + 20 / 60.0 << 476.0 + 2 / 3.0 << QTime(14, 0);
    // Five minutes take 60 px here, so an hour is 720 px; 9:03 is 0.15 hours below the start, 108
    // px plus padding.
    QTest::newRow("8.9, 5 min, 9:03") << 8.9 << 5 << 60.0 << 9.05 << 10.0 + 0.15 * 720 << QTime(9, 0);
    // 8.9 is 8:54; the slot around it starts on the clock's 5-minute mark.
    QTest::newRow("8.9, 5 min, top") << 8.9 << 5 << 60.0 << 8.9 << 10.0 << QTime(8, 50);
    QTest::newRow("0-24, 60 min, 23:59") << 0.0 << 60 << 20.0 << 23.99 << 10.0 + 23.99 * 20 << QTime(23, 0);
}

void TestCalendarTimeline::slotToYWithFractionalStart() {
    QFETCH(double, startHour);
    QFETCH(int, slotMinutes);
    QFETCH(double, slotHeight);
    QFETCH(double, hour);
    QFETCH(double, bodyY);
    QFETCH(QTime, slotStart);
    TimelineGeometry g;
    g.dates = {kDay};
    g.startHour = startHour;
    g.endHour = 24.0;
    g.slotMinutes = slotMinutes;
    g.slotHeight = slotHeight;
    // These are body coordinates: the start hour sits at the padding, with no header added. Thirds
    // and tenths of an hour have no exact double, hence tolerances rather than equality.
    QVERIFY(qAbs(g.yForHour(hour) - bodyY) < 1e-6);
    QVERIFY(qAbs(g.hourForY(bodyY) - hour) < 1e-9);
    // The slot is looked up from the pixel, not from the hour in the row, so the whole path from a
    // pointer position to a slot is covered.
    QCOMPARE(g.slotStartAt(kDay, g.hourForY(bodyY)), QDateTime(kDay, slotStart));
}

void TestCalendarTimeline::slotLinesAlignToTheClock() {
    TimelineGeometry g = dayGeometry();
    g.startHour = 8.9;
    g.endHour = 10.25;
    g.slotMinutes = 30;
    // Lines fall on multiples of the slot length from the clock, not from startHour: 8:54 gives a
    // first line at 9:00, and 10:30 is left out because the range ends at 10:15.
    QCOMPARE(g.slotLineHours(), (QList<double>{9.0, 9.5, 10.0}));
    g.startHour = 8.5;
    g.endHour = 9.5;
    // Both ends count when they are on a mark themselves.
    QCOMPARE(g.slotLineHours(), (QList<double>{8.5, 9.0, 9.5}));
}

void TestCalendarTimeline::hitItemVersusEmptySlot_data() {
    QTest::addColumn<QPointF>("offset");  // x in the view, hour for y
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("itemCount");
    QTest::addColumn<int>("liveIndex");
    QTest::addColumn<QDateTime>("dateTime");

    QTest::newRow("empty slot at 14:00") << QPointF(500, 14.0) << int(CalendarHitKind::Slot) << 0 << -1
                                         << QDateTime(kDay, QTime(14, 0));
    QTest::newRow("empty slot at 14:29") << QPointF(500, 14.0 + 29 / 60.0) << int(CalendarHitKind::Slot) << 0 << -1
                                         << QDateTime(kDay, QTime(14, 0));
    // 10:45 reports 10:30, the start of the slot under the pointer, not 10:00 where the item
    // begins.
    QTest::newRow("item, left half") << QPointF(200, 10.75) << int(CalendarHitKind::Item) << 1 << -1
                                     << QDateTime(kDay, QTime(10, 30));
    QTest::newRow("beside the item, right half")
        << QPointF(900, 10.75) << int(CalendarHitKind::Item) << 1 << 0 << QDateTime(kDay, QTime(10, 30));
    // 11:45 is past the stored item's end at 11:30, so the same x now finds a free slot.
    QTest::newRow("item below it ended") << QPointF(200, 11.75) << int(CalendarHitKind::Slot) << 0 << -1
                                         << QDateTime(kDay, QTime(11, 30));
    QTest::newRow("ruler") << QPointF(40, 12.0) << int(CalendarHitKind::Ruler) << 0 << -1 << QDateTime();
}

void TestCalendarTimeline::hitItemVersusEmptySlot() {
    QFETCH(QPointF, offset);
    QFETCH(int, kind);
    QFETCH(int, itemCount);
    QFETCH(int, liveIndex);
    QFETCH(QDateTime, dateTime);
    const TimelineGeometry g = dayGeometry();
    CalendarLayoutCache cache;
    // The cache is told the visible hours separately from the geometry, so both must be given the
    // same range.
    cache.setWindow(g.startHour, g.endHour);
    cache.setItems({itemAt(kDay, QTime(10, 0), 90, "stored")});
    // The live item (10:30-11:00) overlaps the stored one (10:00-11:30), so they share the
    // column's width: stored on the left, live on the right. A point hits just one of them.
    cache.setLiveItem(itemAt(kDay, QTime(10, 30), 30, "live"));

    const CalendarHit hit = hitTestCalendar(g, cache, QPointF(offset.x(), g.viewportYForHour(offset.y())));
    QCOMPARE(int(hit.kind), kind);
    QCOMPARE(hit.items.size(), itemCount);
    QCOMPARE(hit.liveIndex, liveIndex);
    QCOMPARE(hit.dateTime, dateTime);
    if (kind != int(CalendarHitKind::Ruler)) QCOMPARE(hit.date, kDay);
    // A failed QCOMPARE returns from the test, so items[0] is reached only after the size was
    // found to be 1.
    if (itemCount == 1) QCOMPARE(hit.items[0].subject, QString(liveIndex == 0 ? "live" : "stored"));
}

void TestCalendarTimeline::hitFollowsScrolling() {
    TimelineGeometry g = dayGeometry();
    CalendarLayoutCache cache;
    cache.setWindow(g.startHour, g.endHour);
    const CalendarHit header = hitTestCalendar(g, cache, QPointF(500, 40));
    QCOMPARE(header.kind, CalendarHitKind::Header);
    QCOMPARE(header.date, kDay);

    g.scrollY = 400.0;  // five hours
    // One pixel into the body is 401 px below 8:00 once scrolled, about 13:00:45, which rounds
    // down to the 13:00 slot.
    const double y = g.headerHeight + g.bodyPadding + 1.0;
    QCOMPARE(hitTestCalendar(g, cache, QPointF(500, y)).dateTime, QDateTime(kDay, QTime(13, 0)));
    // The header stays put over the scrolled body.
    QCOMPARE(hitTestCalendar(g, cache, QPointF(500, 40)).kind, CalendarHitKind::Header);
}

void TestCalendarTimeline::weekColumnsStartOnMonday_data() {
    QTest::addColumn<QDate>("display");
    QTest::addColumn<QDate>("monday");
    // Sunday closes the week, so it goes back six days instead of opening the next one.
    QTest::newRow("Sunday") << QDate(2026, 12, 20) << QDate(2026, 12, 14);
    QTest::newRow("Monday") << QDate(2026, 12, 14) << QDate(2026, 12, 14);
    QTest::newRow("Wednesday") << QDate(2026, 12, 16) << QDate(2026, 12, 14);
    QTest::newRow("across a year") << QDate(2027, 1, 1) << QDate(2026, 12, 28);
}

void TestCalendarTimeline::weekColumnsStartOnMonday() {
    QFETCH(QDate, display);
    QFETCH(QDate, monday);
    ManualClock clock(QDateTime(QDate(2026, 6, 1), QTime(12, 0)));
    CalendarController controller(clock);
    controller.setViewKind(CalendarViewKind::Week);
    // The spy is created after the switch to the week view, so that only signals from
    // setDisplayDate are counted.
    QSignalSpy dates(&controller, &CalendarController::visibleDatesChanged);
    controller.setDisplayDate(QDateTime(display, QTime(15, 0)));
    QCOMPARE(dates.size(), 1);
    const QList<QDate> visible = controller.visibleDates();
    QCOMPARE(visible.size(), 7);
    for (int i = 0; i < 7; ++i) QCOMPARE(visible[i], monday.addDays(i));
    QCOMPARE(dates.first().first().value<QList<QDate>>(), visible);

    TimelineGeometry g;
    g.dates = visible;
    // The ruler takes the first 90 px, leaving 100 px for each of the seven days.
    g.viewportWidth = 90 + 7 * 100;
    QCOMPARE(g.dates[g.columnAt(95)], monday);
    QCOMPARE(g.dates[g.columnAt(90 + 6 * 100 + 50)], monday.addDays(6));
    // Over the ruler there is no column; -1 must be checked for before it is used to index dates.
    QCOMPARE(g.columnAt(89), -1);

    // The same date again changes nothing.
    controller.setDisplayDate(QDateTime(display, QTime(9, 0)));
    QCOMPARE(dates.size(), 1);
}

void TestCalendarTimeline::visibleHoursAreKeptSane_data() {
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("expectedStart");
    QTest::addColumn<double>("expectedEnd");
    QTest::newRow("fractions kept") << 8.9 << 10.9 << 8.9 << 10.9;
    QTest::newRow("clamped to the day") << -2.0 << 30.0 << 0.0 << 24.0;
    QTest::newRow("swapped") << 17.0 << 8.5 << 8.5 << 17.0;
    // The range never ends up empty: equal hours are spread to one minute, 5:00-5:01. At 24 there
    // is no room after, so the next row moves the start back to 23:59 instead.
    QTest::newRow("empty widened") << 5.0 << 5.0 << 5.0 << 5.0 + 1 / 60.0;
    QTest::newRow("empty at the end") << 24.0 << 24.0 << 24.0 - 1 / 60.0 << 24.0;
}

void TestCalendarTimeline::visibleHoursAreKeptSane() {
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(double, expectedStart);
    QFETCH(double, expectedEnd);
    ManualClock clock(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
    CalendarController controller(clock);
    controller.setVisibleHours(start, end);
    // QCOMPARE on doubles allows a tiny relative error, except against 0.0, where the clamped
    // start has to match exactly.
    QCOMPARE(controller.visibleStartHour(), expectedStart);
    QCOMPARE(controller.visibleEndHour(), expectedEnd);
}

void TestCalendarTimeline::navigationStaysWithinBounds() {
    ManualClock clock(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    CalendarController controller(clock);
    QVERIFY(!controller.hasDisplayDate());
    // Until a display date is set, the effective date is the clock's today.
    QCOMPARE(controller.effectiveDate(), QDate(2026, 12, 16));

    controller.setViewKind(CalendarViewKind::Week);
    controller.setDateBounds(QDate(2026, 12, 1), QDate(2026, 12, 16));
    controller.setDisplayDate(QDate(2026, 12, 16));
    QVERIFY(!controller.canGoForward());
    // Paging at the bound does nothing, even when called without asking canGoForward first.
    controller.forward();
    QCOMPARE(controller.effectiveDate(), QDate(2026, 12, 16));

    controller.backward();
    QCOMPARE(controller.effectiveDate(), QDate(2026, 12, 9));
    controller.backward();
    QCOMPARE(controller.effectiveDate(), QDate(2026, 12, 2));
    controller.backward();
    // A week back from 2 December would be 25 November, so the step is cut short at the lower
    // bound.
    QCOMPARE(controller.effectiveDate(), QDate(2026, 12, 1));
    // The bounds limit the display date, not the columns: 1 December is a Tuesday, so its week
    // still shows Monday 30 November.
    QCOMPARE(controller.visibleDates().first(), QDate(2026, 11, 30));
    QVERIFY(!controller.canGoBackward());

    // Narrowing the bounds pulls the display date in.
    controller.setDateBounds(QDate(2026, 12, 5), QDate(2026, 12, 16));
    QCOMPARE(controller.effectiveDate(), QDate(2026, 12, 5));

    // The day view keeps the wall-clock time while paging.
    controller.setViewKind(CalendarViewKind::Day);
    controller.setDisplayDate(QDateTime(QDate(2026, 12, 10), QTime(14, 30)));
    controller.forward();
    QCOMPARE(controller.displayDate(), QDateTime(QDate(2026, 12, 11), QTime(14, 30)));
}

// The guiless main creates only a QCoreApplication, so tests added here can't use widgets.
QTEST_GUILESS_MAIN(TestCalendarTimeline)
#include "tst_calendartimeline.moc"
