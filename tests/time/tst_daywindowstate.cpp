/*
 * Tests the state behind a day and week view (visible hours, shown date, following the clock,
 * zoom, proposed entry times) and the time formatting helpers used with it. Each state test builds
 * its own Fixture, whose clock and ticker stand still until the test moves them, so results don't
 * depend on real time. The usual path is to open the state, advance the clock, fire the ticker or
 * call a navigation method, then compare hours, dates and tooltips. Tests with a matching _data
 * slot run once per row. The formatting tests call the timefmt functions directly and need no
 * fixture.
 */
#include "platform/clock.h"
#include "time/daywindowstate.h"
#include "time/timeformat.h"

#include <QSignalSpy>
#include <QTest>

class TestDayWindowState : public QObject {
    Q_OBJECT

private:
    // Every time lies on one fixed date. The week tests depend on it being a Tuesday, since they
    // expect Monday the 9th to Sunday the 15th around it.
    static QDateTime at(int h, int m, int s = 0) { return QDateTime(QDate(2026, 3, 10), QTime(h, m, s)); }

    struct Fixture {
        // Members are initialized in declaration order: the clock and ticker must exist before the
        // state that is built from them. The state reads this clock on later calls, so it also has
        // to be destroyed first, which the reverse destruction order gives.
        ManualClock clock;
        // Non-owning: the unique_ptr handed to the state owns the ticker. The raw pointer is kept
        // so that tests can fire it and read its interval, and is valid only while state lives.
        ManualTicker* ticker;
        DayWindowState state;
        explicit Fixture(const QDateTime& now)
            : clock(now), ticker(new ManualTicker), state(clock, std::unique_ptr<Ticker>(ticker)) {}
    };

private slots:
    // Qt Test calls the _data slot first, then the slot of the same name once per row. QFETCH
    // finds columns by name, so the names and types must match addColumn.
    void windowAroundNow_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        // Now sits 80 % into the window: 120 minutes put 1.6 h before 10.5 and 0.4 h after it,
        // giving 8.9 to 10.9.
        QTest::newRow("10:30, 2 h") << at(10, 30) << 120 << 8.9 << 10.9;
        QTest::newRow("00:30, 2 h slides to midnight") << at(0, 30) << 120 << 0.0 << 2.0;
        // Placed at 80 %, nine hours would run from about 16.6 to 25.6. The window keeps its
        // length and slides back to end at 24. The row above does the same at midnight, where 0.5
        // - 1.6 would be negative.
        QTest::newRow("23:50, 9 h slides to end of day") << at(23, 50) << 540 << 15.0 << 24.0;
        QTest::newRow("seconds ignored") << at(10, 30, 59) << 60 << 9.7 << 10.7;
        QTest::newRow("30 min") << at(12, 0) << 30 << 11.6 << 12.1;
    }
    void windowAroundNow() {
        QFETCH(QDateTime, now);
        QFETCH(int, minutes);
        QFETCH(double, start);
        QFETCH(double, end);
        Fixture f(now);
        f.state.updateWindowAroundNow(minutes);
        // The hours are computed fractions, so they are compared with an absolute tolerance, which
        // also works when the expected value is 0.
        QVERIFY2(qAbs(f.state.visibleStartHour() - start) < 1e-9,
                 qPrintable(QString::number(f.state.visibleStartHour())));
        QVERIFY2(qAbs(f.state.visibleEndHour() - end) < 1e-9, qPrintable(QString::number(f.state.visibleEndHour())));
        // The display date keeps the full time, seconds included, even though the window's
        // position drops them.
        QCOMPARE(f.state.displayDate(), std::optional<QDateTime>(now));
    }

    void openingFollowsNowInTwoHourWindow() {
        Fixture f(at(10, 30));
        // There is no display date until open() or another call sets one.
        QVERIFY(!f.state.displayDate());
        f.state.open();
        QVERIFY(f.state.followNow());
        QCOMPARE(f.state.windowMinutes(), std::optional<int>(120));
        QVERIFY(f.state.isFollowTimerActive());
        // From an exact minute the next tick is a whole minute away, plus the small delay that
        // makes it land after the minute has changed.
        QCOMPARE(f.ticker->interval(), 60'000 + TickLateMs);
        QCOMPARE(f.state.windowToolTip(), QStringLiteral("Time window (2 hours)"));
        QCOMPARE(f.state.followToolTip(), QStringLiteral("Disable follow now"));

        // The follow timer moves the window with the clock, just after each
        // minute of it.
        f.clock.advanceMs(30 * 60'000 + 20'500);
        // Advancing the clock doesn't move the window here; firing the ticker does. It is now
        // 11:00:20.5, and with the seconds dropped the window starts at 11.0 - 1.6 = 9.4.
        f.ticker->fire();
        QVERIFY(qAbs(f.state.visibleStartHour() - 9.4) < 1e-9);
        // The timer is set again for the rest of the current minute, 60,000 - 20,500 = 39,500 ms,
        // so ticks stay aligned to minutes instead of drifting.
        QCOMPARE(f.ticker->interval(), 39'500 + TickLateMs);
    }

    // A hidden screen does not follow; shown again, it catches up with now.
    void pausedFollowingCatchesUp() {
        Fixture f(at(10, 30));
        f.state.open();
        f.state.pauseFollowing();
        QVERIFY(!f.state.isFollowTimerActive());
        // Pausing stops only the timer. The wish to follow is kept, and it is what lets
        // resumeFollowing() start the timer again.
        QVERIFY(f.state.followNow());
        f.clock.advanceMs(30 * 60'000);
        QVERIFY(!f.ticker->fire());
        // Resuming moves the window at once, without waiting for a tick: at 11:00 it starts at
        // 9.4.
        f.state.resumeFollowing();
        QVERIFY(f.state.isFollowTimerActive());
        QVERIFY(qAbs(f.state.visibleStartHour() - 9.4) < 1e-9);

        f.state.nextDay();  // not following: stays still
        f.state.pauseFollowing();
        f.state.resumeFollowing();
        QVERIFY(!f.state.isFollowTimerActive());
        QCOMPARE(f.state.displayDate()->date(), QDate(2026, 3, 11));
    }

    void nextDayThenToday() {
        Fixture f(at(10, 30));
        f.state.open();
        f.state.nextDay();
        QVERIFY(!f.state.followNow());
        QVERIFY(!f.state.isFollowTimerActive());
        QCOMPARE(f.state.displayDate()->date(), QDate(2026, 3, 11));
        QCOMPARE(f.state.followToolTip(), QStringLiteral("Enable follow now"));
        // An hour passes while another day is shown, so goToday() must read the clock again: the
        // display date becomes 11:30 and the window starts at 11.5 - 1.6 = 9.9.
        f.clock.advanceMs(60 * 60'000);
        f.state.goToday();
        QVERIFY(f.state.followNow());
        QVERIFY(f.state.isFollowTimerActive());
        QCOMPARE(f.state.displayDate(), std::optional<QDateTime>(at(11, 30)));
        QVERIFY(qAbs(f.state.visibleStartHour() - 9.9) < 1e-9);
    }

    // The week view pages by whole weeks and shows Monday to Sunday of the
    // display date; leaving it keeps the date, and the window stays as chosen.
    void weekViewPagesByWeek() {
        Fixture f(at(10, 30));  // a Tuesday
        f.state.open();
        const double start = f.state.visibleStartHour();
        // Created after open(), so that signals sent while opening are not counted.
        QSignalSpy changed(&f.state, &DayWindowState::changed);
        f.state.setWeekView(true);
        QCOMPARE(changed.count(), 1);
        // Setting the value it already has must not send changed again.
        f.state.setWeekView(true);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(f.state.shownSpan(), std::make_pair(QDate(2026, 3, 9), QDate(2026, 3, 15)));
        QVERIFY(f.state.followNow());
        QCOMPARE(f.state.visibleStartHour(), start);
        // On today's week the manual entry still proposes now.
        QCOMPARE(f.state.manualEntryRange().first, at(10, 30));

        // In week view the day buttons step seven days, from the 10th to the 17th, and keep the
        // time of day. Paging ends following, and away from today the proposed entry starts at
        // 9:00.
        f.state.nextDay();
        QCOMPARE(f.state.effectiveDisplayDate(), QDateTime(QDate(2026, 3, 17), QTime(10, 30)));
        QCOMPARE(f.state.shownSpan(), std::make_pair(QDate(2026, 3, 16), QDate(2026, 3, 22)));
        QVERIFY(!f.state.followNow());
        QVERIFY(!f.state.isFollowTimerActive());
        QCOMPARE(f.state.manualEntryRange().first, QDateTime(QDate(2026, 3, 17), QTime(9, 0)));

        // Two steps back go from the 17th through the 10th to the 3rd, whose week begins on Monday
        // the 2nd.
        f.state.prevDay();
        f.state.prevDay();
        QCOMPARE(f.state.shownSpan(), std::make_pair(QDate(2026, 3, 2), QDate(2026, 3, 8)));

        f.state.goToday();
        QCOMPARE(f.state.shownSpan(), std::make_pair(QDate(2026, 3, 9), QDate(2026, 3, 15)));
        QVERIFY(f.state.followNow());

        f.state.setWeekView(false);
        QCOMPARE(f.state.shownSpan(), std::make_pair(QDate(2026, 3, 10), QDate(2026, 3, 10)));
        // With week view off, the same call steps a single day again.
        f.state.nextDay();
        QCOMPARE(f.state.shownSpan(), std::make_pair(QDate(2026, 3, 11), QDate(2026, 3, 11)));
    }

    void fixedWindowsDisableFollow_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("full day") << 0 << 0.0 << 24.0 << "Time window (Full day)";
        // The en dash is not ASCII, so the text is decoded explicitly as UTF-8.
        QTest::newRow("workday") << 1 << 7.0 << 18.0 << QString::fromUtf8("Time window (Workday (7\u201318))");
        QTest::newRow("custom") << 2 << 6.0 << 20.0 << "Time window (Custom)";
    }
    void fixedWindowsDisableFollow() {
        QFETCH(int, which);
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(QString, tooltip);
        Fixture f(at(10, 30));
        f.state.open();
        // Pages away first, so that the full day and workday rows can show the return to today.
        f.state.nextDay();
        if (which == 0) f.state.applyWindow(DayWindowState::FullDay, std::nullopt);
        if (which == 1) f.state.applyWorkday();
        if (which == 2) f.state.applyCustomRange(6, 20);
        QCOMPARE(f.state.visibleStartHour(), start);
        QCOMPARE(f.state.visibleEndHour(), end);
        QVERIFY(!f.state.followNow());
        // A fixed window has no length in minutes. Following needs one to place the window around
        // now, so the toggle is unavailable and goToday() below doesn't start it either.
        QVERIFY(!f.state.windowMinutes());
        QVERIFY(!f.state.isFollowTimerActive());
        QVERIFY(!f.state.canToggleFollow());
        QCOMPARE(f.state.followToolTip(), QStringLiteral("Follow now (select a window first)"));
        QCOMPARE(f.state.windowToolTip(), tooltip);
        if (which != 2) QCOMPARE(f.state.displayDate()->date(), QDate(2026, 3, 10));  // back on today
        f.state.toggleFollowNow();                                                    // nothing to follow
        QVERIFY(!f.state.followNow());
        f.state.goToday();
        QVERIFY(!f.state.followNow());
    }

    // Where the calendar scrolls: now 60 % down the view when now is in the
    // window on the shown day, else the window's start (never above it).
    // The default zoom draws 720 px per hour.
    void scrollFocusHour_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("workday");
        QTest::addColumn<int>("daysAway");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<double>("hour");
        // At 720 px per hour a 720 px view shows one hour, 60 % of which lies above now: 10.5 -
        // 0.6 = 9.9.
        QTest::newRow("now in view") << at(10, 30) << false << 0 << 720 << 9.9;
        QTest::newRow("other day") << at(10, 30) << false << 1 << 720 << 0.0;
        // 7200 px show ten hours, so the result would be six hours before 0:10; it is held at the
        // window's start.
        QTest::newRow("tall view clamps to start") << at(0, 10) << false << 0 << 7200 << 0.0;
        // A height below one pixel counts as one pixel, which leaves an offset of 0.6 / 720 h.
        QTest::newRow("no height") << at(10, 30) << false << 0 << -50 << 10.5 - 0.6 / 720;
        QTest::newRow("now after the workday") << at(20, 0) << true << 0 << 720 << 7.0;
        QTest::newRow("now in the workday") << at(12, 0) << true << 0 << 720 << 11.4;
    }
    void scrollFocusHour() {
        QFETCH(QDateTime, now);
        QFETCH(bool, workday);
        QFETCH(int, daysAway);
        QFETCH(int, pixels);
        QFETCH(double, hour);
        // The state is not opened, so rows without the workday use the initial window, which
        // starts at 0.
        Fixture f(now);
        if (workday) f.state.applyWorkday();
        const double got = f.state.scrollFocusHour(now.date().addDays(daysAway), pixels);
        QVERIFY2(qAbs(got - hour) < 1e-9, qPrintable(QString::number(got, 'f', 6)));
    }

    // After paging, a timed window is placed around now once and does not
    // start following by itself.
    void timedWindowAfterPagingDoesNotFollow() {
        Fixture f(at(10, 30));
        f.state.open();
        f.state.prevDay();
        f.state.applyWindow("4 hours", 240);
        QVERIFY(!f.state.followNow());
        QVERIFY(!f.state.isFollowTimerActive());
        // Four hours put 3.2 h before now: 10.5 - 3.2 = 7.3.
        QVERIFY(qAbs(f.state.visibleStartHour() - 7.3) < 1e-9);
        f.state.toggleFollowNow();
        QVERIFY(f.state.followNow());
        QVERIFY(f.state.isFollowTimerActive());
        f.state.toggleFollowNow();
        QVERIFY(!f.state.followNow());
        QVERIFY(!f.state.isFollowTimerActive());
    }

    void zoom_data() {
        QTest::addColumn<QString>("steps");  // i = in, o = out
        QTest::addColumn<int>("minutes");
        QTest::addColumn<double>("height");
        // Zooming starts at 5 minutes and height 60. Each step in adds 10 to the height, even when
        // the interval can't get finer.
        QTest::newRow("in at the finest") << "i" << 5 << 70.0;
        // Five steps of 10 would leave a height of 10, but it stops at 20, just as the interval
        // stops at 60 minutes.
        QTest::newRow("five outs") << "ooooo" << 60 << 20.0;
        QTest::newRow("out, out, in") << "ooi" << 10 << 50.0;
        QTest::newRow("out to 60 and back") << "ooooiiii" << 5 << 60.0;
        // Twelve steps would reach 180 without the cap.
        QTest::newRow("height caps at 160") << "iiiiiiiiiiii" << 5 << 160.0;
    }
    void zoom() {
        QFETCH(QString, steps);
        QFETCH(int, minutes);
        QFETCH(double, height);
        Fixture f(at(10, 30));
        for (QChar c : steps) c == 'i' ? f.state.zoomIn() : f.state.zoomOut();
        QCOMPARE(f.state.intervalMinutes(), minutes);
        QCOMPARE(f.state.intervalHeight(), height);
    }

    void manualEntryRange_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("dayOffset");
        QTest::addColumn<QDateTime>("start");
        QTest::newRow("today 10:01") << at(10, 1) << 0 << at(10, 30);
        // Seconds are dropped before rounding, so 10:00:40 counts as 10:00 and is already on a
        // half hour.
        QTest::newRow("today 10:00:40") << at(10, 0, 40) << 0 << at(10, 0);
        QTest::newRow("another day") << at(15, 17) << -1 << QDateTime(QDate(2026, 3, 9), QTime(9, 0));
        // Rounding up may cross midnight, so the start carries the next day's date.
        QTest::newRow("today 23:45") << at(23, 45) << 0 << QDateTime(QDate(2026, 3, 11), QTime(0, 0));
    }
    void manualEntryRange() {
        QFETCH(QDateTime, now);
        QFETCH(int, dayOffset);
        QFETCH(QDateTime, start);
        Fixture f(now);
        f.state.open();
        // With offset 0 the date set by open() stays, which is the today case.
        if (dayOffset) f.state.setDisplayDate(now.addDays(dayOffset));
        const auto [s, e] = f.state.manualEntryRange();
        QCOMPARE(s, start);
        QCOMPARE(e, start.addSecs(1800));
    }

    void roundUpToNextHalfHour_data() {
        QTest::addColumn<QDateTime>("in");
        QTest::addColumn<QDateTime>("out");
        QTest::newRow("10:00:40") << at(10, 0, 40) << at(10, 0);
        QTest::newRow("10:01") << at(10, 1) << at(10, 30);
        QTest::newRow("10:45") << at(10, 45) << at(11, 0);
        QTest::newRow("10:30:59") << at(10, 30, 59) << at(10, 30);
        QTest::newRow("23:45") << at(23, 45) << QDateTime(QDate(2026, 3, 11), QTime(0, 0));
    }
    void roundUpToNextHalfHour() {
        QFETCH(QDateTime, in);
        QFETCH(QDateTime, out);
        QCOMPARE(timefmt::roundUpToNextHalfHour(in), out);
    }

    void formatElapsedTime_data() {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "00:00";
        // Part seconds are cut off, not rounded, so a running timer never shows a second early.
        QTest::newRow("59.9 s") << qint64(59'900) << "00:59";
        QTest::newRow("59:59") << qint64(3599'999) << "59:59";
        QTest::newRow("exactly an hour") << qint64(3600'000) << "1:00:00";
        QTest::newRow("1 h 2 min 5 s") << qint64(3725'000) << "1:02:05";
        QTest::newRow("23:59:59") << qint64(86399'000) << "23:59:59";
        QTest::newRow("exactly a day") << qint64(86400'000) << "1 d 00:00:00";
        // 97,929 s is 86,400 for the day, 10,800 for three hours, 720 for twelve minutes and 9
        // more. Hours get two digits only once days are shown.
        QTest::newRow("1 d 3 h 12 min 9 s") << qint64(97'929'000) << "1 d 03:12:09";
        QTest::newRow("69 h") << qint64(69LL * 3600'000) << "2 d 21:00:00";
        QTest::newRow("negative") << qint64(-5000) << "00:00";
    }
    void formatElapsedTime() {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(timefmt::formatElapsedTime(ms), text);
    }

    void formatHour_data() {
        QTest::addColumn<double>("hour");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0.0 << "12:00 AM";
        // The end of the day reads the same as its start.
        QTest::newRow("24") << 24.0 << "12:00 AM";
        QTest::newRow("8") << 8.0 << "8:00 AM";
        QTest::newRow("12") << 12.0 << "12:00 PM";
        QTest::newRow("13") << 13.0 << "1:00 PM";
        QTest::newRow("23") << 23.0 << "11:00 PM";
    }
    void formatHour() {
        QFETCH(double, hour);
        QFETCH(QString, text);
        QCOMPARE(timefmt::formatHour(hour), text);
    }

    void buttonTime() {
        QCOMPARE(timefmt::formatButtonTime(at(0, 5)), QStringLiteral("12:05 AM"));
        QCOMPARE(timefmt::formatButtonTime(at(13, 7)), QStringLiteral("1:07 PM"));
        QCOMPARE(timefmt::formatButtonTime(at(12, 0)), QStringLiteral("12:00 PM"));
    }

    void hourRange_data() {
        QTest::addColumn<double>("visibleStart");
        QTest::addColumn<double>("visibleEnd");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        // The start is rounded down and the end up to whole hours, so the range covers the whole
        // visible window.
        QTest::newRow("8.9 to 10.9") << 8.9 << 10.9 << 8 << 11;
        QTest::newRow("23.5 to 24") << 23.5 << 24.0 << 23 << 24;
        QTest::newRow("full day") << 0.0 << 24.0 << 0 << 24;
        QTest::newRow("at midnight start") << 0.0 << 0.5 << 0 << 1;
    }
    void hourRange() {
        QFETCH(double, visibleStart);
        QFETCH(double, visibleEnd);
        QFETCH(int, start);
        QFETCH(int, end);
        QCOMPARE(timefmt::initialHourRange(visibleStart, visibleEnd), (timefmt::HourRange{start, end}));
        // A range must span at least one hour: an end at or before the start becomes start + 1.
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(timefmt::normalizedHourRange({11, 11}), (timefmt::HourRange{11, 12}));
        QCOMPARE(timefmt::normalizedHourRange({23, 5}), (timefmt::HourRange{23, 24}));
    }
};

// Runs without a GUI application. The moc include has to follow the class, because its generated
// code needs the full definition.
QTEST_GUILESS_MAIN(TestDayWindowState)
#include "tst_daywindowstate.moc"
