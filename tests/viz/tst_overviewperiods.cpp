// Runs in two zones (see CMakeLists.txt); the daylight-saving rows hold in both.
#include "overviewperiodsstate.h"
#include "vizdates.h"
#include "vizfixtures.h"

#include <QtTest>

namespace {
// Wednesday; its week starts on Monday 2025-06-16.
const QDateTime Now = at("2025-06-18 12:00");
const QDate ThisMonday(2025, 6, 16);
}  // namespace

class TestOverviewPeriods : public QObject {
    Q_OBJECT
private slots:
    void movePeriods_data();
    void movePeriods();
    void pagingWalk_data();
    void pagingWalk();
    void periodSwitchAndLast12();
    void labelsAndScale();
};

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
    QTest::newRow("12, first page") << 12 << 0 << 0 << true << false;
    QTest::newRow("12, one back: starts before the earliest week") << 12 << 1 << 12 << false << true;
    QTest::newRow("12, a disabled back does nothing") << 12 << 2 << 12 << false << true;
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
    s.periodWindow = window == 12 ? PeriodWindow::p12 : window == 24 ? PeriodWindow::p24 : PeriodWindow::p52;
    for (int i = 0; i < backPresses; ++i) s.goBack(Now, earliest);
    const OverviewWindow w = s.window(Now, earliest);
    QCOMPARE(s.anchorEndPeriodStart, localMidnight(ThisMonday.addDays(-7 * anchorWeeksBack)));
    QCOMPARE(w.start, localMidnight(ThisMonday.addDays(-7 * (anchorWeeksBack + window - 1))));
    QCOMPARE(w.endExclusive, localMidnight(ThisMonday.addDays(-7 * (anchorWeeksBack - 1))));
    QCOMPARE(w.canGoBack, canGoBack);
    QCOMPARE(w.canGoForward, canGoForward);

    // Forward returns to the current week and stops there.
    s.goForward(Now, earliest);
    s.goForward(Now, earliest);
    QCOMPARE(s.anchorEndPeriodStart, localMidnight(ThisMonday));
}

void TestOverviewPeriods::periodSwitchAndLast12() {
    const QDateTime earliest = at("2024-01-03 00:00");
    OverviewPeriodsState s(Now);
    s.choosePreset(OverviewRangePreset::allTimePaged, Now);
    s.periodWindow = PeriodWindow::p24;
    s.goBack(Now, earliest);
    // "Last 12 periods" keeps the paged anchor, without paging of its own.
    s.choosePreset(OverviewRangePreset::last12, Now);
    OverviewWindow w = s.window(Now, earliest);
    QCOMPARE(s.anchorEndPeriodStart, localMidnight(ThisMonday.addDays(-7 * 24)));
    QCOMPARE(w.start, localMidnight(ThisMonday.addDays(-7 * 35)));
    QVERIFY(!w.canGoBack && !w.canGoForward);

    s.choosePeriod(VizPeriod::month, Now);
    w = s.window(Now, earliest);
    QCOMPARE(s.anchorEndPeriodStart, at("2025-06-01 00:00"));
    QCOMPARE(w.start, at("2024-07-01 00:00"));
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
    PeriodStack week;
    week.periodStart = at("2025-03-17 00:00");
    QCOMPARE(overviewBottomLabel(week), QStringLiteral("3/17"));
    const QList<QPair<int, double>> scales{{1400, 1.35}, {1399, 1.2}, {1000, 1.2}, {999, 1.05},
                                           {700, 1.05},  {699, 1.0},  {0, 1.0}};
    for (const auto& [width, scale] : scales) QCOMPARE(overviewUiScale(width), scale);
}

QTEST_GUILESS_MAIN(TestOverviewPeriods)
#include "tst_overviewperiods.moc"
