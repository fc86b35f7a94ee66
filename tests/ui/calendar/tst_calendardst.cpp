// Runs in Europe/London: clocks go forward at 01:00 on 2026-03-29 (01:00-02:00
// does not exist) and back at 02:00 on 2026-10-25 (01:00-02:00 happens twice).
// The timeline is wall-clock hours: positions come from the time the clock
// shows; a slot in the skipped hour starts when the clock resumes (02:00); a
// repeated slot starts at its first occurrence.
#include "ui/calendar/calendarhit.h"
#include "ui/calendar/calendarlayoutcache.h"
#include "ui/calendar/timelinegeometry.h"

#include <QTest>
#include <QTimeZone>

namespace {
const QDate kSpring(2026, 3, 29);
const QDate kAutumn(2026, 10, 25);

QDateTime utc(QDate d, int h, int m) { return QDateTime(d, QTime(h, m), QTimeZone::utc()); }
}  // namespace

class TestCalendarDst : public QObject {
    Q_OBJECT
private slots:
    void zoneIsLondon();
    void slotDateTimes_data();
    void slotDateTimes();
    void itemsArePlacedByWallClock();
    void hitInTheSkippedHour();
};

void TestCalendarDst::zoneIsLondon() {
    QCOMPARE(QDateTime(kSpring, QTime(0, 30)).offsetFromUtc(), 0);
    QCOMPARE(QDateTime(kSpring, QTime(3, 0)).offsetFromUtc(), 3600);
}

void TestCalendarDst::slotDateTimes_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QDateTime>("instant");
    QTest::newRow("spring 00:30") << kSpring << 30 << utc(kSpring, 0, 30);
    QTest::newRow("spring 00:59") << kSpring << 59 << utc(kSpring, 0, 59);
    QTest::newRow("spring 01:00 skipped") << kSpring << 60 << utc(kSpring, 1, 0);
    QTest::newRow("spring 01:30 skipped") << kSpring << 90 << utc(kSpring, 1, 0);
    QTest::newRow("spring 02:00") << kSpring << 120 << utc(kSpring, 1, 0);
    QTest::newRow("spring 02:30") << kSpring << 150 << utc(kSpring, 1, 30);
    QTest::newRow("spring 14:00") << kSpring << 840 << utc(kSpring, 13, 0);
    QTest::newRow("autumn 00:30") << kAutumn << 30 << utc(kAutumn.addDays(-1), 23, 30);
    QTest::newRow("autumn 01:30 first time") << kAutumn << 90 << utc(kAutumn, 0, 30);
    QTest::newRow("autumn 02:00") << kAutumn << 120 << utc(kAutumn, 2, 0);
    QTest::newRow("autumn 14:00") << kAutumn << 840 << utc(kAutumn, 14, 0);
}

void TestCalendarDst::slotDateTimes() {
    QFETCH(QDate, date);
    QFETCH(int, minute);
    QFETCH(QDateTime, instant);
    const QDateTime t = TimelineGeometry::wallClockDateTime(date, minute);
    QVERIFY(t.isValid());
    QCOMPARE(t.toUTC(), instant);
    QCOMPARE(t.date(), date);
}

void TestCalendarDst::itemsArePlacedByWallClock() {
    // 00:30 GMT to 03:30 BST lasts two hours but spans three on the clock.
    CalendarItem spring{
        Instant(utc(kSpring, 0, 30)), Instant(utc(kSpring, 2, 30)), "spring", 0xFFFF0000u, std::nullopt, QString()};
    const QList<TilePlacement> s = layoutDayTiles({spring}, kSpring, 0, 24);
    QCOMPARE(s.size(), 1);
    QCOMPARE(s[0].startHour, 0.5);
    QCOMPARE(s[0].endHour, 3.5);

    // 01:10 BST to 01:20 GMT lasts 70 minutes but shows 10 on the clock.
    CalendarItem autumn{
        Instant(utc(kAutumn, 0, 10)), Instant(utc(kAutumn, 1, 20)), "autumn", 0xFFFF0000u, std::nullopt, QString()};
    const QList<TilePlacement> a = layoutDayTiles({autumn}, kAutumn, 0, 24);
    QCOMPARE(a.size(), 1);
    QVERIFY(qAbs(a[0].startHour - (1 + 10 / 60.0)) < 1e-9);
    QVERIFY(qAbs(a[0].endHour - (1 + 20 / 60.0)) < 1e-9);

    // 01:50 BST to 01:10 GMT runs backwards on the clock: shown at its start.
    CalendarItem back{
        Instant(utc(kAutumn, 0, 50)), Instant(utc(kAutumn, 1, 10)), "back", 0xFFFF0000u, std::nullopt, QString()};
    const QList<TilePlacement> b = layoutDayTiles({back}, kAutumn, 0, 24);
    QCOMPARE(b.size(), 1);
    QCOMPARE(b[0].startHour, b[0].endHour);
}

void TestCalendarDst::hitInTheSkippedHour() {
    TimelineGeometry g;
    g.dates = {kSpring};
    g.startHour = 0.0;
    g.endHour = 6.0;
    g.slotMinutes = 30;
    g.slotHeight = 30.0;
    g.viewportWidth = 600;
    CalendarLayoutCache cache;
    cache.setWindow(0, 6);
    const CalendarHit skipped = hitTestCalendar(g, cache, QPointF(300, g.viewportYForHour(1.6)));
    QCOMPARE(skipped.kind, CalendarHitKind::Slot);
    QCOMPARE(skipped.dateTime.toUTC(), utc(kSpring, 1, 0));
    const CalendarHit after = hitTestCalendar(g, cache, QPointF(300, g.viewportYForHour(2.6)));
    QCOMPARE(after.dateTime, QDateTime(kSpring, QTime(2, 30)));
}

QTEST_GUILESS_MAIN(TestCalendarDst)
#include "tst_calendardst.moc"
