// Runs in two zones (see CMakeLists.txt): Europe/London and America/Santiago,
// whose clocks skip midnight when summer time begins.
#include "viz/chartrules.h"
#include "viz/dailychartmodel.h"
#include "viz/vizdates.h"
#include "vizfixtures.h"

#include <QTest>

namespace {
// The seven days ending here run from Wednesday 4 March to this Tuesday, so in the default charts
// below bars[5] is Monday 9 March and bars[6] is today.
const QDate Today(2026, 3, 10);  // a Tuesday

// Applies space-separated steps, redrawing (resolving) before each one as the
// screen does: back, fwd, w7/w14/w30/w90, last7, last30, all.
DayRangeView walk(DailyRange& r, QDate earliest, QDate today, const QString& steps) {
    // Each step acts on the state that the previous draw left in r. An empty string yields no
    // steps at all, so such a row checks the range as the constructor set it up.
    for (const QString& s : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        r.resolve(earliest, today);
        if (s == QLatin1String("back"))
            r.pageBack(earliest);
        else if (s == QLatin1String("fwd"))
            r.pageForward(today);
        else if (s.startsWith(QLatin1Char('w'))) {
            // "w7" gives 7 and "w14" gives 14. Any number other than 7, 14 or 90 ends up as the
            // 30-day window, so a new window size needs its own case here as well as its step
            // word.
            const int n = s.mid(1).toInt();
            r.chooseWindow(n == 7    ? AllTimeWindow::days7
                           : n == 14 ? AllTimeWindow::days14
                           : n == 90 ? AllTimeWindow::days90
                                     : AllTimeWindow::days30);
        } else if (s == QLatin1String("last7"))
            r.choosePreset(ChartRangePreset::last7, today);
        else if (s == QLatin1String("last30"))
            r.choosePreset(ChartRangePreset::last30, today);
        else if (s == QLatin1String("all"))
            r.choosePreset(ChartRangePreset::allTime, today);
    }
    // The steps change r after the draw that came before them, so one more resolve is needed for
    // the returned view to show the effect of the last step.
    return r.resolve(earliest, today);
}

// Takes exact instants rather than text, so that an entry can begin and end on a computed local
// midnight, even on a day whose first moment is not 00:00.
std::shared_ptr<AppointmentModel> span(const QDateTime& from, const QDateTime& to, const QString& activity) {
    return std::make_shared<AppointmentModel>(from, to, QStringLiteral("tA"), std::nullopt, activity);
}
}  // namespace

// rangeAndPaging drives DailyRange on its own with day offsets. The other tests go through
// DailyChartModel::compute, which takes the entries, the tasks and today, and returns the resolved
// range together with stacks, bars, labels and legend. The model keeps its range, level and Not
// Classified switch between calls, so a test changes one of them and computes again.
class TestDailyRange : public QObject {
    Q_OBJECT
private slots:
    void rangeAndPaging_data();
    void rangeAndPaging();
    void daysAcrossDaylightSaving_data();
    void daysAcrossDaylightSaving();
    void chartHoldsBarsLabelsAndLegend();
    void notClassifiedSwitch();
};

// Offsets count from today and both ends are inclusive, so -6 to 0 is seven days and -29 to 0 is
// thirty. The earliest column is a positive number of days ago.
void TestDailyRange::rangeAndPaging_data() {
    QTest::addColumn<int>("earliest");  // days before today
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("first");  // days relative to today
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("canBack");
    QTest::addColumn<bool>("canForward");
    QTest::newRow("last 7 days") << 100 << "" << -6 << 0 << false << false;
    QTest::newRow("last 30 days") << 100 << "last30" << -29 << 0 << false << false;
    QTest::newRow("paged, first page") << 100 << "all" << -29 << 0 << true << false;
    // A page back moves both ends by the window length: -29 to 0 becomes -59 to -30, with no day
    // shown twice or left out.
    QTest::newRow("paged, back once") << 100 << "all back" << -59 << -30 << true << true;
    QTest::newRow("paged, back twice") << 100 << "all back back" << -89 << -60 << true << true;
    // A full third step would give -119 to -90, but the data starts at -100. The first day is held
    // there and the page keeps its 30 days, ending at -71, so it shares the days -89 to -71 with
    // the page before.
    QTest::newRow("paged, third back widens from earliest")
        << 100 << "all back back back" << -100 << -71 << false << true;
    // Forward moves by whole windows from where the page stands, -71 + 30 = -41, and does not go
    // back to the earlier page that ended at -60.
    QTest::newRow("paged, back three then forward") << 100 << "all back back back fwd" << -70 << -41 << true << true;
    QTest::newRow("paged, forward stops at today") << 100 << "all back fwd fwd" << -29 << 0 << true << false;
    // The page keeps its 30 days although the data covers only the last 10, and since it already
    // reaches past the earliest entry there is nothing to page back to.
    QTest::newRow("young data") << 10 << "all" << -29 << 0 << false << false;
    QTest::newRow("young data, back does nothing") << 10 << "all back" << -29 << 0 << false << false;
    QTest::newRow("empty store") << 0 << "all w7 back" << -6 << 0 << false << false;
    // After w90 and back the page is -179 to -90. Choosing 7 days keeps -90 as the last day and
    // moves only the first, to -96.
    QTest::newRow("90 to 7 keeps the last day") << 400 << "all w90 back w7" << -96 << -90 << true << true;
    QTest::newRow("fixed preset returns to today") << 400 << "all back last7" << -6 << 0 << false << false;
    // The fixed preset in between drops the paged position, so returning to the paged view opens
    // at today and not at -30, where it was left.
    QTest::newRow("paged again starts today") << 400 << "all back last7 all" << -29 << 0 << true << false;
}

void TestDailyRange::rangeAndPaging() {
    QFETCH(int, earliest);
    QFETCH(QString, steps);
    DailyRange r(Today);
    const DayRangeView v = walk(r, Today.addDays(-earliest), Today, steps);
    // QTEST compares with the column of that name in the current row. daysTo returns qint64, so
    // the cast is needed to match the int column.
    QTEST(int(Today.daysTo(v.first)), "first");
    QTEST(int(Today.daysTo(v.last)), "last");
    QTEST(v.canPageBack, "canBack");
    QTEST(v.canPageForward, "canForward");
    // Both ends count, hence the + 1: from -6 to 0 is a distance of 6 but 7 days.
    QCOMPARE(v.first.daysTo(v.last) + 1, qint64(v.days));
}

// Each row's range contains a clock change in one of the two zones: 29 March and 25 October 2026
// in London, early April and early September in Santiago. In the other zone the same row checks
// ordinary days.
void TestDailyRange::daysAcrossDaylightSaving_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("steps");
    QTest::newRow("London spring, 7 days") << QDate(2026, 4, 1) << "";
    QTest::newRow("London autumn, 30 days") << QDate(2026, 11, 3) << "last30";
    QTest::newRow("Santiago autumn, 7 days") << QDate(2026, 4, 8) << "";
    QTest::newRow("Santiago spring, paged 14") << QDate(2026, 9, 12) << "all w14";
}

// Each bar is one calendar day from its own local midnight, and an entry
// over the whole range counts exactly the length of each day.
void TestDailyRange::daysAcrossDaylightSaving() {
    QFETCH(QDate, today);
    QFETCH(QString, steps);
    DailyChartModel m(DailyChartKind::stackedHours, today);
    // range() gives access to the model's own range, so the steps taken here decide what compute
    // shows below. The earliest day matches the start of the single entry.
    walk(m.range(), today.addDays(-200), today, steps);
    const EntryList entries{
        span(localMidnight(today.addDays(-200)), localMidnight(today.addDays(1)), QStringLiteral("w"))};
    const DailyChartContent c = m.compute(entries, sampleTasks(), today);
    QCOMPARE(c.stacks.size(), c.range.days);
    QCOMPARE(c.range.last, today);
    for (int i = 0; i < c.stacks.size(); ++i) {
        const QDate d = c.range.first.addDays(i);
        QCOMPARE(c.stacks[i].day, localMidnight(d));
        // The expected length is the real time between two local midnights, so a day that loses an
        // hour must hold 1380 minutes and an ordinary one 1440. A fixed 24 hours would fail on the
        // day of the change.
        QCOMPARE(c.stacks[i].totalMinutes, localMidnight(d).secsTo(localMidnight(d.addDays(1))) / 60.0);
        QCOMPARE(c.chart.bars[i].label, dayAxisLabel(d));
    }
}

void TestDailyRange::chartHoldsBarsLabelsAndLegend() {
    // Monday gets 3 h of one task and 1 h of another, today half an hour. The December entry
    // belongs to a task that is not in the sample list and matters only for how far back paging
    // may go.
    const EntryList entries{entry("2026-03-09 09:00", "2026-03-09 12:00", "tA", QStringLiteral("s1"), "w"),
                            entry("2026-03-09 13:00", "2026-03-09 14:00", "tB", std::nullopt, "tB-nc"),
                            entry("2026-03-10 08:00", "2026-03-10 08:30", "tB", std::nullopt, "tB-nc"),
                            entry("2025-12-01 08:00", "2025-12-01 09:00", "gone", std::nullopt, "x")};
    DailyChartModel hours(DailyChartKind::stackedHours, Today);
    DailyChartContent c = hours.compute(entries, sampleTasks(), Today);
    QCOMPARE(c.chart.bars.size(), 7);
    QCOMPARE(c.chart.bars.first().label, QStringLiteral("Wed 4"));
    QCOMPARE(c.rangeText, QStringLiteral("2026-03-04 \u2192 2026-03-10"));
    QVERIFY(c.pagedNote.isEmpty());
    const ChartBar& monday = c.chart.bars[5];
    QCOMPARE(monday.value, 4.0);
    QCOMPARE(monday.pieces.size(), 2);
    QCOMPARE(monday.pieces[0].color, 0xFF1E88E5u);  // Alpha, 3 h, at the bottom
    // A piece's "to" is its upper edge on the axis and not its own height. The first piece spans 0
    // to 3 h, and the next one sits on top of it up to the bar's 4 h.
    QCOMPARE(monday.pieces[0].to, 3.0);
    QCOMPARE(monday.pieces[1].color, 0xFF43A047u);
    QVERIFY(monday.tooltip.startsWith(QStringLiteral("2026-03-09\nTotal: 4.00h\nAlpha: 3.00h (75%)")));
    QVERIFY(c.chart.bars[0].tooltip.isEmpty());
    // The axis leaves room above the tallest bar: 4 h gives a maximum of 5 with a line every 2.
    QCOMPARE(c.chart.maxY, 5.0);
    QCOMPARE(c.chart.yInterval, 2.0);
    QCOMPARE(c.chart.yLabel(4), QStringLiteral("4.0"));
    QCOMPARE(c.legend.size(), 2);
    QCOMPARE(c.legend[0].label, QStringLiteral("Alpha"));

    // The same model is computed again at a finer level. The legend now names task and subtask,
    // and the entry no longer has the plain task colour.
    hours.level = VizDetailLevel::taskSubtask;
    c = hours.compute(entries, sampleTasks(), Today);
    QCOMPARE(c.legend[0].label, QStringLiteral("Alpha \u2022 S1"));
    QVERIFY(c.legend[0].color != 0xFF1E88E5u);

    // The first page starts on 9 February, 29 days before today, while the earliest entry lies 99
    // days back, so paging back must be possible.
    hours.range().choosePreset(ChartRangePreset::allTime, Today);
    c = hours.compute(entries, sampleTasks(), Today);
    QCOMPARE(c.pagedNote, QStringLiteral("Paged view: showing 30 days at a time."));
    QVERIFY(c.range.canPageBack);  // the entry of a deleted task is the earliest

    DailyChartModel share(DailyChartKind::proportions, Today);
    c = share.compute(entries, sampleTasks(), Today);
    QCOMPARE(c.chart.maxY, 100.0);
    QCOMPARE(c.chart.yInterval, 20.0);
    QCOMPARE(c.chart.yLabel(40), QStringLiteral("40%"));
    QCOMPARE(c.chart.bars[5].value, 100.0);
    // Shares are of the day's own total: 3 h of 4 h is 75%. Today's bar also reaches 100 although
    // it holds only half an hour.
    QCOMPARE(c.chart.bars[5].pieces[0].to, 75.0);
    QCOMPARE(c.chart.bars[6].value, 100.0);
    // Sunday has no entries, and its bar must stay at 0 rather than be filled up to 100%.
    QCOMPARE(c.chart.bars[4].value, 0.0);
}

void TestDailyRange::notClassifiedSwitch() {
    // Tuesday holds only Not Classified time: by its label, and by an
    // activity that no longer exists.
    const EntryList entries{entry("2026-03-10 08:00", "2026-03-10 09:00", "tA", std::nullopt, "tA-nc"),
                            entry("2026-03-10 10:00", "2026-03-10 10:30", "tA", std::nullopt, "deleted"),
                            entry("2026-03-09 10:00", "2026-03-09 11:00", "tA", std::nullopt, "w")};
    DailyChartModel m(DailyChartKind::stackedHours, Today);
    DailyChartContent on = m.compute(entries, sampleTasks(), Today);
    // Both kinds count while the switch is on: 1 h by label plus 0.5 h by the missing activity.
    QCOMPARE(on.chart.bars[6].value, 1.5);
    m.includeNotClassified = false;
    DailyChartContent off = m.compute(entries, sampleTasks(), Today);
    QCOMPARE(off.chart.bars[6].value, 0.0);
    QVERIFY(off.chart.bars[6].pieces.isEmpty());
    QCOMPARE(off.chart.bars[5].value, 1.0);
    // The scale follows what is left after filtering: the tallest remaining bar is Monday's 1 h.
    QCOMPARE(off.chart.maxY, 1.0);
}

// No application object is created, so nothing tested here may rely on an event loop or on
// widgets.
QTEST_APPLESS_MAIN(TestDailyRange)
#include "tst_dailyrange.moc"
