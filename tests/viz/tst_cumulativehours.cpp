// Runs in two zones (see CMakeLists.txt); the daylight-saving rows hold in both.
#include "viz/cumulativehoursmodel.h"
#include "viz/vizdates.h"
#include "vizfixtures.h"

#include <QTest>

namespace {
DateRange rangeOf(const QString& from, const QString& to) { return DateRange{at(from), at(to)}; }

// y of the point of that day minus the day before: the hours added that day.
double hoursOn(const QList<QPointF>& points, const QDate& day) {
    // Starts at zero, so the first point returns its own y. The points must be in day order for
    // the difference to mean one day's hours: totals of 2 and then 6 give 4 for the second day.
    double before = 0;
    for (const QPointF& p : points) {
        if (qFuzzyCompare(p.x(), dayPosition(day))) return p.y() - before;
        before = p.y();
    }
    // A day without a point gives -1, which no expected value equals, so a missing day fails
    // instead of passing for zero hours.
    return -1;
}

// The expected totals below come from these lengths: tA has 2 + 1 + 0.5 = 3.5 h, of which 2.5 h
// are under s1, tB has 3 h and the unknown task "gone" has 1 h, 7.5 h in all. The list is built
// once and shared, so tests must not depend on changing it.
const EntryList& mixedEntries() {
    static const EntryList e{entry("2025-03-03 09:00", "2025-03-03 11:00", "tA", QStringLiteral("s1"), "w"),
                             entry("2025-03-04 09:00", "2025-03-04 10:00", "tA", std::nullopt, "r"),
                             entry("2025-03-04 12:00", "2025-03-04 15:00", "tB", std::nullopt, "tB-nc"),
                             entry("2025-03-05 09:00", "2025-03-05 09:30", "tA", QStringLiteral("s1"), "r"),
                             entry("2025-03-06 09:00", "2025-03-06 10:00", "gone", std::nullopt, "x")};
    return e;
}
}  // namespace

// Each test builds its own model with a fixed current time, which sets the default range. Choosing
// a view, task or range is followed by a new load before the series are checked.
class TestCumulativeHours : public QObject {
    Q_OBJECT
private slots:
    void dayAttribution_data();
    void dayAttribution();
    void xAxisInterval_data();
    void xAxisInterval();
    void overallViewTexts();
    void taskLinesAndChips();
    void subTaskAndActivityViews();
    void keysAndTogglesFollowTheData();
    void colorForKeyIsStable();
    void daysAcrossDaylightSaving_data();
    void daysAcrossDaylightSaving();
};

// Each row gives one entry and the hours expected on one day. Lengths count in whole minutes, so
// 90 min 30 s gives 90 minutes, or 1.5 h, and 59 s gives 0.
void TestCumulativeHours::dayAttribution_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<double>("hours");
    QTest::newRow("23:00 to 01:00 counts on its start day") << "2025-03-05 23:00"
                                                            << "2025-03-06 01:00" << QDate(2025, 3, 5) << 2.0;
    QTest::newRow("59 seconds add nothing") << "2025-03-05 10:00:00"
                                            << "2025-03-05 10:00:59" << QDate(2025, 3, 5) << 0.0;
    QTest::newRow("90 min 30 s") << "2025-03-05 10:00:00"
                                 << "2025-03-05 11:30:30" << QDate(2025, 3, 5) << 1.5;
    // The entry runs past both the model's current time and the end of the last day, yet all 5
    // hours count, because the start day decides and the end is not cut off.
    QTest::newRow("last day counts in full") << "2025-03-10 23:00"
                                             << "2025-03-11 04:00" << QDate(2025, 3, 10) << 5.0;
    // A negative length counts as 0 and must not lower the running total.
    QTest::newRow("ends before it starts") << "2025-03-05 10:00"
                                           << "2025-03-05 09:00" << QDate(2025, 3, 5) << 0.0;
}

void TestCumulativeHours::dayAttribution() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QDate, day);
    QFETCH(double, hours);
    // With this current time the default range runs from the 1st of the month to the 10th.
    CumulativeHoursModel m(at("2025-03-10 12:00"));
    QCOMPARE(m.range->start, at("2025-03-01 00:00"));
    const EntryList entries{entry(from, to, "tA", std::nullopt, "tA-nc"),
                            entry("2025-02-28 23:30", "2025-03-01 02:00", "tA", std::nullopt, "w")};
    m.loadAndBuild(sampleTasks(), entries);
    // One point per calendar day from 1 to 10 March, including days without entries.
    QCOMPARE(m.singleSpots().size(), 10);
    QCOMPARE(hoursOn(m.singleSpots(), day), hours);
    QCOMPARE(hoursOn(m.singleSpots(), QDate(2025, 3, 1)), 0.0);  // started the day before the range
    // The final total equals the row's hours alone, so the entry from 28 February has added
    // nothing on any day.
    QCOMPARE(m.singleSpots().last().y(), hours);
}

// The rows sit in pairs around each step, such as 13 and 14 or 30 and 31 days, so a limit moved by
// one day fails.
void TestCumulativeHours::xAxisInterval_data() {
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("interval");
    const QList<QPair<int, int>> rows{{0, 1},  {13, 1},  {14, 2},   {30, 2},   {31, 5},   {61, 5},
                                      {62, 7}, {119, 7}, {120, 14}, {239, 14}, {240, 30}, {400, 30}};
    for (const auto& [days, interval] : rows) QTest::addRow("%d days", days) << days << interval;
}

void TestCumulativeHours::xAxisInterval() {
    QFETCH(int, days);
    QFETCH(int, interval);
    const QDateTime start = at("2025-03-01 10:00");
    // The end is at 09:00 and the start at 10:00, so the elapsed time is an hour short of the full
    // number of days. The 14-day row spans 13 days and 23 hours and must still give 2, which shows
    // that calendar days count. In the 0-day row the end precedes the start and the result is 1.
    // The leading :: picks the free function over the test method of the same name.
    QCOMPARE(::xAxisInterval(DateRange{start, start.addDays(days).addSecs(-3600)}), interval);
    QCOMPARE(::xAxisInterval(std::nullopt), 1);
}

void TestCumulativeHours::overallViewTexts() {
    CumulativeHoursModel m(at("2025-03-01 08:00"));
    m.loadAndBuild(sampleTasks(), {});
    // The default range on the 1st covers that single day.
    QCOMPARE(m.singleSpots().size(), 1);
    // A load without entries still makes a point for the day, so having points is not the same as
    // having data.
    QVERIFY(!m.hasData());
    QCOMPARE(m.footer(), QStringLiteral("Total: 0.0 h"));
    QCOMPARE(m.title(), QStringLiteral("Cumulative hours – overall (01/03/2025 – 01/03/2025)"));
    // The top is 1 and not 0 when nothing is counted, which keeps the axis from having no height.
    QCOMPARE(m.maxY(), 1.0);

    // The range ends at midnight as the 7th begins, yet the 7th is still a day of the chart, as
    // the x range below shows.
    m.chooseRange(rangeOf("2025-03-01 00:00", "2025-03-07 00:00"));
    m.loadAndBuild(sampleTasks(), mixedEntries());
    QVERIFY(m.hasData());
    // Sums 2 + 1 + 3 + 0.5 + 1; hours of the deleted task count in the overall total.
    QCOMPARE(m.footer(), QStringLiteral("Total: 7.5 h"));
    QCOMPARE(m.maxY(), 7.5);
    QCOMPARE(m.xRange(), std::make_pair(dayPosition(QDate(2025, 3, 1)), dayPosition(QDate(2025, 3, 7))));
    QCOMPARE(m.tooltip(dayPosition(QDate(2025, 3, 7)), 7.5), QStringLiteral("7/3/2025\nTotal: 7.5 h"));
    QCOMPARE(CumulativeHoursModel::bottomLabel(dayPosition(QDate(2025, 3, 7))), QStringLiteral("7/3"));
    // A value very close to a whole number gets a label, while a fractional one such as 2.5 gets
    // an empty text.
    QCOMPARE(CumulativeHoursModel::leftLabel(3.0004), QStringLiteral("3"));
    QCOMPARE(CumulativeHoursModel::leftLabel(2.5), QString());

    // A failed load must also end the loading state, or the view would go on waiting.
    m.failLoad(QStringLiteral("disk gone"));
    QCOMPARE(m.errorText, QStringLiteral("Failed to build cumulative chart: disk gone"));
    QVERIFY(!m.loading);
}

void TestCumulativeHours::taskLinesAndChips() {
    CumulativeHoursModel m(at("2025-03-07 12:00"));
    // View 1 draws one line per task.
    m.chooseView(1);
    m.loadAndBuild(sampleTasks(), mixedEntries());
    QCOMPARE(m.title(), QStringLiteral("Cumulative hours – tasks (01/03/2025 – 07/03/2025)"));
    // Sorted by label; a deleted task keeps its raw key.
    QCOMPARE(m.taskIds(), (QList<QString>{QStringLiteral("tA"), QStringLiteral("tB"), QStringLiteral("gone")}));
    QList<CumulativeHoursModel::Line> lines = m.visibleLines();
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0].label, QStringLiteral("Alpha"));
    QCOMPARE(lines[0].color, 0xFF1E88E5u);
    QCOMPARE(lines[2].label, QStringLiteral("gone"));
    QCOMPARE(lines[2].color, CumulativeHoursModel::UnknownTaskLineColor);
    QCOMPARE(lines[0].points.last().y(), 3.5);
    // The top follows the highest single line, Alpha with 3.5, and not the 7.5 h sum shown in the
    // footer.
    QCOMPARE(m.maxY(), 3.5);
    QCOMPARE(m.footer(), QStringLiteral("Sum of visible lines: 7.5 h"));
    QCOMPARE(m.tooltip(dayPosition(QDate(2025, 3, 4)), 3, lines[0].label), QStringLiteral("Alpha\n4/3/2025\n3.0 h"));
    // Without a label the tooltip falls back to a general name.
    QCOMPARE(m.tooltip(dayPosition(QDate(2025, 3, 4)), 3), QStringLiteral("Series\n4/3/2025\n3.0 h"));

    // A toggle takes effect in the lines once the series are built again. Hiding tB takes off its
    // 3 h, leaving 4.5 h in the footer.
    m.setToggle(QStringLiteral("tB"), false);
    m.buildSeries(mixedEntries());
    QCOMPARE(m.footer(), QStringLiteral("Sum of visible lines: 4.5 h"));
    // Every chip off: axes only, a top of 1.
    for (const QString& k : m.taskIds()) m.setToggle(k, false);
    m.buildSeries(mixedEntries());
    QVERIFY(m.visibleLines().isEmpty());
    // Hiding every line is not the same as having no data: the model still reports data here,
    // unlike after the empty load in overallViewTexts.
    QVERIFY(m.hasData());
    QCOMPARE(m.maxY(), 1.0);
    QCOMPARE(m.footer(), QStringLiteral("Sum of visible lines: 0.0 h"));
}

void TestCumulativeHours::subTaskAndActivityViews() {
    CumulativeHoursModel m(at("2025-03-07 12:00"));
    m.chooseView(2);
    m.loadAndBuild(sampleTasks(), mixedEntries());
    // View 2 needs a task. Until one is chosen it has no keys and no series, and the title holds a
    // prompt in place of the task name.
    QVERIFY(m.currentKeys().isEmpty());
    QVERIFY(m.multiSeries().empty());
    QCOMPARE(m.title(), QStringLiteral("Cumulative hours – subtasks in select a task (01/03/2025 – 07/03/2025)"));

    m.chooseTask(QStringLiteral("tA"));
    m.loadAndBuild(sampleTasks(), mixedEntries());
    // The key for entries without a sub-task is there because of tA's entry on 4 March. Its label
    // begins with a bracket and sorts before "S1".
    QCOMPARE(m.subTaskKeys(), (QList<QString>{CumulativeHoursModel::NoSubTaskKey, QStringLiteral("s1")}));
    QCOMPARE(m.subTaskLabel(CumulativeHoursModel::NoSubTaskKey), QStringLiteral("(No sub-task)"));
    const auto lines = m.visibleLines();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].label, QStringLiteral("(No sub-task)"));
    QCOMPARE(lines[1].label, QStringLiteral("S1"));
    // The two s1 entries of 2 h and 0.5 h; the hour without a sub-task belongs to the other line.
    QCOMPARE(lines[1].points.last().y(), 2.5);
    QCOMPARE(lines[1].color, colorForKey(QStringLiteral("s1"), 0xFF1E88E5u));

    // Going from view 2 to view 3 keeps the chosen task, so only the sub-task has to be picked.
    m.chooseView(3);
    m.chooseSubTask(QStringLiteral("s1"));
    m.loadAndBuild(sampleTasks(), mixedEntries());
    QCOMPARE(m.title(), QStringLiteral("Cumulative hours – activities in Alpha / S1 (01/03/2025 – 07/03/2025)"));
    // Keys are ordered by label and not by the order of entries, where "w" comes first.
    QCOMPARE(m.activityIds(), (QList<QString>{QStringLiteral("r"), QStringLiteral("w")}));  // Reading, Writing
    QCOMPARE(m.labelFor(QStringLiteral("w")), QStringLiteral("Writing"));
    QCOMPARE(m.footer(), QStringLiteral("Sum of visible lines: 2.5 h"));

    // Back to view 1 clears both selections.
    m.chooseView(1);
    QVERIFY(!m.selectedTaskId && !m.selectedSubTaskId);
}

void TestCumulativeHours::keysAndTogglesFollowTheData() {
    CumulativeHoursModel m(at("2025-03-07 12:00"));
    m.chooseView(3);
    m.chooseTask(QStringLiteral("tB"));
    // An unknown sub-task can be chosen; it is the load that drops it, while the valid task choice
    // stays.
    m.chooseSubTask(QStringLiteral("nope"));
    m.loadAndBuild(sampleTasks(), mixedEntries());
    QCOMPARE(m.selectedTaskId, std::optional<QString>(QStringLiteral("tB")));
    QVERIFY(!m.selectedSubTaskId);  // not among tB's sub-task keys

    // The toggles are set after this load, when the keys for tA and tB exist.
    m.chooseView(1);
    m.loadAndBuild(sampleTasks(), mixedEntries());
    m.setToggle(QStringLiteral("tA"), false);
    m.setToggle(QStringLiteral("tB"), false);
    // A narrower range drops tB's key and its toggle; tA's toggle survives.
    m.chooseRange(rangeOf("2025-03-05 00:00", "2025-03-06 00:00"));
    m.loadAndBuild(sampleTasks(), mixedEntries());
    // tA has an entry on 5 March, so its key remains in the narrower range and its switched-off
    // state is kept.
    QVERIFY(!m.isOn(QStringLiteral("tA")));
    QVERIFY(!m.taskIds().contains(QStringLiteral("tB")));
    m.chooseRange(rangeOf("2025-03-01 00:00", "2025-03-06 00:00"));
    m.loadAndBuild(sampleTasks(), mixedEntries());
    // tB's entry on 4 March is in range again. Its old toggle went away with its key, so it
    // returns in the default state, switched on.
    QVERIFY(m.isOn(QStringLiteral("tB")));
}

void TestCumulativeHours::colorForKeyIsStable() {
    // Fixed values: the hue offset must not change between runs or compilers.
    QCOMPARE(colorForKey(QStringLiteral("s1"), 0xFF1E88E5u), 0xFF1E6AE5u);                // hue + 9
    // The base and both results have E5 as the highest channel and 1E as the lowest, so saturation
    // and lightness are unchanged and only the hue turns: from about 208 to 217 for "s1", and to
    // 346 for the key without a sub-task.
    QCOMPARE(colorForKey(CumulativeHoursModel::NoSubTaskKey, 0xFF1E88E5u), 0xFFE51E4Cu);  // hue + 138
    // Saturation and lightness are held inside [0.35, 0.85] and [0.35, 0.7].
    QCOMPARE(colorForKey(QStringLiteral("s1"), 0xFFFFFFFFu) & 0xFFFFFFu, 0xCDA098u);
    // Clamping alters the colour channels, but the alpha of the base colour passes through.
    QCOMPARE(colorForKey(QStringLiteral("s1"), 0x80000000u) >> 24, 0x80u);
}

// Each row starts an eight-day span containing a clock change in the named zone. In the other zone
// the same row may be an ordinary week and must give the same results.
void TestCumulativeHours::daysAcrossDaylightSaving_data() {
    QTest::addColumn<QDate>("from");
    QTest::newRow("New York spring") << QDate(2025, 3, 5);
    QTest::newRow("New York autumn") << QDate(2025, 10, 29);
    QTest::newRow("Sao Paulo spring") << QDate(2018, 11, 1);
    QTest::newRow("Sao Paulo autumn") << QDate(2019, 2, 14);
}

void TestCumulativeHours::daysAcrossDaylightSaving() {
    QFETCH(QDate, from);
    EntryList entries;
    // Day i gets an entry of i + 1 hours from noon. The lengths all differ, so hours that slip to
    // a neighbouring day show up. The last entry runs from 12:00 to 20:00, past the range's end at
    // 18:00, and still counts as 8 h.
    for (int i = 0; i < 8; ++i)
        entries.append(
            std::make_shared<AppointmentModel>(localDateTime(from.addDays(i), QTime(12, 0)),
                                               localDateTime(from.addDays(i), QTime(12, 0)).addSecs(3600 * (i + 1)),
                                               QStringLiteral("tA"), std::nullopt, QStringLiteral("w")));
    CumulativeHoursModel m(localDateTime(from.addDays(7), QTime(18, 0)));
    m.chooseRange(DateRange{localMidnight(from), localDateTime(from.addDays(7), QTime(18, 0))});
    m.loadAndBuild(sampleTasks(), entries);
    // Eight calendar days must give eight points even though one day may last 23 or 25 hours;
    // stepping by a fixed 24 hours could drift off the day boundaries.
    QCOMPARE(m.singleSpots().size(), 8);
    for (int i = 0; i < 8; ++i) {
        // Turns each x back into a date, so a position shifted by the clock change would show the
        // wrong day.
        QCOMPARE(CumulativeHoursModel::bottomLabel(m.singleSpots()[i].x()),
                 QStringLiteral("%1/%2").arg(from.addDays(i).day()).arg(from.addDays(i).month()));
        QCOMPARE(hoursOn(m.singleSpots(), from.addDays(i)), double(i + 1));
    }
}

QTEST_GUILESS_MAIN(TestCumulativeHours)
#include "tst_cumulativehours.moc"
