/*
 * Checks that paging a day moves the shown date by one calendar date and keeps its time of day
 * across both clock changes, and that the window around now follows the wall clock. Each case
 * builds its own DayWindowState on a ManualClock. The date-times name no zone, so they take the
 * local zone of the process.
 */
#include "platform/clock.h"
#include "time/daywindowstate.h"

#include <QTest>

// Runs in Europe/Berlin: 2026-03-29 has 23 hours, 2026-10-25 has 25.
class TestDayPagingDst : public QObject {
    Q_OBJECT

private slots:
    void pagingMovesOneCalendarDate_data() {
        QTest::addColumn<QDateTime>("shown");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QDate>("expected");
        // Both times lie within an hour of midnight, where a step of 24 elapsed hours can miss: 28
        // March 23:30 plus 24 hours is 30 March 00:30, which skips the 29th, and 25 October 00:30
        // plus 24 hours is 23:30 on the same date.
        const QTime late(23, 30), early(0, 30);
        QTest::newRow("spring, next from the evening before")
            << QDateTime(QDate(2026, 3, 28), late) << true << QDate(2026, 3, 29);
        QTest::newRow("spring, next from the short day")
            << QDateTime(QDate(2026, 3, 29), late) << true << QDate(2026, 3, 30);
        QTest::newRow("spring, previous from just after midnight")
            << QDateTime(QDate(2026, 3, 30), early) << false << QDate(2026, 3, 29);
        QTest::newRow("spring, previous onto the short day")
            << QDateTime(QDate(2026, 3, 29), early) << false << QDate(2026, 3, 28);
        QTest::newRow("autumn, next from the long day")
            << QDateTime(QDate(2026, 10, 25), early) << true << QDate(2026, 10, 26);
        QTest::newRow("autumn, next onto the long day")
            << QDateTime(QDate(2026, 10, 24), early) << true << QDate(2026, 10, 25);
        QTest::newRow("autumn, previous from late")
            << QDateTime(QDate(2026, 10, 26), late) << false << QDate(2026, 10, 25);
        QTest::newRow("autumn, previous from the long day late")
            << QDateTime(QDate(2026, 10, 25), late) << false << QDate(2026, 10, 24);
    }
    void pagingMovesOneCalendarDate() {
        QFETCH(QDateTime, shown);
        QFETCH(bool, forward);
        QFETCH(QDate, expected);
        QVERIFY(shown.isValid());
        // The clock stands at 1 June, far from every row, so a result taken from now instead of
        // the shown date would fail.
        ManualClock clock(QDateTime(QDate(2026, 6, 1), QTime(12, 0)));
        DayWindowState state(clock, std::make_unique<ManualTicker>());
        state.setDisplayDate(shown);
        forward ? state.nextDay() : state.prevDay();
        QCOMPARE(state.displayDate()->date(), expected);
        QCOMPARE(state.displayDate()->time(), shown.time());
    }

    void windowUsesWallClockOnShortDay() {
        ManualClock clock(QDateTime(QDate(2026, 3, 29), QTime(10, 30)));
        DayWindowState state(clock, std::make_unique<ManualTicker>());
        state.updateWindowAroundNow(120);
        // 10:30 is 10.5 on the wall clock and the window starts 1.6 hours earlier, at 8.9. Only
        // 9.5 hours have passed since midnight on this day, so counting elapsed time would give
        // 7.9.
        QVERIFY(qAbs(state.visibleStartHour() - 8.9) < 1e-9);
    }
};

QTEST_GUILESS_MAIN(TestDayPagingDst)
#include "tst_daywindowstate_dst.moc"
