#include "model/daypager.h"
#include "platform/clock.h"
#include "platform/localzone.h"

#include <QTest>

// Run once per zone (see CMakeLists.txt): the paging rules must hold in a
// zone that skips midnight as in those that move the clocks at night.
class TestDayPager : public QObject {
    Q_OBJECT
private slots:
    void startsOnTodayAndComesBack() {
        ManualClock clock(QDateTime(QDate(2026, 3, 29), QTime(23, 30)));
        DayPager pager(clock);
        QCOMPARE(pager.date(), QDate(2026, 3, 29));
        QVERIFY(pager.isToday());
        pager.nextDay();
        QVERIFY(!pager.isToday());
        clock.set(QDateTime(QDate(2026, 3, 30), QTime(0, 10)));
        QVERIFY(pager.isToday());  // today follows the clock, the date does not
        pager.setDate(QDate());
        QCOMPARE(pager.date(), QDate(2026, 3, 30));
        pager.setDate(QDate(2020, 1, 1));
        pager.goToday();
        QCOMPARE(pager.date(), QDate(2026, 3, 30));
    }

    // A year of paging forward and back through every transition of the
    // zone: one calendar date per step, spans that tile time without gaps,
    // each 23, 24 or 25 hours long and starting at the day's first minute.
    void pagesOneCalendarDateAcrossEveryTransition() {
        ManualClock clock(QDateTime(QDate(2026, 1, 1), QTime(12, 0)));
        DayPager pager(clock);
        for (int step = 0; step < 366; ++step) {
            const QDate before = pager.date();
            const QDateTime end = pager.nextDayStart();
            pager.nextDay();
            QCOMPARE(pager.date(), before.addDays(1));
            QCOMPARE(pager.dayStart(), end);
            checkDay(pager);
        }
        for (int step = 0; step < 366; ++step) {
            const QDateTime start = pager.dayStart();
            pager.previousDay();
            QCOMPARE(pager.nextDayStart(), start);
            checkDay(pager);
        }
        QCOMPARE(pager.date(), QDate(2026, 1, 1));
    }

    void dayStartWhereMidnightIsSkipped() {
        if (qgetenv("TZ") != "America/Santiago") QSKIP("only Santiago skips midnight");
        ManualClock clock(QDateTime(QDate(2026, 9, 5), QTime(12, 0)));
        DayPager pager(clock);
        pager.nextDay();
        QCOMPARE(pager.date(), QDate(2026, 9, 6));
        QCOMPARE(pager.dayStart().time(), QTime(1, 0));
        QCOMPARE(pager.dayStart().msecsTo(pager.nextDayStart()), qint64(23) * 3600 * 1000);
    }

private:
    static void checkDay(const DayPager& pager) {
        const QDateTime start = pager.dayStart();
        QVERIFY(start.isValid());
        QCOMPARE(start.date(), pager.date());
        if (QDateTime(pager.date(), QTime(0, 0)).isValid())
            QCOMPARE(start.time(), QTime(0, 0));
        else
            QVERIFY(!QDateTime(pager.date(), start.time().addSecs(-60)).isValid());
        const qint64 hours = start.msecsTo(pager.nextDayStart()) / (3600 * 1000);
        QVERIFY2(hours >= 23 && hours <= 25, qPrintable(pager.date().toString(Qt::ISODate)));
    }
};

QTEST_GUILESS_MAIN(TestDayPager)
#include "tst_daypager.moc"
