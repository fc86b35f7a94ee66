// The rules behind what a chart lets the user do next: compare a bar with the
// one before, move through it from the keyboard, hide series, pick a custom
// range, save its numbers and open its days in the calendar history. Runs in
// Europe/London and in America/Sao_Paulo, whose clocks skipped midnight.
#include "viz/calendarhistory.h"
#include "viz/chartcsv.h"
#include "viz/chartnavigation.h"
#include "viz/chartrules.h"
#include "viz/cumulativehoursmodel.h"
#include "viz/customrange.h"
#include "viz/dailychartmodel.h"
#include "viz/overviewchart.h"
#include "viz/seriesvisibility.h"
#include "viz/vizdates.h"
#include "vizfixtures.h"

#include <QTest>

namespace {
// Each segment gets the same opaque black, so the tests built on it depend on labels and minutes
// and never on colour.
Segment seg(const QString& label, double minutes) { return Segment{label, 0xFF000000u, minutes}; }

// The stack is stamped with the day's local midnight, the same instant the period and totals tests
// build by hand.
DayStack day(const QDate& d, const QList<Segment>& segments) {
    DayStack s{localMidnight(d), segments, 0};
    // The total is summed from the segments instead of being passed in, so a stack made here
    // cannot contradict itself. Shares are measured against this total, and an empty list leaves
    // it at 0, which stands for a day without time.
    for (const Segment& x : segments) s.totalMinutes += x.minutes;
    return s;
}
}  // namespace

// Qt Test calls the private slots in the order declared. A slot ending in _data runs first and
// fills a table, then the slot of the same name runs once per row, reading the columns with QFETCH
// by their exact names. Renaming a column therefore means changing both slots.
class TestChartActions : public QObject {
    Q_OBJECT
private slots:
    void comparison_data();
    void comparison();
    void averageOfShownBars();
    void highlightMoves_data();
    void highlightMoves();
    void announcement();
    void hiddenSeries();
    void customRangeChecks_data();
    void customRangeChecks();
    void csvRows();
    void historyFocus_data();
    void historyFocus();
    void historyOpensOnAWeekOfTheSpan_data();
    void historyOpensOnAWeekOfTheSpan();
    void dailyChartAddsComparisonsAndHides();
    void dailyCustomRange();
    void overviewCustomRangeAndAverage();
};

// Both amounts are in minutes and the text is in hours with one decimal: (192 - 120) / 60 gives
// +1.2 h. The wording follows the rounded figure, not the raw one, so a small difference reads as
// no difference.
void TestChartActions::comparison_data() {
    QTest::addColumn<double>("minutes");
    QTest::addColumn<double>("previous");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("text");
    QTest::newRow("more") << 192.0 << 120.0 << "week" << QStringLiteral("+1.2 h vs previous week");
    // A loss is written with the character U+2212, not the ASCII hyphen; the two look alike but do
    // not compare equal.
    QTest::newRow("less, a minus sign") << 60.0 << 90.0 << "day" << QStringLiteral("\u22120.5 h vs previous day");
    QTest::newRow("equal") << 60.0 << 60.0 << "month" << QStringLiteral("same as previous month");
    // The gap is 2.9 minutes, or 0.048 h, which would print as 0.0, so the text says "same as"
    // although the values differ. The next row has 3 minutes, or 0.05 h, and is the first to show
    // as 0.1.
    QTest::newRow("rounds to 0.0") << 62.9 << 60.0 << "day" << QStringLiteral("same as previous day");
    QTest::newRow("rounds to 0.1") << 63.0 << 60.0 << "day" << QStringLiteral("+0.1 h vs previous day");
    // The difference is absolute, not a percentage, so a previous value of 0 needs no special
    // case.
    QTest::newRow("from nothing") << 390.0 << 0.0 << "day" << QStringLiteral("+6.5 h vs previous day");
    // 45 minutes are 0.75 h, shown as 0.8 behind the minus sign.
    QTest::newRow("to nothing") << 0.0 << 45.0 << "week" << QStringLiteral("\u22120.8 h vs previous week");
}

void TestChartActions::comparison() {
    QFETCH(double, minutes);
    QFETCH(double, previous);
    QFETCH(QString, unit);
    QFETCH(QString, text);
    QCOMPARE(comparisonText(minutes, previous, unit), text);
}

void TestChartActions::averageOfShownBars() {
    QCOMPARE(averageOfShown({2, 4, 6}), 4.0);
    // Bars before the earliest entry's period are not counted.
    QCOMPARE(averageOfShown({0, 0, 3, 5}, 2), 4.0);
    // The second argument is the index of the first bar that counts. Here it equals the number of
    // bars, so none is left, and the answer is 0 instead of a division by zero. An empty list ends
    // the same way.
    QCOMPARE(averageOfShown({1, 2}, 2), 0.0);
    QCOMPARE(averageOfShown({}), 0.0);
}

// An index of -1 means that no bar is highlighted, both going in and coming out. Real bars run
// from 0 to count - 1, and the arrows stop at the ends instead of wrapping round.
void TestChartActions::highlightMoves_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("after");
    QTest::newRow("right from none") << -1 << 7 << int(Qt::Key_Right) << 0;
    // Left with nothing highlighted enters from the far end: with 7 bars that is index 6.
    QTest::newRow("left from none") << -1 << 7 << int(Qt::Key_Left) << 6;
    QTest::newRow("right") << 2 << 7 << int(Qt::Key_Right) << 3;
    QTest::newRow("right stops at the end") << 6 << 7 << int(Qt::Key_Right) << 6;
    QTest::newRow("left stops at the start") << 0 << 7 << int(Qt::Key_Left) << 0;
    QTest::newRow("home") << 4 << 7 << int(Qt::Key_Home) << 0;
    QTest::newRow("end from none") << -1 << 7 << int(Qt::Key_End) << 6;
    QTest::newRow("other keys keep it") << 3 << 7 << int(Qt::Key_Up) << 3;
    // A key that does not move the highlight must not create one either, so -1 stays -1.
    QTest::newRow("other keys start nothing") << -1 << 7 << int(Qt::Key_A) << -1;
    // Index 9 can be left over from a longer range once the chart shows only 7 bars. The result
    // has to be a bar that exists, here the last one, 6, and not 9 - 1 = 8.
    QTest::newRow("fewer bars than before") << 9 << 7 << int(Qt::Key_Left) << 6;
    // Without bars even index 0 is out of range, so the highlight is dropped to -1.
    QTest::newRow("no bars") << 0 << 0 << int(Qt::Key_Right) << -1;
}

void TestChartActions::highlightMoves() {
    QFETCH(int, current);
    QFETCH(int, count);
    QFETCH(int, key);
    QFETCH(int, after);
    QCOMPARE(highlightAfterKey(current, count, key), after);
}

void TestChartActions::announcement() {
    // The amount is passed in minutes and spoken in hours with two decimals: 390 / 60 = 6.50.
    QCOMPARE(barAnnouncement(QStringLiteral("2026-03-05"), 390, QStringLiteral("+1.2 h vs previous day")),
             QStringLiteral("2026-03-05: 6.50 h, +1.2 h vs previous day"));
    // With 0 minutes the comparison is left out even though one is passed in.
    QCOMPARE(barAnnouncement(QStringLiteral("2026-03"), 0, QStringLiteral("same as previous month")),
             QStringLiteral("2026-03: no time recorded"));
}

// Hiding works on a copy: apply takes the full stacks and the legend and returns new stacks, so
// the same input can be used again after each change of visibility.
void TestChartActions::hiddenSeries() {
    const QList<DayStack> stacks{day(QDate(2026, 3, 2), {seg("A", 120), seg("B", 60)}),
                                 day(QDate(2026, 3, 3), {seg("B", 30), seg("C", 15)})};
    const QList<LegendItem> legend = legendFrom(stacks);
    SeriesVisibility v;
    // Nothing is hidden yet, so the first day keeps its 120 + 60 = 180 minutes.
    QCOMPARE(v.apply(stacks, legend)[0].totalMinutes, 180.0);
    v.setShown(QStringLiteral("B"), false);
    QVERIFY(!v.isShown(QStringLiteral("B")));
    // The totals have to shrink together with the segments, because the axis, the shares and the
    // comparisons build on them. Without B the first day falls from 180 to 120 and the second from
    // 45 to 15.
    const QList<DayStack> shown = v.apply(stacks, legend);
    QCOMPARE(shown[0].segments.size(), 1);
    QCOMPARE(shown[0].totalMinutes, 120.0);
    QCOMPARE(shown[1].totalMinutes, 15.0);
    // A hidden label the legend does not offer stays drawn: its chip is gone.
    const QList<LegendItem> withoutB{legend[0], legend[2]};
    // B is still marked as hidden here, yet its 60 minutes count again. Otherwise time would be
    // missing from the chart with no chip to bring it back.
    QCOMPARE(v.apply(stacks, withoutB)[0].totalMinutes, 180.0);
    v.setShown(QStringLiteral("B"), true);
    // Showing B again restores the second day in full: 30 + 15 = 45.
    QCOMPARE(v.apply(stacks, legend)[1].totalMinutes, 45.0);
}

// A row either expects a range and an empty message, or null dates and the reason for the refusal.
// The limits count both ends of the span, and they count in the chart's own unit: days, calendar
// weeks or calendar months.
void TestChartActions::customRangeChecks_data() {
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<int>("period");  // -1 days, else VizPeriod
    QTest::addColumn<QDate>("shownFirst");
    QTest::addColumn<QDate>("shownLast");
    QTest::addColumn<QString>("message");
    // This has to stay the same day as the one customRangeChecks passes in as today. The clipped
    // rows and the rows at the limits are worked out from it.
    const QDate today(2026, 3, 11);
    QTest::newRow("a span") << QDate(2026, 2, 1) << QDate(2026, 2, 28) << -1 << QDate(2026, 2, 1) << QDate(2026, 2, 28)
                            << QString();
    QTest::newRow("one day") << today << today << -1 << today << today << QString();
    // Dates picked the wrong way round are swapped, not refused.
    QTest::newRow("reversed") << QDate(2026, 2, 28) << QDate(2026, 2, 1) << -1 << QDate(2026, 2, 1)
                              << QDate(2026, 2, 28) << QString();
    // An end in the future is cut back to today, while a span that lies wholly after today has
    // nothing left to show and is refused, as the next row expects.
    QTest::newRow("end after today") << QDate(2026, 3, 1) << QDate(2026, 4, 1) << -1 << QDate(2026, 3, 1) << today
                                     << QString();
    QTest::newRow("all in the future") << QDate(2026, 3, 12) << QDate(2026, 4, 1) << -1 << QDate() << QDate()
                                       << QStringLiteral("The range starts after today.");
    // From 11 March 2025 to 11 March 2026 is 365 days apart, which makes 366 days with both ends
    // counted. Starting one day earlier gives 367 and is refused.
    QTest::newRow("366 days") << QDate(2025, 3, 11) << today << -1 << QDate(2025, 3, 11) << today << QString();
    QTest::newRow("367 days") << QDate(2025, 3, 10) << today << -1 << QDate() << QDate()
                              << QStringLiteral("A custom range shows at most 366 days.");
    QTest::newRow("missing date") << QDate() << today << -1 << QDate() << QDate()
                                  << QStringLiteral("Choose a first and a last day.");
    // 156 weeks: from a Sunday the first week is the Monday before.
    QTest::newRow("156 weeks") << QDate(2023, 3, 20) << today << int(VizPeriod::week) << QDate(2023, 3, 20) << today
                               << QString();
    QTest::newRow("157 weeks") << QDate(2023, 3, 19) << today << int(VizPeriod::week) << QDate() << QDate()
                               << QStringLiteral("A custom range shows at most 156 weeks.");
    // A month counts as soon as one of its days is inside. April 2016 to March 2026 is 120 months,
    // although only 30 April is taken from the first; 31 March 2016 adds a 121st.
    QTest::newRow("120 months") << QDate(2016, 4, 30) << today << int(VizPeriod::month) << QDate(2016, 4, 30) << today
                                << QString();
    QTest::newRow("121 months") << QDate(2016, 3, 31) << today << int(VizPeriod::month) << QDate() << QDate()
                                << QStringLiteral("A custom range shows at most 120 months.");
}

void TestChartActions::customRangeChecks() {
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(int, period);
    QFETCH(QDate, shownFirst);
    QFETCH(QDate, shownLast);
    QFETCH(QString, message);
    // The table writes "days" as -1 because a plain int column is simple to fill; the function
    // itself takes an empty optional for it.
    const std::optional<VizPeriod> p = period < 0 ? std::nullopt : std::optional<VizPeriod>(VizPeriod(period));
    const CustomRangeCheck check = checkCustomRange(first, last, QDate(2026, 3, 11), p);
    QCOMPARE(check.message, message);
    // A result has a range or a message, never both and never neither.
    QCOMPARE(check.range.has_value(), message.isEmpty());
    // Refused rows carry null dates in these columns, so the dates are compared only when there is
    // a range to read.
    if (check.range) {
        QCOMPARE(check.range->first, shownFirst);
        QCOMPARE(check.range->last, shownLast);
    }
}

void TestChartActions::csvRows() {
    // Days: one row per segment with time, whole minutes, hours to three
    // decimals, the share of the day; a day without time gives no row.
    const QList<DayStack> days{day(QDate(2026, 3, 2), {seg("Alpha • S1", 90.5), seg("Beta", 29.5)}),
                               day(QDate(2026, 3, 3), {}), day(QDate(2026, 3, 4), {seg("Beta", 5)})};
    const ChartCsv daily = dailyChartCsv(days);
    QCOMPARE(daily.header, QStringList({"date_local", "label", "minutes", "hours", "percent"}));
    QCOMPARE(daily.rows.size(), 3);
    // Minutes are rounded first and the hours follow from the rounded figure: 90.5 becomes 91, and
    // 91 / 60 = 1.517, where 90.5 / 60 would give 1.508. The share uses the exact minutes instead:
    // 90.5 / 120 = 75.4 percent. Changing the order of these steps changes the saved numbers.
    QCOMPARE(daily.rows[0], QStringList({"2026-03-02", "Alpha • S1", "91", "1.517", "75.4"}));
    QCOMPARE(daily.rows[1], QStringList({"2026-03-02", "Beta", "30", "0.500", "24.6"}));
    // 3 March has no segments and leaves no row, so the third row is already 4 March. Beta is all
    // of that day's time, hence 100.0 percent.
    QCOMPARE(daily.rows[2], QStringList({"2026-03-04", "Beta", "5", "0.083", "100.0"}));

    // Periods start at local midnight, written like "week_start_local".
    PeriodStack week{localMidnight(QDate(2026, 3, 2)), VizPeriod::week, {seg("Alpha", 60)}, 60};
    const ChartCsv weekly = periodChartCsv({week}, VizPeriod::week);
    QCOMPARE(weekly.header.first(), QStringLiteral("week_start_local"));
    QCOMPARE(weekly.rows, QList<QStringList>({{"2026-03-02 00:00", "Alpha", "60", "1.000", "100.0"}}));
    PeriodStack month{localMidnight(QDate(2026, 3, 1)), VizPeriod::month, {seg("Alpha", 60)}, 60};
    // The name of the first column follows the period that is passed in, so a month file cannot be
    // mistaken for a week file.
    QCOMPARE(periodChartCsv({month}, VizPeriod::month).header.first(), QStringLiteral("month_start_local"));

    // Points: one row per day of each line.
    const QDate a(2026, 3, 1);
    // A point holds the day as its x position and the hours so far as y. The file turns them back
    // into a date and into minutes: 1.5 h gives 90 and 2.25 h gives 135.
    const ChartCsv cumulative = cumulativeChartCsv(
        {{QStringLiteral("Total"), {QPointF(dayPosition(a), 1.5), QPointF(dayPosition(a.addDays(1)), 2.25)}}});
    QCOMPARE(cumulative.header, QStringList({"date_local", "series", "cumulative_minutes", "cumulative_hours"}));
    QCOMPARE(cumulative.rows,
             QList<QStringList>({{"2026-03-01", "Total", "90", "1.500"}, {"2026-03-02", "Total", "135", "2.250"}}));

    // Ranked rows carry their span, "Other" included.
    TotalsResult totals{localMidnight(QDate(2026, 2, 12)),
                        localMidnight(QDate(2026, 3, 12)),
                        {seg("Alpha", 300), seg("Other", 100)},
                        400};
    const ChartCsv ranked = totalsChartCsv(totals);
    QCOMPARE(ranked.header.first(), QStringLiteral("start_date_local"));
    // The span's end is exclusive, midnight on 12 March, and the file names the last day inside
    // it, 11 March. The share is taken of the overall total: 100 / 400 = 25.0 percent.
    QCOMPARE(ranked.rows.last(), QStringList({"2026-02-12", "2026-03-11", "Other", "100", "1.667", "25.0"}));
}

// The focus consists of a day to open on, a time window that has room for the entries, and an hour
// to scroll to. The scroll hour is the earliest start rounded down to a full hour, so 09:30 gives
// 9.0 and 05:15 gives 5.0. The window is kept as an int column and compared as an int.
void TestChartActions::historyFocus_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QDate>("display");
    QTest::addColumn<int>("window");
    QTest::addColumn<double>("scroll");
    QTest::newRow("office hours") << "2026-03-04 09:30"
                                  << "2026-03-04 17:00" << QDate(2026, 3, 4) << int(DayTimeWindow::sixToNine) << 9.0;
    // The end decides here: 22:30 no longer fits the window used for office hours, so a window
    // reaching to midnight is chosen.
    QTest::newRow("late evening") << "2026-03-04 19:00"
                                  << "2026-03-04 22:30" << QDate(2026, 3, 4) << int(DayTimeWindow::sixToMidnight)
                                  << 19.0;
    // A start before six needs the full day, since both other windows begin at six.
    QTest::newRow("early morning") << "2026-03-04 05:15"
                                   << "2026-03-04 07:00" << QDate(2026, 3, 4) << int(DayTimeWindow::midnightToMidnight)
                                   << 5.0;
    // Past midnight into the span's next day: that day's piece starts at 0.
    QTest::newRow("across midnight") << "2026-03-03 22:00"
                                     << "2026-03-04 01:00" << QDate(2026, 3, 3)
                                     << int(DayTimeWindow::midnightToMidnight) << 0.0;
    // Clipped to the span: the evening before it does not count.
    QTest::newRow("started the day before")
        << "2026-03-01 20:00"
        << "2026-03-02 08:00" << QDate(2026, 3, 2) << int(DayTimeWindow::midnightToMidnight) << 0.0;
    // With no entry inside the span there are still usable values: its first day, the default
    // window and that window's first hour.
    QTest::newRow("outside the span") << "2026-03-09 10:00"
                                      << "2026-03-09 11:00" << QDate(2026, 3, 2) << int(DayTimeWindow::sixToNine)
                                      << 6.0;
}

void TestChartActions::historyFocus() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QDate, display);
    QFETCH(int, window);
    QFETCH(double, scroll);
    const EntryList entries{entry(from, to, "tA", std::nullopt, "w")};
    // The leading :: is needed because this test slot has the same name as the free function and
    // would hide it. The span is the week from Monday 2 March to Sunday 8 March.
    const HistoryFocus focus = ::historyFocus(entries, QDate(2026, 3, 2), QDate(2026, 3, 8));
    QCOMPARE(focus.displayDate, display);
    QCOMPARE(int(focus.window), window);
    QCOMPARE(focus.scrollHour, scroll);
}

// The day opened decides which week the calendar shows, so a first entry in a week that lies
// mostly outside the span is passed over when a better week has time.
void TestChartActions::historyOpensOnAWeekOfTheSpan_data() {
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QStringList>("starts");  // one-hour entries
    QTest::addColumn<QDate>("display");
    // November 2026 begins on a Sunday: its first week is the next one.
    const QDate nov1(2026, 11, 1), nov30(2026, 11, 30);
    // Sunday 1 November belongs to the week of 26 October, of which only one day is in the span.
    // The entry on Tuesday 3 November wins although it comes later.
    QTest::newRow("month from a Sunday") << nov1 << nov30 << QStringList{"2026-11-01 16:00", "2026-11-03 09:00"}
                                         << QDate(2026, 11, 3);
    // When no other week has time, the Sunday is used after all; otherwise the history would open
    // on a week without the entry.
    QTest::newRow("only the Sunday has time") << nov1 << nov30 << QStringList{"2026-11-01 16:00"} << nov1;
    // Here no week lies mostly inside the span, so the day with the entry is taken.
    QTest::newRow("a weekend span") << QDate(2026, 11, 7) << QDate(2026, 11, 8) << QStringList{"2026-11-08 10:00"}
                                    << QDate(2026, 11, 8);
    QTest::newRow("no time") << nov1 << nov30 << QStringList{} << nov1;
}

void TestChartActions::historyOpensOnAWeekOfTheSpan() {
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QStringList, starts);
    QFETCH(QDate, display);
    EntryList entries;
    // Every start becomes an entry of 3600 seconds; a row without starts tests the empty list.
    for (const QString& start : starts)
        entries.push_back(std::make_shared<AppointmentModel>(at(start), at(start).addSecs(3600), QStringLiteral("tA"),
                                                             std::nullopt, QStringLiteral("w")));
    QCOMPARE(::historyFocus(entries, first, last).displayDate, display);
}

void TestChartActions::dailyChartAddsComparisonsAndHides() {
    const QDate today(2026, 3, 11);
    // The day before the range holds 2 h of Alpha; the first day 3 h of Alpha
    // and 1 h of Beta.
    const EntryList entries{entry("2026-03-04 09:00", "2026-03-04 11:00", "tA", std::nullopt, "w"),
                            entry("2026-03-05 09:00", "2026-03-05 12:00", "tA", std::nullopt, "w"),
                            entry("2026-03-05 13:00", "2026-03-05 14:00", "tB", std::nullopt, "tB-nc")};
    DailyChartModel model(DailyChartKind::stackedHours, today);
    DailyChartContent c = model.compute(entries, sampleTasks(), today);
    // The preset of seven days ends today, so bar 0 is 5 March and bar 6 is 11 March. The entry of
    // 4 March has no bar of its own and is needed only for the first comparison: 4 h - 2 h = +2.0
    // h.
    QCOMPARE(c.chart.bars.size(), 7);
    QVERIFY(c.chart.bars[0].tooltip.endsWith(QStringLiteral("\n+2.0 h vs previous day")));
    // The comparison is added as a further line after the usual day tooltip, whose own text stays
    // as it is.
    QVERIFY(c.chart.bars[0].tooltip.startsWith(tooltipForDay(c.stacks[0]) + QLatin1Char('\n')));
    QCOMPARE(c.chart.bars[0].announcement, QStringLiteral("2026-03-05: 4.00 h, +2.0 h vs previous day"));
    QVERIFY(c.chart.bars[1].tooltip.isEmpty());  // no time, no tooltip
    QCOMPARE(c.chart.bars[1].announcement, QStringLiteral("2026-03-06: no time recorded"));
    // The highest bar is 4 h, and the axis rounds that up to 5.
    QCOMPARE(c.chart.maxY, 5.0);

    // Hiding Alpha leaves Beta, rescales the axis and compares what is shown.
    model.series.setShown(QStringLiteral("Alpha"), false);
    // A change of visibility takes effect with the next compute; the content returned before is
    // not touched by it.
    c = model.compute(entries, sampleTasks(), today);
    QCOMPARE(c.legend.size(), 2);  // both chips stay
    QCOMPARE(c.chart.bars[0].value, 1.0);
    QCOMPARE(c.chart.maxY, 1.0);
    // The series is hidden on the previous day as well, so 1 h is compared with 0 h. Had the 2 h
    // of Alpha still counted there, the text would report a loss.
    QVERIFY(c.chart.bars[0].tooltip.endsWith(QStringLiteral("\n+1.0 h vs previous day")));
    const ChartCsv csv = DailyChartModel::csv(c);
    // The file holds what is drawn: Alpha has no row, and Beta's share is 100 percent of the time
    // still shown.
    QCOMPARE(csv.rows, QList<QStringList>({{"2026-03-05", "Beta", "60", "1.000", "100.0"}}));
}

void TestChartActions::dailyCustomRange() {
    const QDate today(2026, 3, 11);
    DailyChartModel model(DailyChartKind::proportions, today);
    // The custom preset needs a span to show. Until one is picked the choice is ignored and the
    // earlier preset stays.
    model.range().choosePreset(ChartRangePreset::custom, today);  // nothing picked yet
    QCOMPARE(model.range().preset(), ChartRangePreset::last7);
    model.range().chooseCustom(CustomRange{QDate(2026, 1, 25), QDate(2026, 2, 3)});
    const DailyChartContent c = model.compute({}, sampleTasks(), today);
    // Both ends count: 7 days from 25 to 31 January and 3 in February make 10 bars.
    QCOMPARE(c.chart.bars.size(), 10);
    QCOMPARE(c.rangeText, QStringLiteral("2026-01-25 \u2192 2026-02-03"));
    // A picked span stands still, so there is no window to page back or forward.
    QVERIFY(!c.range.paged);
    QCOMPARE(presetLabel(ChartRangePreset::custom), QStringLiteral("Custom range\u2026"));
    // Another preset and back keeps the picked span.
    model.range().choosePreset(ChartRangePreset::last30, today);
    QCOMPARE(model.compute({}, sampleTasks(), today).chart.bars.size(), 30);
    model.range().choosePreset(ChartRangePreset::custom, today);
    QCOMPARE(model.compute({}, sampleTasks(), today).chart.bars.size(), 10);
}

void TestChartActions::overviewCustomRangeAndAverage() {
    const QDateTime now = at("2026-03-11 16:00");
    // 2 h in the week of 16 Feb, 4 h in the week of 23 Feb, 1 h on Monday 2
    // March (before the picked Wednesday) and 3 h on Wednesday 4 March.
    const EntryList entries{entry("2026-02-16 09:00", "2026-02-16 11:00", "tA", std::nullopt, "w"),
                            entry("2026-02-24 09:00", "2026-02-24 13:00", "tA", std::nullopt, "w"),
                            entry("2026-03-02 09:00", "2026-03-02 10:00", "tA", std::nullopt, "w"),
                            entry("2026-03-04 09:00", "2026-03-04 12:00", "tA", std::nullopt, "w")};
    OverviewPeriodsState state(now);
    state.chooseCustom(CustomRange{QDate(2026, 2, 23), QDate(2026, 3, 4)});
    state.showAverage = true;
    OverviewContent c = computeOverview(state, entries, sampleTasks(), now);
    // The span runs from Monday 23 February to Wednesday 4 March and touches two weeks, so there
    // are two bars.
    QCOMPARE(c.chart.bars.size(), 2);
    QCOMPARE(c.rangeText, QStringLiteral("2026-02-23 \u2192 2026-03-04"));
    QVERIFY(!c.window.canGoBack && !c.window.canGoForward);
    QCOMPARE(c.stacks[1].totalMinutes, 240.0);  // Monday 2 March lies inside; the whole week to the Wednesday
    // The week before the span has no bar but is still read for the comparison: 4 h - 2 h = +2.0
    // h. The second bar holds 1 h + 3 h and equals the first.
    QVERIFY(c.chart.bars[0].tooltip.endsWith(QStringLiteral("+2.0 h vs previous week")));
    QVERIFY(c.chart.bars[1].tooltip.endsWith(QStringLiteral("same as previous week")));
    // Both bars lie after the earliest entry's week: (4 + 4) / 2.
    QCOMPARE(c.averageHours, 4.0);
    // The fallback of -1 lets a missing line fail the comparison instead of reading an empty
    // optional.
    QCOMPARE(c.chart.referenceValue.value_or(-1), 4.0);
    QCOMPARE(c.chart.referenceLabel, QStringLiteral("Average 4.0 h"));

    // A range from Wednesday counts only its own days of that week.
    state.chooseCustom(CustomRange{QDate(2026, 3, 4), QDate(2026, 3, 4)});
    c = computeOverview(state, entries, sampleTasks(), now);
    QCOMPARE(c.chart.bars.size(), 1);
    // Only the 3 h of Wednesday count, 180 minutes; the hour on Monday of the same week lies
    // before the span.
    QCOMPARE(c.stacks[0].totalMinutes, 180.0);

    // The last 12 weeks: the average leaves out the weeks before the first entry.
    state.choosePreset(OverviewRangePreset::last12, now);
    c = computeOverview(state, entries, sampleTasks(), now);
    QCOMPARE(c.chart.bars.size(), 12);
    // The first entry is in the week of 16 February, so four weeks count and the eight before it
    // do not. The current week, from 9 March, is empty but counts as 0, which gives 10 / 4 = 2.5.
    QCOMPARE(c.averageHours, (2.0 + 4.0 + 4.0 + 0.0) / 4);
    // No line for shares, nor when switched off.
    state.metric = OverviewMetric::proportion;
    // showAverage is still true at this point; the metric alone removes the line.
    QVERIFY(!computeOverview(state, entries, sampleTasks(), now).chart.referenceValue);
    state.metric = OverviewMetric::hours;
    state.showAverage = false;
    QVERIFY(!computeOverview(state, entries, sampleTasks(), now).chart.referenceValue);
    // Back to the custom preset, the picked span is still there.
    state.choosePreset(OverviewRangePreset::custom, now);
    // The span kept is the last one picked, the single Wednesday, and so there is one bar.
    QCOMPARE(computeOverview(state, entries, sampleTasks(), now).chart.bars.size(), 1);
}

// Q_OBJECT sits in this source file and not in a header, so the moc output has to be included
// after the class for its meta-object to be built.
QTEST_MAIN(TestChartActions)
#include "tst_chartactions.moc"
