// Runs in Europe/London: 2025-03-30 has 23 hours, 2025-10-26 has 25.
#include "model/datetext.h"
#include "viz/aggregation.h"
#include "vizfixtures.h"

#include "../platform/zonescope.h"

#include <QTest>

using DayList = QList<QPair<QString, double>>;  // (yyyy-MM-dd, minutes)
// QFETCH and addColumn need DayList to be a known metatype before it can be a table column.
Q_DECLARE_METATYPE(DayList)

namespace {
// Adds up the stacks' own totals, so a test can check that splitting an entry over days neither
// loses nor doubles minutes.
double totalOf(const QList<DayStack>& stacks) {
    double m = 0;
    for (const auto& s : stacks) m += s.totalMinutes;
    return m;
}
// The same sum for week and month stacks, so both builders can be held to one expected figure.
double totalOf(const QList<PeriodStack>& stacks) {
    double m = 0;
    for (const auto& s : stacks) m += s.totalMinutes;
    return m;
}
// HSL lightness on a 0 to 255 scale: the mean of the largest and smallest channel, rounded down.
// Alpha is ignored. For 0xFF1E88E5 that is (0xE5 + 0x1E) / 2 = (229 + 30) / 2 = 129.
quint32 lightnessOf(quint32 c) {
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return quint32((std::max({r, g, b}) + std::min({r, g, b})) / 2);
}
}  // namespace

// Qt Test runs a slot once for each row that its _data partner adds, and a slot without a partner
// once. The slots share no fields: each builds its own entries and lookups, so they can be changed
// or run one at a time.
class TestAggregation : public QObject {
    Q_OBJECT
private slots:
    void dates();
    void splitIntoDayMinutes_data();
    void splitIntoDayMinutes();
    void dailyStacksClipAndListEveryDay();
    void dailyStacksAcrossDaylightSaving();
    void periodStacksWeeks();
    void periodStacksMonths();
    void weekStacksWhereMondaysMidnightIsSkipped();
    void midnightCrossingInEveryBuilder();
    void notClassifiedFilter_data();
    void notClassifiedFilter();
    void labelsAndColoursPerLevel();
    void unknownTaskAndDeletedSubTask();
    void segmentsLargestFirstTiesInOrder();
    void legendKeepsFourteenLargest();
    void variantColorGolden_data();
    void variantColorGolden();
    void variantColorStaysInBounds();
};

// Pins the date helpers the builders rest on: cutting to midnight, finding the start of a week or
// month, and stepping to the next period.
void TestAggregation::dates() {
    QCOMPARE(dateOnly(at("2025-03-07 14:05:09.123")), at("2025-03-07 00:00"));
    QCOMPARE(dateKey(at("2025-03-07 14:05")), QStringLiteral("2025-03-07"));
    // The year is padded to four digits, so keys sort as text in date order.
    QCOMPARE(dateKey(QDate(99, 1, 2)), QStringLiteral("0099-01-02"));
    // Sunday belongs to the week of the Monday six days earlier.
    QCOMPARE(startOfWeekMonday(at("2025-03-09 23:59")), at("2025-03-03 00:00"));
    // A Monday midnight is its own week start; it must not fall back to the Monday before.
    QCOMPARE(startOfWeekMonday(at("2025-03-03 00:00")), at("2025-03-03 00:00"));
    QCOMPARE(startOfMonth(at("2025-03-31 12:00")), at("2025-03-01 00:00"));
    QCOMPARE(addPeriod(at("2025-03-24 00:00"), VizPeriod::week), at("2025-03-31 00:00"));  // across the lost hour
    // A week step moves the calendar date rather than adding a fixed length: 7 * 24 = 168 hours,
    // less the one skipped on 30 March, is 167.
    QCOMPARE(addPeriod(at("2025-03-24 00:00"), VizPeriod::week).toMSecsSinceEpoch() -
                 at("2025-03-24 00:00").toMSecsSinceEpoch(),
             qint64(167) * 3600 * 1000);
    // A month step lands on the first of the next month at midnight whatever day and time it
    // starts from, and carries over the year.
    QCOMPARE(addPeriod(at("2025-12-15 08:00"), VizPeriod::month), at("2026-01-01 00:00"));
    PeriodStack month{at("2025-03-01 00:00"), VizPeriod::month, {}, 0};
    // A month's label stops at the month, while a week's label is the full date of its first day.
    QCOMPARE(month.label(), QStringLiteral("2025-03"));
    PeriodStack week{at("2025-03-03 00:00"), VizPeriod::week, {}, 0};
    QCOMPARE(week.label(), QStringLiteral("2025-03-03"));
}

// Each row gives a span and the minutes expected for each local day it touches, in date order. An
// empty list means that the span yields no days at all.
void TestAggregation::splitIntoDayMinutes_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<DayList>("expected");
    QTest::newRow("across midnight") << "2025-03-10 22:30"
                                     << "2025-03-11 01:15" << DayList{{"2025-03-10", 90}, {"2025-03-11", 75}};
    // An entry that crosses midnight is divided there: one hour goes to each day.
    QTest::newRow("23:00-01:00") << "2025-03-10 23:00"
                                 << "2025-03-11 01:00" << DayList{{"2025-03-10", 60}, {"2025-03-11", 60}};
    // The day in the middle is covered whole and gets 24 * 60 = 1440 minutes.
    QTest::newRow("three days") << "2025-03-10 23:00"
                                << "2025-03-12 01:00"
                                << DayList{{"2025-03-10", 60}, {"2025-03-11", 1440}, {"2025-03-12", 60}};
    QTest::newRow("90 s") << "2025-03-10 10:00:00"
                          << "2025-03-10 10:01:30" << DayList{{"2025-03-10", 1.5}};
    // Whole seconds are counted before dividing: 59.9 s becomes 59 s, or 59/60 of a minute.
    // Seconds themselves are kept, as the 90 s row shows with 1.5.
    QTest::newRow("59.9 s truncates") << "2025-03-10 10:00:00.000"
                                      << "2025-03-10 10:00:59.900" << DayList{{"2025-03-10", 59.0 / 60}};
    // A span that runs backwards gives no days rather than negative minutes.
    QTest::newRow("ends before it starts") << "2025-03-10 10:00"
                                           << "2025-03-10 09:00" << DayList{};
    QTest::newRow("empty") << "2025-03-10 10:00"
                           << "2025-03-10 10:00" << DayList{};
    // Real elapsed time counts, not clock readings: 23 * 60 = 1380 minutes here, and 25 * 60 =
    // 1500 in the next row.
    QTest::newRow("23-hour day") << "2025-03-30 00:00"
                                 << "2025-03-31 00:00" << DayList{{"2025-03-30", 1380}};
    QTest::newRow("25-hour day") << "2025-10-26 00:00"
                                 << "2025-10-27 00:00" << DayList{{"2025-10-26", 1500}};
    // On 30 March the clock goes from 01:00 straight to 02:00, so midnight to 03:00 is two real
    // hours, 120 minutes.
    QTest::newRow("into a 23-hour day") << "2025-03-29 23:00"
                                        << "2025-03-30 03:00" << DayList{{"2025-03-29", 60}, {"2025-03-30", 120}};
}

void TestAggregation::splitIntoDayMinutes() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(DayList, expected);
    // The leading :: is required: inside this class the plain name finds the test slot, which
    // hides the free function.
    const DayMinutes got = ::splitIntoDayMinutes(at(from), at(to));
    // The sizes are compared first because a failed QCOMPARE returns, which keeps the loop from
    // indexing past the end of got.
    QCOMPARE(qsizetype(got.size()), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(got[size_t(i)].first, at(expected[i].first + QStringLiteral(" 00:00")));
        QCOMPARE(got[size_t(i)].first.time(), QTime(0, 0));
        // QCOMPARE allows a tiny relative difference between doubles, which a value such as 59.0 /
        // 60 needs.
        QCOMPARE(got[size_t(i)].second, expected[i].second);
    }
}

// The range is half open: it takes in 10, 11 and 12 March and stops at midnight on the 13th.
// Entries that stick out at either end count just with the part inside.
void TestAggregation::dailyStacksClipAndListEveryDay() {
    const TaskList tasks = sampleTasks();
    const Lookups l = Lookups::fromTasks(tasks);
    const EntryList entries{
        entry("2025-03-09 22:00", "2025-03-10 02:00", "tA", std::nullopt, "w"),      // began before the range
        entry("2025-03-12 23:00", "2025-03-13 03:00", "tB", std::nullopt, "tB-nc"),  // ends after it
        entry("2025-03-20 10:00", "2025-03-20 11:00", "tA", std::nullopt, "w"),      // outside
    };
    const auto stacks =
        buildDailyStacks(entries, VizDetailLevel::task, true, l, at("2025-03-10 00:00"), at("2025-03-13 00:00"));
    QCOMPARE(stacks.size(), 3);
    QCOMPARE(stacks[0].day, at("2025-03-10 00:00"));
    // From the entry of 22:00 to 02:00 just the two hours after the range's start remain.
    QCOMPARE(stacks[0].totalMinutes, 120.0);
    // A day without entries still gets its stack, so the list has no gaps and an index matches a
    // day offset.
    QCOMPARE(stacks[1].segments.size(), 0);
    QCOMPARE(stacks[1].totalMinutes, 0.0);
    QCOMPARE(stacks[2].day, at("2025-03-12 00:00"));
    // The 23:00 to 03:00 entry keeps one hour, up to the end of the range.
    QCOMPARE(stacks[2].totalMinutes, 60.0);
    QCOMPARE(stacks[2].segments.first().label, QStringLiteral("Beta"));

    const auto empty =
        buildDailyStacks({}, VizDetailLevel::task, true, l, at("2025-03-10 00:00"), at("2025-03-17 00:00"));
    // No entries at all still gives one empty stack for each of the seven days from the 10th to
    // the 16th.
    QCOMPARE(empty.size(), 7);
    QCOMPARE(totalOf(empty), 0.0);
}

// Entries that fill the short day and the long day show that the list of days steps by date. Steps
// of 24 hours would leave the later stacks an hour off midnight.
void TestAggregation::dailyStacksAcrossDaylightSaving() {
    const Lookups l = Lookups::fromTasks(sampleTasks());
    for (const auto& [from, to, hours] : {std::tuple{"2025-03-30 00:00", "2025-03-31 00:00", 23},
                                          std::tuple{"2025-10-26 00:00", "2025-10-27 00:00", 25}}) {
        const EntryList entries{entry(QString::fromLatin1(from), QString::fromLatin1(to), "tA", std::nullopt, "w")};
        // Three days before and four after put the day of the clock change at index 3 of seven.
        const auto stacks =
            buildDailyStacks(entries, VizDetailLevel::task, true, l, at(from).addDays(-3), at(from).addDays(4));
        QCOMPARE(stacks.size(), 7);
        for (qsizetype i = 0; i < stacks.size(); ++i) {
            QCOMPARE(stacks[i].day.time(), QTime(0, 0));
            QCOMPARE(stacks[i].day.date(), at(from).date().addDays(i - 3));
        }
        QCOMPARE(stacks[3].totalMinutes, hours * 60.0);
        // The total over all days equals the one day's, so no hour has leaked into a neighbour.
        QCOMPARE(totalOf(stacks), hours * 60.0);
    }
}

// Week stacks start on Mondays, yet entries are still clipped to the exact range given, even when
// it begins in the middle of a week.
void TestAggregation::periodStacksWeeks() {
    const Lookups l = Lookups::fromTasks(sampleTasks());
    const EntryList entries{
        entry("2025-03-03 09:00", "2025-03-03 10:00", "tA", std::nullopt, "w"),      // Monday, before the range
        entry("2025-03-05 09:00", "2025-03-05 10:00", "tA", std::nullopt, "w"),      // Wednesday
        entry("2025-03-09 20:00", "2025-03-09 21:30", "tA", std::nullopt, "w"),      // Sunday
        entry("2025-03-30 00:30", "2025-03-30 03:30", "tB", std::nullopt, "tB-nc"),  // 2 real hours on the short day
    };
    // The range starts on a Wednesday; the first stack is that week's Monday.
    const auto stacks = buildPeriodStacks(entries, VizDetailLevel::task, true, l, VizPeriod::week,
                                          at("2025-03-05 00:00"), at("2025-04-07 00:00"));
    // The Mondays are 3, 10, 17, 24 and 31 March; 7 April is the exclusive end and opens no stack.
    QCOMPARE(stacks.size(), 5);
    QCOMPARE(stacks[0].periodStart, at("2025-03-03 00:00"));
    // Wednesday's 60 minutes and Sunday's 90 make 150. Monday's hour lies in the same week but
    // before the range, so it is left out.
    QCOMPARE(stacks[0].totalMinutes, 150.0);
    QStringList labels;
    for (const auto& s : stacks) {
        QCOMPARE(s.periodStart.date().dayOfWeek(), 1);
        QCOMPARE(s.periodStart.time(), QTime(0, 0));
        labels << s.label();
    }
    QCOMPARE(labels, (QStringList{"2025-03-03", "2025-03-10", "2025-03-17", "2025-03-24", "2025-03-31"}));
    // 00:30 to 03:30 on Sunday 30 March reads as three hours, but one was skipped: 120 minutes, in
    // the week of the 24th.
    QCOMPARE(stacks[3].totalMinutes, 120.0);
}

// An entry over the end of a month is divided between the two months, and a month with nothing in
// it keeps its stack. The range also crosses a new year.
void TestAggregation::periodStacksMonths() {
    const Lookups l = Lookups::fromTasks(sampleTasks());
    const EntryList entries{entry("2025-01-31 23:00", "2025-02-01 01:00", "tA", std::nullopt, "w")};
    const auto stacks = buildPeriodStacks(entries, VizDetailLevel::task, true, l, VizPeriod::month,
                                          at("2024-12-01 00:00"), at("2025-03-01 00:00"));
    QCOMPARE(stacks.size(), 3);
    QCOMPARE(stacks[0].label(), QStringLiteral("2024-12"));
    // The hour from 23:00 to midnight belongs to January; the hour after it to February.
    QCOMPARE(stacks[1].totalMinutes, 60.0);
    QCOMPARE(stacks[2].periodStart, at("2025-02-01 00:00"));
    QCOMPARE(stacks[2].totalMinutes, 60.0);
}

// A day can lack a midnight, so a period's start is the first moment of its day and not a fixed
// 00:00.
void TestAggregation::weekStacksWhereMondaysMidnightIsSkipped() {
    // This comes before the times are built, because the local times below have to be made in this
    // zone.
    const ZoneScope tehran("Asia/Tehran");  // Monday 2021-03-22 begins at 01:00
    const Lookups l = Lookups::fromTasks(sampleTasks());
    const EntryList entries{entry("2021-03-30 10:00", "2021-03-30 12:00", "tA", std::nullopt, "w")};
    const auto stacks = buildPeriodStacks(entries, VizDetailLevel::task, true, l, VizPeriod::week,
                                          localMidnight(QDate(2021, 3, 15)), localMidnight(QDate(2021, 4, 5)));
    QCOMPARE(stacks.size(), 3);
    QCOMPARE(stacks[1].periodStart, at("2021-03-22 01:00"));
    // The week after the odd one starts at 00:00 again; carrying the 01:00 forward would shift
    // this and later weeks.
    QCOMPARE(stacks[2].periodStart, at("2021-03-29 00:00"));
    QCOMPARE(stacks[2].totalMinutes, 120.0);
}

// One entry runs through the day, week and month builders, which must agree on where it is cut.
void TestAggregation::midnightCrossingInEveryBuilder() {
    const Lookups l = Lookups::fromTasks(sampleTasks());
    // Sunday 23:30 to Monday 00:45: the two days fall in different weeks.
    const EntryList entries{entry("2025-03-09 23:30", "2025-03-10 00:45", "tA", "s1", "w")};
    const auto days = buildDailyStacks(entries, VizDetailLevel::taskSubtaskActivity, true, l, at("2025-03-09 00:00"),
                                       at("2025-03-11 00:00"));
    // Before midnight there are 30 minutes and after it 45; the week stacks below split the same
    // way.
    QCOMPARE(days[0].totalMinutes, 30.0);
    QCOMPARE(days[1].totalMinutes, 45.0);
    const auto weeks = buildPeriodStacks(entries, VizDetailLevel::task, true, l, VizPeriod::week,
                                         at("2025-03-03 00:00"), at("2025-03-17 00:00"));
    QCOMPARE(weeks[0].totalMinutes, 30.0);
    QCOMPARE(weeks[1].totalMinutes, 45.0);
    const auto months = buildPeriodStacks(entries, VizDetailLevel::task, true, l, VizPeriod::month,
                                          at("2025-03-01 00:00"), at("2025-04-01 00:00"));
    // Both days lie in March, so the month gets the parts together: 30 + 45 = 75.
    QCOMPARE(months[0].totalMinutes, 75.0);
}

// The filter ignores case and surrounding spaces but needs the whole label: one more letter makes
// it an ordinary activity.
void TestAggregation::notClassifiedFilter_data() {
    QTest::addColumn<QString>("label");  // the entry's activity label; "" for an id the task lacks
    QTest::addColumn<bool>("dropped");
    QTest::newRow("exact") << "Not Classified" << true;
    QTest::newRow("lower case") << "not classified" << true;
    QTest::newRow("upper case, spaces") << "  NOT CLASSIFIED " << true;
    QTest::newRow("missing activity") << "" << true;
    QTest::newRow("other label") << "Not Classifieds" << false;
}

// Two entries of one task: 60 minutes with the activity under test and 30 with "Writing". The
// filter is tried in both builders at two detail levels, as it must not depend on whether
// activities are shown.
void TestAggregation::notClassifiedFilter() {
    QFETCH(QString, label);
    QFETCH(bool, dropped);
    QList<ActivityTag> acts{ActivityTag(QStringLiteral("Writing"), QStringLiteral("w"))};
    // With an empty label the task gets no activity "x", so the first entry points at an id that
    // cannot be found.
    if (!label.isEmpty()) acts.append(ActivityTag(label, QStringLiteral("x")));
    const TaskList tasks{
        std::make_shared<TaskCategory>(QStringLiteral("T"), QStringLiteral("t"), std::nullopt, std::nullopt, acts)};
    const Lookups l = Lookups::fromTasks(tasks);
    const EntryList entries{entry("2025-03-10 09:00", "2025-03-10 10:00", "t", std::nullopt, "x"),
                            entry("2025-03-10 11:00", "2025-03-10 11:30", "t", std::nullopt, "w")};
    const QDateTime from = at("2025-03-10 00:00"), to = at("2025-03-17 00:00");
    // If the 60-minute entry is dropped, 30 minutes remain; otherwise 60 + 30 = 90.
    const double expected = dropped ? 30 : 90;
    for (auto level : {VizDetailLevel::task, VizDetailLevel::taskSubtaskActivity}) {
        QCOMPARE(totalOf(buildDailyStacks(entries, level, false, l, from, to)), expected);
        QCOMPARE(totalOf(buildPeriodStacks(entries, level, false, l, VizPeriod::week, from, to)), expected);
        // With the flag set to true nothing is filtered, so each row gives the full 90.
        QCOMPARE(totalOf(buildDailyStacks(entries, level, true, l, from, to)), 90.0);
    }
    // Counted when included; only the exact label adds no activity part.
    const auto stacks = buildDailyStacks(entries, VizDetailLevel::taskSubtaskActivity, true, l, from, to);
    // Segments come largest first, so this is the 60-minute entry under test.
    const QString shown = stacks[0].segments.first().label;
    if (label == QLatin1String("Not Classified") || label.isEmpty())
        QCOMPARE(shown, QStringLiteral("T"));
    else
        QCOMPARE(shown, QStringLiteral("T \u2022 ") + label);
}

// The same three entries are grouped ever more finely. A segment is one distinct combination of
// the ids its level looks at, and its label and colour come from those same ids.
void TestAggregation::labelsAndColoursPerLevel() {
    const Lookups l = Lookups::fromTasks(sampleTasks());
    const EntryList entries{entry("2025-03-10 09:00", "2025-03-10 11:00", "tA", "s1", "w"),
                            entry("2025-03-10 12:00", "2025-03-10 13:00", "tA", std::nullopt, "w"),
                            entry("2025-03-10 14:00", "2025-03-10 14:30", "tA", "s1", "tA-nc")};
    const QDateTime from = at("2025-03-10 00:00"), to = at("2025-03-11 00:00");

    auto seg = buildDailyStacks(entries, VizDetailLevel::task, true, l, from, to)[0].segments;
    // At task level all three entries merge into one segment with the task's own colour.
    QCOMPARE(seg.size(), 1);
    QCOMPARE(seg[0].label, QStringLiteral("Alpha"));
    QCOMPARE(seg[0].color, 0xFF1E88E5u);

    seg = buildDailyStacks(entries, VizDetailLevel::taskSubtask, true, l, from, to)[0].segments;
    QCOMPARE(seg.size(), 2);
    QCOMPARE(seg[0].label, QStringLiteral("Alpha \u2022 S1"));
    // The sub-task's entries merge whatever their activity: 120 + 30 = 150.
    QCOMPARE(seg[0].minutes, 150.0);
    QCOMPARE(seg[0].color, variantColor(0xFF1E88E5u, QStringLiteral("tA|s1")));
    QVERIFY(seg[0].color != 0xFF1E88E5u);
    QCOMPARE(seg[1].label, QStringLiteral("Alpha"));
    // Without a sub-task there is nothing to shade by, so the segment keeps the task's colour.
    QCOMPARE(seg[1].color, 0xFF1E88E5u);

    seg = buildDailyStacks(entries, VizDetailLevel::taskSubtaskActivity, true, l, from, to)[0].segments;
    // The activity now separates the two s1 entries, giving segments of 120, 60 and 30 minutes.
    QCOMPARE(seg.size(), 3);
    QCOMPARE(seg[0].label, QStringLiteral("Alpha \u2022 S1 \u2022 Writing"));
    // The activity shade is a shade of the sub-task's shade.
    QCOMPARE(seg[0].color, variantColor(variantColor(0xFF1E88E5u, QStringLiteral("tA|s1")), QStringLiteral("tA|s1|w")));
    QCOMPARE(seg[1].label, QStringLiteral("Alpha \u2022 Writing"));
    // A missing sub-task is written as "null" in the seed, and the shade is taken straight from
    // the task's colour. Changing the seed's form would change colours users already see.
    QCOMPARE(seg[1].color, variantColor(0xFF1E88E5u, QStringLiteral("tA|null|w")));
    QCOMPARE(seg[2].label, QStringLiteral("Alpha \u2022 S1"));  // "Not Classified" adds nothing
}

// Entries can outlive their task or sub-task. Their minutes still count, under a fallback label
// and colour.
void TestAggregation::unknownTaskAndDeletedSubTask() {
    const Lookups l = Lookups::fromTasks(sampleTasks());
    const EntryList entries{entry("2025-03-10 09:00", "2025-03-10 10:00", "gone", std::nullopt, "w"),
                            entry("2025-03-10 11:00", "2025-03-10 11:20", "tB", "deleted-sub", "tB-nc"),
                            entry("2025-03-10 12:00", "2025-03-10 12:10", "tB", std::nullopt, "tB-nc")};
    const auto seg = buildDailyStacks(entries, VizDetailLevel::taskSubtask, true, l, at("2025-03-10 00:00"),
                                      at("2025-03-11 00:00"))[0]
                         .segments;
    QCOMPARE(seg.size(), 3);
    QCOMPARE(seg[0].label, QStringLiteral("Unknown task"));
    // An id with no task gets this fixed grey.
    QCOMPARE(seg[0].color, 0xFF9E9E9Eu);
    // Same label, different keys: two segments.
    QCOMPARE(seg[1].label, QStringLiteral("Beta"));
    QCOMPARE(seg[2].label, QStringLiteral("Beta"));
    // The sub-task id cannot be found, so the colour is the plain task colour and not a shade
    // seeded by that id.
    QCOMPARE(seg[1].color, 0xFF43A047u);
}

// Calls to add with the same key accumulate, and segmentsFromMap turns the sums into segments
// ordered by size.
void TestAggregation::segmentsLargestFirstTiesInOrder() {
    const Lookups l = Lookups::fromTasks(sampleTasks());
    SegmentMinutes map;
    map.add({"tB", std::nullopt, std::nullopt}, 10);
    map.add({"tA", std::nullopt, std::nullopt}, 30);
    map.add({"gone", std::nullopt, std::nullopt}, 10);
    map.add({"zero", std::nullopt, std::nullopt}, 0);
    map.add({"tB", std::nullopt, std::nullopt}, 5);
    const auto seg = segmentsFromMap(VizDetailLevel::task, l, map);
    // Four distinct keys went in, but the one with zero minutes makes no segment.
    QCOMPARE(seg.size(), 3);
    QCOMPARE(seg[0].label, QStringLiteral("Alpha"));
    QCOMPARE(seg[1].label, QStringLiteral("Beta"));
    // The two tB calls add up: 10 + 5 = 15, which puts it between 30 and 10.
    QCOMPARE(seg[1].minutes, 15.0);
    QCOMPARE(seg[2].label, QStringLiteral("Unknown task"));
}

// The legend sums minutes by label over all stacks, sorts them largest first and keeps 14. Twenty
// labels therefore force six out.
void TestAggregation::legendKeepsFourteenLargest() {
    QList<DayStack> stacks(2);
    for (int i = 0; i < 20; ++i) {
        // Label i gets i + 1 minutes, split over the two days; the colour of
        // the first segment met wins.
        stacks[0].segments.append(Segment{QStringLiteral("L%1").arg(i), quint32(0xFF000000 + i), i + 0.5});
        stacks[1].segments.append(Segment{QStringLiteral("L%1").arg(i), 0xFFFFFFFFu, 0.5});
    }
    stacks[1].segments.append(Segment{QStringLiteral("L0"), 0xFFFFFFFFu, 6});  // L0 now 7 minutes, like L6
    const auto legend = legendFrom(stacks);
    QCOMPARE(legend.size(), 14);
    QCOMPARE(legend[0].label, QStringLiteral("L19"));
    // L19 has 19.5 + 0.5 = 20 minutes. Its colour is the first day's, 0xFF000000 + 19 =
    // 0xFF000013, not the white of the second day.
    QCOMPARE(legend[0].color, 0xFF000013u);
    // L19 down to L7 fill the first thirteen places, indexes 0 to 12, which leaves one place for
    // the tie at 7 minutes.
    QCOMPARE(legend[12].label, QStringLiteral("L7"));
    QCOMPARE(legend[13].label, QStringLiteral("L0"));  // ties with L6, met first, so L6 drops out
    QCOMPARE(legend[13].color, 0xFF000000u);
    // Both kinds of stack are accepted, and neither an empty list nor days without segments yields
    // a legend row.
    QVERIFY(legendFrom(QList<PeriodStack>{}).isEmpty());
    QVERIFY(legendFrom(QList<DayStack>(3)).isEmpty());
}

// Fixed results for given bases and seeds. They hold the colours steady from one run to the next,
// which a hash seeded anew for each process would not.
void TestAggregation::variantColorGolden_data() {
    QTest::addColumn<quint32>("base");
    QTest::addColumn<QString>("seed");
    QTest::addColumn<quint32>("expected");
    QTest::newRow("blue, sub-task") << 0xFF1E88E5u << "tA|s1" << 0xFF1D76C4u;
    QTest::newRow("blue, activity") << 0xFF1E88E5u << "tA|null|w" << 0xFF6BB0EDu;
    QTest::newRow("green, long id") << 0xFF43A047u << "1734000000000000_1|1734000000000000_7" << 0xFF5BB55Fu;
    QTest::newRow("grey") << 0xFF9E9E9Eu << "x|y" << 0xFFB15C5Cu;
    // The base's alpha, 0x80, comes through unchanged, and the seed may hold characters beyond
    // ASCII.
    QTest::newRow("half alpha, non-ASCII seed") << 0x80F4511Eu << QStringLiteral("t|\u00e9\u20ac") << 0x80E14B1Cu;
    QTest::newRow("empty seed") << 0xFF8E24AAu << "" << 0xFFB640D5u;
}

void TestAggregation::variantColorGolden() {
    QFETCH(quint32, base);
    QFETCH(QString, seed);
    QFETCH(quint32, expected);
    const quint32 got = variantColor(base, seed);
    // Compared as hexadecimal text so that a failure prints readable colours.
    QCOMPARE(QString::number(got, 16), QString::number(expected, 16));
    // A second call must give the same colour, so the result may depend on nothing but the base
    // and the seed.
    QCOMPARE(variantColor(base, seed), got);
}

// Sweeps 500 seeds over extreme and dark bases, checking limits rather than exact colours.
void TestAggregation::variantColorStaysInBounds() {
    for (int i = 0; i < 500; ++i) {
        // Odd rounds use white, the hardest case for the upper limit. Even rounds start at black
        // and climb to 498 * 7919 = 3943662, which stays below 0x1000000 and so cannot spill into
        // the alpha byte.
        const quint32 base = i % 2 ? 0xFFFFFFFFu : 0xFF000000u + quint32(i) * 7919u;
        const quint32 c = variantColor(base, QString::number(i));
        // Shading may change the colour channels but must leave the alpha byte alone.
        QCOMPARE(c >> 24, base >> 24);
        // Lightness is clamped to [0.2, 0.85] (allowing channel rounding).
        QVERIFY2(lightnessOf(c) >= 50 && lightnessOf(c) <= 218, qPrintable(QString::number(c, 16)));
    }
}

// These tests need no windows, so a core application is enough.
QTEST_GUILESS_MAIN(TestAggregation)
#include "tst_aggregation.moc"
