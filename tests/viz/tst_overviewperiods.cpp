// Runs in two zones (see CMakeLists.txt); the daylight-saving rows hold in both.
#include "viz/overviewchart.h"
#include "viz/overviewperiodsstate.h"
#include "viz/vizdates.h"
#include "vizfixtures.h"

#include <QTest>

namespace {
// Wednesday; its week starts on Monday 2025-06-16.
const QDateTime Now = at("2025-06-18 12:00");
// The tests state expected week starts as multiples of 7 days from this date and turn them into
// local midnights only at the end, so an hour gained or lost on the way does not shift them.
const QDate ThisMonday(2025, 6, 16);
}  // namespace

// OverviewPeriodsState holds the preset, the period kind, the window size and the anchor, which is
// the start of the last period on the page. window() turns these into a start and an exclusive
// end, and computeOverview builds stacks, bars and legend from the same state. The paging tests
// look at the state and its window alone, the content tests at the finished chart, and the label
// and tooltip tests at free functions with stacks built by hand.
class TestOverviewPeriods : public QObject {
    Q_OBJECT
private slots:
    void movePeriods_data();
    void movePeriods();
    void pagingWalk_data();
    void pagingWalk();
    void periodSwitchAndLast12();
    void labelsAndScale();
    void currentWeekAndMonthContent();
    void axisMaximumAndInterval_data();
    void axisMaximumAndInterval();
    void proportionBarsAndTooltip();
    void weeksAcrossDaylightSaving_data();
    void weeksAcrossDaylightSaving();
};

// Months differ in length and years roll over, so the rows cross a year end in both directions.
// Eleven back is the step from the last to the first month of a twelve-month page, and zero must
// leave the date alone.
void TestOverviewPeriods::movePeriods_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("month");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("week back") << QDate(2025, 3, 17) << -1 << false << QDate(2025, 3, 10);
    QTest::newRow("weeks forward over a year end") << QDate(2025, 12, 22) << 2 << false << QDate(2026, 1, 5);
    QTest::newRow("January back to December") << QDate(2025, 1, 1) << -1 << true << QDate(2024, 12, 1);
    QTest::newRow("December forward to January") << QDate(2024, 12, 1) << 1 << true << QDate(2025, 1, 1);
    QTest::newRow("eleven months back") << QDate(2025, 6, 1) << -11 << true << QDate(2024, 7, 1);
    QTest::newRow("zero") << QDate(2025, 6, 1) << 0 << true << QDate(2025, 6, 1);
}

void TestOverviewPeriods::movePeriods() {
    QFETCH(QDate, from);
    QFETCH(int, n);
    QFETCH(bool, month);
    QFETCH(QDate, expected);
    // The leading :: is needed because the test slot has the same name and would otherwise hide
    // the free function.
    const QDateTime moved = ::movePeriods(localMidnight(from), n, month ? VizPeriod::month : VizPeriod::week);
    QCOMPARE(moved, localMidnight(expected));
}

void TestOverviewPeriods::pagingWalk_data() {
    // The earliest entry lies in the 20th week before the current one.
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("backPresses");
    QTest::addColumn<int>("anchorWeeksBack");
    QTest::addColumn<bool>("canGoBack");
    QTest::addColumn<bool>("canGoForward");
    // The page covers the current week and the 11 before it. The earliest entry is 20 weeks back,
    // so there is more to show.
    QTest::newRow("12, first page") << 12 << 0 << 0 << true << false;
    // One page back puts the anchor 12 weeks back and the first week 23 weeks back. Week 20 is now
    // on the page, which ends paging back.
    QTest::newRow("12, one back: starts before the earliest week") << 12 << 1 << 12 << false << true;
    QTest::newRow("12, a disabled back does nothing") << 12 << 2 << 12 << false << true;
    // Weeks 0 to 23 already include week 20, so the press must leave the anchor where it is.
    QTest::newRow("24, nothing before the page") << 24 << 1 << 0 << false << false;
    QTest::newRow("52, everything on the first page") << 52 << 1 << 0 << false << false;
}

void TestOverviewPeriods::pagingWalk() {
    QFETCH(int, window);
    QFETCH(int, backPresses);
    QFETCH(int, anchorWeeksBack);
    QFETCH(bool, canGoBack);
    QFETCH(bool, canGoForward);
    const QDateTime earliest = at("2025-01-30 00:00");

    OverviewPeriodsState s(Now);
    s.choosePreset(OverviewRangePreset::allTimePaged, Now);
    // Any window other than 12 or 24 is taken as 52, so a row with a new size needs a case here
    // too.
    s.periodWindow = window == 12 ? PeriodWindow::p12 : window == 24 ? PeriodWindow::p24 : PeriodWindow::p52;
    for (int i = 0; i < backPresses; ++i) s.goBack(Now, earliest);
    const OverviewWindow w = s.window(Now, earliest);
    QCOMPARE(s.anchorEndPeriodStart, localMidnight(ThisMonday.addDays(-7 * anchorWeeksBack)));
    // The anchor is the last week shown, so the first lies window - 1 weeks before it: 12 + 12 - 1
    // = 23 weeks back for the second page of 12.
    QCOMPARE(w.start, localMidnight(ThisMonday.addDays(-7 * (anchorWeeksBack + window - 1))));
    // The end is exclusive, the Monday after the anchor week. With the anchor at the current week
    // the factor is -1, which gives next Monday, 23 June.
    QCOMPARE(w.endExclusive, localMidnight(ThisMonday.addDays(-7 * (anchorWeeksBack - 1))));
    QCOMPARE(w.canGoBack, canGoBack);
    QCOMPARE(w.canGoForward, canGoForward);

    // Forward returns to the current week and stops there.
    s.goForward(Now, earliest);
    // The first press undoes at most one page back, which is all that any row can achieve. This
    // second press has nowhere to go and must not move into the future.
    s.goForward(Now, earliest);
    QCOMPARE(s.anchorEndPeriodStart, localMidnight(ThisMonday));
}

// Follows one state through a change of preset and of period, to pin down which of them keeps the
// anchor and which resets it.
void TestOverviewPeriods::periodSwitchAndLast12() {
    const QDateTime earliest = at("2024-01-03 00:00");
    OverviewPeriodsState s(Now);
    s.choosePreset(OverviewRangePreset::allTimePaged, Now);
    s.periodWindow = PeriodWindow::p24;
    s.goBack(Now, earliest);
    // "Last 12 periods" keeps the paged anchor, without paging of its own.
    s.choosePreset(OverviewRangePreset::last12, Now);
    // The 24-period window chosen above no longer applies: the page is the anchor week, 24 weeks
    // back, and the 11 weeks before it, so it starts 24 + 11 = 35 weeks back.
    OverviewWindow w = s.window(Now, earliest);
    QCOMPARE(s.anchorEndPeriodStart, localMidnight(ThisMonday.addDays(-7 * 24)));
    QCOMPARE(w.start, localMidnight(ThisMonday.addDays(-7 * 35)));
    QVERIFY(!w.canGoBack && !w.canGoForward);

    // Switching the period moves the anchor to the current month. Had it been carried over from
    // the week of 30 December 2024, the page would end in December and not in June 2025.
    s.choosePeriod(VizPeriod::month, Now);
    w = s.window(Now, earliest);
    QCOMPARE(s.anchorEndPeriodStart, at("2025-06-01 00:00"));
    QCOMPARE(w.start, at("2024-07-01 00:00"));
    // Twelve months from July 2024 to June 2025, with the end given as the first moment of July.
    QCOMPARE(w.endExclusive, at("2025-07-01 00:00"));
    s.choosePreset(OverviewRangePreset::allTimePaged, Now);
    s.periodWindow = PeriodWindow::p12;
    s.goBack(Now, earliest);
    QCOMPARE(s.anchorEndPeriodStart, at("2024-06-01 00:00"));
    QVERIFY(!s.window(Now, earliest).canGoBack);  // its first month lies before January 2024
}

void TestOverviewPeriods::labelsAndScale() {
    PeriodStack month;
    month.periodStart = at("2025-03-01 00:00");
    month.period = VizPeriod::month;
    QCOMPARE(overviewBottomLabel(month), QStringLiteral("2025-03"));
    // The period is left unset here and the label comes out in the week form, so week is the
    // default of PeriodStack.
    PeriodStack week;
    week.periodStart = at("2025-03-17 00:00");
    QCOMPARE(overviewBottomLabel(week), QStringLiteral("3/17"));
    // Each limit is tested on both sides and belongs to the larger scale: 1000 gives 1.2 while 999
    // still gives 1.05.
    const QList<QPair<int, double>> scales{{1400, 1.35}, {1399, 1.2}, {1000, 1.2}, {999, 1.05},
                                           {700, 1.05},  {699, 1.0},  {0, 1.0}};
    for (const auto& [width, scale] : scales) QCOMPARE(overviewUiScale(width), scale);
}

// One set of entries is read first by week and then by month. The Sunday entry tells the two
// apart, as it belongs to the week before but to the same month.
void TestOverviewPeriods::currentWeekAndMonthContent() {
    const TaskList tasks = sampleTasks();
    const EntryList entries{entry("2025-06-16 09:00", "2025-06-16 11:00", "tA", std::nullopt, "w"),
                            entry("2025-06-18 08:00", "2025-06-18 09:30", "tB", std::nullopt, "tB-nc"),
                            entry("2025-06-15 09:00", "2025-06-15 10:00", "tA", std::nullopt, "w")};
    OverviewPeriodsState s(Now);
    OverviewContent c = computeOverview(s, entries, tasks, Now);
    QCOMPARE(c.chart.bars.size(), 12);
    QCOMPARE(c.chart.bars.last().label, QStringLiteral("6/16"));
    QCOMPARE(c.stacks.last().totalMinutes, 210.0);  // Monday and Wednesday, not the Sunday before
    // Stacks count minutes and bars count hours: 120 + 90 = 210 minutes is 3.5 h.
    QCOMPARE(c.chart.bars.last().value, 3.5);
    // The right-hand date is the start of the last period and not its last day. Eleven weeks
    // before 16 June is 31 March.
    QCOMPARE(c.rangeText, QStringLiteral("2025-03-31 → 2025-06-16"));
    QCOMPARE(c.legend.size(), 2);

    s.choosePeriod(VizPeriod::month, Now);
    c = computeOverview(s, entries, tasks, Now);
    QCOMPARE(c.rangeText, QStringLiteral("2024-07-01 → 2025-06-01"));
    QCOMPARE(c.chart.bars.first().label, QStringLiteral("2024-07"));
    // By month the Sunday hour counts as well: 120 + 90 + 60 = 270 minutes.
    QCOMPARE(c.stacks.last().totalMinutes, 270.0);
}

void TestOverviewPeriods::axisMaximumAndInterval_data() {
    QTest::addColumn<int>("hoursInWeek");
    QTest::addColumn<bool>("proportion");
    QTest::addColumn<double>("maxY");
    QTest::addColumn<double>("interval");
    QTest::addColumn<QString>("topLabel");
    // A total that fits the scale exactly keeps its own maximum, as 20 h does, while 45 h is
    // rounded up to 50. Small scales print one decimal, and an empty chart still gets a maximum of
    // 1 so that the axis has a height.
    QTest::newRow("45 h") << 45 << false << 50.0 << 10.0 << QStringLiteral("50");
    QTest::newRow("20 h") << 20 << false << 20.0 << 4.0 << QStringLiteral("20");
    QTest::newRow("3 h") << 3 << false << 5.0 << 2.0 << QStringLiteral("5.0");
    QTest::newRow("empty store") << 0 << false << 1.0 << 1.0 << QStringLiteral("1.0");
    QTest::newRow("proportion") << 45 << true << 100.0 << 20.0 << QStringLiteral("100%");
}

void TestOverviewPeriods::axisMaximumAndInterval() {
    QFETCH(int, hoursInWeek);
    QFETCH(bool, proportion);
    QFETCH(double, maxY);
    QFETCH(double, interval);
    QFETCH(QString, topLabel);
    EntryList entries;
    // Spread over the days of last week, at most 9 hours a day.
    for (int h = hoursInWeek, day = 9; h > 0; h -= 9, ++day) {
        // The padding writes day 9 as "09", which the date text needs. Day 9 is the Monday of last
        // week: 45 h fills five days with 9 h each, and 20 h becomes 9, 9 and 2.
        const QDateTime from = at(QStringLiteral("2025-06-%1 08:00").arg(day, 2, 10, QLatin1Char('0')));
        entries.append(std::make_shared<AppointmentModel>(from, from.addSecs(3600 * std::min(h, 9)),
                                                          QStringLiteral("tA"), std::nullopt, QStringLiteral("w")));
    }
    OverviewPeriodsState s(Now);
    s.metric = proportion ? OverviewMetric::proportion : OverviewMetric::hours;
    const OverviewContent c = computeOverview(s, entries, sampleTasks(), Now);
    QCOMPARE(c.chart.bars.size(), 12);
    QCOMPARE(c.chart.maxY, maxY);
    QCOMPARE(c.chart.yInterval, interval);
    QCOMPARE(c.chart.yLabel(maxY), topLabel);
    // Twelve bars end with the current week at index 11, so last week, which holds all the
    // entries, is index 10.
    const ChartBar& lastWeek = c.chart.bars[10];
    // No entries means a bar of 0 whatever the metric is. Otherwise a proportion bar is always
    // full and an hours bar shows the total.
    QCOMPARE(lastWeek.value, hoursInWeek == 0 ? 0.0 : proportion ? 100.0 : double(hoursInWeek));
    QCOMPARE(lastWeek.tooltip.isEmpty(), hoursInWeek == 0);
    QVERIFY(c.chart.bars[11].tooltip.isEmpty());
    QCOMPARE(c.legend.isEmpty(), hoursInWeek == 0);
}

void TestOverviewPeriods::proportionBarsAndTooltip() {
    PeriodStack stack;
    stack.periodStart = at("2025-06-16 00:00");
    stack.segments = {Segment{QStringLiteral("A"), 1, 90}, Segment{QStringLiteral("B"), 2, 30}};
    // The total is a field of its own and is not derived from the segments here, so it has to be
    // set to their sum, 90 + 30. The percentages in the tooltip are shares of it: 90 / 120 is 75%.
    stack.totalMinutes = 120;
    QCOMPARE(tooltipForPeriod(stack, OverviewMetric::proportion),
             QStringLiteral("2025-06-16\nTotal: 2.00h (100%)\nA: 1.50h (75%)\nB: 0.50h (25%)"));
    QCOMPARE(tooltipForPeriod(stack, OverviewMetric::hours),
             QStringLiteral("2025-06-16\nTotal: 2.00h\nA: 1.50h (75%)\nB: 0.50h (25%)"));
    stack.period = VizPeriod::month;
    stack.periodStart = at("2025-06-01 00:00");
    QVERIFY(tooltipForPeriod(stack, OverviewMetric::hours).startsWith(QStringLiteral("2025-06\nTotal: 2.00h\n")));
    // The segments still hold their minutes. It is the zero total alone that empties the tooltip,
    // so nothing is divided by it.
    stack.totalMinutes = 0;
    QVERIFY(tooltipForPeriod(stack, OverviewMetric::proportion).isEmpty());
}

// Each date is a Wednesday, and the clocks changed on the weekend just before it, inside the week
// that the test fills completely.
void TestOverviewPeriods::weeksAcrossDaylightSaving_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::newRow("New York spring") << at("2025-03-12 12:00");
    QTest::newRow("New York autumn") << at("2025-11-05 12:00");
    QTest::newRow("Sao Paulo spring") << at("2018-11-07 12:00");
    QTest::newRow("Sao Paulo autumn") << at("2019-02-20 12:00");
}

void TestOverviewPeriods::weeksAcrossDaylightSaving() {
    QFETCH(QDateTime, now);
    // One hour every day of last week and of this week up to today.
    EntryList entries;
    // The step back to last Monday is made on the date and not on the instant, because that week
    // is not 168 hours long.
    const QDate monday = localDateOf(startOfWeekMonday(now)).addDays(-7);
    for (int i = 0; i < 10; ++i) {
        // Ten hours are counted from the day's first moment, so on the day of a change the clock
        // may read 9:00 or 11:00. The hour still falls well inside the right day. Ten days make
        // seven for last week and three for Monday to Wednesday of this one.
        const QDateTime from = localMidnight(monday.addDays(i)).addSecs(10 * 3600);
        entries.append(std::make_shared<AppointmentModel>(from, from.addSecs(3600), QStringLiteral("tA"), std::nullopt,
                                                          QStringLiteral("w")));
    }
    OverviewPeriodsState s(now);
    const OverviewContent c = computeOverview(s, entries, sampleTasks(), now);
    QCOMPARE(c.stacks.size(), 12);
    for (int i = 0; i < c.stacks.size(); ++i) {
        const QDate start = localDateOf(c.stacks[i].periodStart);
        // Turning the start into a date and back must give the same instant. Stepping through the
        // weeks by a fixed number of hours would leave the weeks beyond the change at 23:00 or
        // 1:00.
        QCOMPARE(c.stacks[i].periodStart, localMidnight(start));
        QCOMPARE(start.dayOfWeek(), 1);
        QCOMPARE(c.chart.bars[i].label, QStringLiteral("%1/%2").arg(start.month()).arg(start.day()));
        // Neighbouring periods lie exactly seven calendar days apart, so no week is repeated or
        // left out around the change.
        if (i > 0) QCOMPARE(localDateOf(c.stacks[i - 1].periodStart).daysTo(start), 7);
    }
    // All seven hours of the changed week count there, and none slips into the week next to it.
    QCOMPARE(c.stacks[10].totalMinutes, 7 * 60.0);
    QCOMPARE(c.stacks[11].totalMinutes, 3 * 60.0);
}

QTEST_GUILESS_MAIN(TestOverviewPeriods)
#include "tst_overviewperiods.moc"
