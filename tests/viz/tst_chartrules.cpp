/*
 * Checks the arithmetic and wording that the hour and share charts share: how high the axis goes,
 * how far apart its lines are, what labels and tooltips say, and how segments become the pieces of
 * a bar. The axis checks are chained, since the line spacing is worked out from the rounded
 * maximum and not from the raw values. The other tests build small stacks by hand and compare
 * exact text or positions. No state is kept between them.
 */
#include "viz/chartrules.h"
#include "viz/stackedbars.h"
#include "viz/vizdates.h"

#include <QTest>

// Everything tested here takes plain values and returns plain values, so no widget, clock or file
// is needed.
class TestChartRules : public QObject {
    Q_OBJECT
private slots:
    void niceMaxYAndIntervals_data();
    void niceMaxYAndIntervals();
    void axisLabels();
    void tooltipLimitsLinesAndSorts();
    void barsStackInSegmentOrder();
};

void TestChartRules::niceMaxYAndIntervals_data() {
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<double>("maxY");
    QTest::addColumn<double>("daily");
    QTest::addColumn<double>("period");
    // The maximum is never below 1, so a chart without time still has an axis of some height.
    // Above that, each row lands on 1, 2 or 5 times a power of ten that is not below the largest
    // value: 12.5 goes to 20, while 20 stays at 20.
    QTest::newRow("empty") << QList<double>{} << 1.0 << 1.0 << 1.0;
    QTest::newRow("all zero") << QList<double>{0, 0} << 1.0 << 1.0 << 1.0;
    QTest::newRow("0.4 h") << QList<double>{0.4, 0.1} << 1.0 << 1.0 << 1.0;
    QTest::newRow("2 h") << QList<double>{2} << 2.0 << 1.0 << 1.0;
    QTest::newRow("3 h") << QList<double>{1, 3} << 5.0 << 2.0 << 2.0;
    QTest::newRow("exactly 4 h") << QList<double>{4} << 5.0 << 2.0 << 2.0;
    QTest::newRow("7.3 h") << QList<double>{7.3} << 10.0 << 2.0 << 2.0;
    QTest::newRow("12.5 h") << QList<double>{12.5} << 20.0 << 4.0 << 4.0;
    QTest::newRow("20 h") << QList<double>{20} << 20.0 << 4.0 << 4.0;
    // From an axis of 50 on the two intervals differ: days use steps of 6 hours, periods steps of
    // 10.
    QTest::newRow("30 h, overlapping entries") << QList<double>{30} << 50.0 << 6.0 << 10.0;
    QTest::newRow("45 h week") << QList<double>{45} << 50.0 << 6.0 << 10.0;
    QTest::newRow("150 h") << QList<double>{150} << 200.0 << 6.0 << 10.0;
}

void TestChartRules::niceMaxYAndIntervals() {
    QFETCH(QList<double>, values);
    QFETCH(double, maxY);
    const double m = niceMaxY(values);
    QCOMPARE(m, maxY);
    // QTEST compares with the table column of the given name, so these strings have to match the
    // columns added above.
    QTEST(dailyHoursInterval(m), "daily");
    QTEST(periodHoursInterval(m), "period");
}

void TestChartRules::axisLabels() {
    // Small values keep one decimal, while 12 is written without one.
    QCOMPARE(hoursAxisLabel(2), QStringLiteral("2.0"));
    QCOMPARE(hoursAxisLabel(9.5), QStringLiteral("9.5"));
    QCOMPARE(hoursAxisLabel(12), QStringLiteral("12"));
    QCOMPARE(percentAxisLabel(40), QStringLiteral("40%"));
    QCOMPARE(dayAxisLabel(QDate(2026, 1, 5)), QStringLiteral("Mon 5"));
    QCOMPARE(dayAxisLabel(QDate(2026, 1, 11)), QStringLiteral("Sun 11"));
    // An invalid date gives an empty label, not a made-up day.
    QCOMPARE(dayAxisLabel(QDate()), QString());
}

void TestChartRules::tooltipLimitsLinesAndSorts() {
    DayStack day;
    day.day = localMidnight(QDate(2025, 3, 7));
    // 20 segments of 1..20 minutes, given smallest first: the tooltip sorts.
    for (int i = 1; i <= 20; ++i) {
        day.segments.append(Segment{QStringLiteral("S%1").arg(i), 0xFF000000u, double(i)});
        day.totalMinutes += i;
    }
    // A segment without minutes must neither get a line nor be counted among those left out.
    day.segments.append(Segment{QStringLiteral("Nothing"), 0xFF000000u, 0});
    const QStringList lines = tooltipForDay(day).split(QLatin1Char('\n'));
    // The lines are the date and the total, the 14 largest segments, and one that counts the rest.
    // Of the 20 segments S20 to S7 are listed, and S6 to S1 make the "6 more".
    QCOMPARE(lines.size(), 2 + 14 + 1);
    QCOMPARE(lines[0], QStringLiteral("2025-03-07"));
    QCOMPARE(lines[1], QStringLiteral("Total: 3.50h"));  // 210 minutes
    // 20 minutes are 0.33 h, and 20 / 210 is 9.5 percent, shown as 10.
    QCOMPARE(lines[2], QStringLiteral("S20: 0.33h (10%)"));
    QCOMPARE(lines[15], QStringLiteral("S7: 0.12h (3%)"));
    QCOMPARE(lines[16], QStringLiteral("\u2026 (6 more)"));

    DayStack one;
    one.day = day.day;
    one.segments = {Segment{QStringLiteral("Design"), 0, 90}, Segment{QStringLiteral("Admin"), 0, 210}};
    one.totalMinutes = 300;
    QCOMPARE(tooltipForDay(one), QStringLiteral("2025-03-07\nTotal: 5.00h\nAdmin: 3.50h (70%)\nDesign: 1.50h (30%)"));
    QVERIFY(tooltipForDay(DayStack{day.day, {}, 0}).isEmpty());
}

void TestChartRules::barsStackInSegmentOrder() {
    const QList<Segment> segs{Segment{QStringLiteral("A"), 0xFF111111u, 90},
                              Segment{QStringLiteral("B"), 0xFF222222u, 0},
                              Segment{QStringLiteral("C"), 0xFF333333u, 30}};
    const ChartBar hours = hoursBar(segs, 120);
    QCOMPARE(hours.value, 2.0);
    // B has 0 minutes and gives no piece, so index 1 is C. It starts at 1.5 h, where A ends, and
    // its 30 minutes take it to 2.0 h.
    QCOMPARE(hours.pieces.size(), 2);
    QCOMPARE(hours.pieces[0].to, 1.5);
    QCOMPARE(hours.pieces[1].from, 1.5);
    QCOMPARE(hours.pieces[1].to, 2.0);
    QCOMPARE(hours.pieces[1].color, 0xFF333333u);
    const ChartBar share = proportionBar(segs, 120);
    QCOMPARE(share.value, 100.0);
    // The same stacking in percent of the total: 90 / 120 = 75, and C fills up to 100.
    QCOMPARE(share.pieces[0].to, 75.0);
    QCOMPARE(share.pieces[1].to, 100.0);
    // A total of 0 gives a bar of 0 and no division by zero.
    QCOMPARE(proportionBar({}, 0).value, 0.0);
    QVERIFY(hoursBar({}, 0).pieces.isEmpty());
}

QTEST_APPLESS_MAIN(TestChartRules)
#include "tst_chartrules.moc"
