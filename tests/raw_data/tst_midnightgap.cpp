// Runs in America/Santiago, whose clocks jump from 00:00 to 01:00 on
// 2025-09-07: that day has no midnight, and its time must still be counted.
#include "raw_data/csvreports.h"
#include "viz/aggregation.h"
#include "viz/windowtotals.h"

#include <QTest>

namespace {
// Year and month are fixed. The hour must exist on that day: local(7, 0) would fall into the gap.
QDateTime local(int day, int hour) { return QDateTime(QDate(2025, 9, day), QTime(hour, 0)); }

// No activities are passed, yet entries() takes the first one, so it relies on the constructor
// supplying at least one.
TaskList tasks() { return {std::make_shared<TaskCategory>(QStringLiteral("T"), QStringLiteral("t"))}; }

// 22:00 on the 6th to 03:00 on the 7th: four real hours, two on each day.
EntryList entries(const TaskList& t) {
    return {std::make_shared<AppointmentModel>(local(6, 22), local(7, 3), QStringLiteral("t"), std::nullopt,
                                               t[0]->activities[0].id)};
}
}  // namespace

// Follows one entry across the missing midnight through the day helpers, the chart aggregation and
// the CSV exports. Each must begin 7 September at 01:00 and give it two hours.
class TestMidnightGap : public QObject {
    Q_OBJECT
private slots:
    void dayStartsWhereTheClocksResume();
    void aggregationCountsEveryMinute();
    void exportsCountEveryMinute();
};

void TestMidnightGap::dayStartsWhereTheClocksResume() {
    // This also guards the set-up: in a zone where this midnight exists, the checks below would
    // prove nothing about the gap.
    QVERIFY(!QDateTime(QDate(2025, 9, 7), QTime(0, 0)).isValid());
    QCOMPARE(localMidnight(QDate(2025, 9, 7)), local(7, 1));
    QCOMPARE(dateOnly(local(7, 15)), local(7, 1));
    QCOMPARE(localMidnight(QDate(2025, 9, 8)), QDateTime(QDate(2025, 9, 8), QTime(0, 0)));
    // Seven days after 31 August is 7 September, so the week step must land on 01:00 too.
    QCOMPARE(addPeriod(QDateTime(QDate(2025, 8, 31), QTime(0, 0)), VizPeriod::week), local(7, 1));
}

void TestMidnightGap::aggregationCountsEveryMinute() {
    const TaskList t = tasks();
    const Lookups l = Lookups::fromTasks(t);
    // 22:00 to the end of the 6th is 120 minutes, and 01:00 to 03:00 on the 7th is another 120.
    // Counting the 7th from 00:00 would give 180.
    const DayMinutes split = splitIntoDayMinutes(local(6, 22), local(7, 3));
    QCOMPARE(split.size(), size_t(2));
    QCOMPARE(split[0].second, 120.0);
    QCOMPARE(split[1].first, local(7, 1));
    QCOMPARE(split[1].second, 120.0);

    const auto days = buildDailyStacks(entries(t), VizDetailLevel::task, true, l, localMidnight(QDate(2025, 9, 4)),
                                       localMidnight(QDate(2025, 9, 10)));
    // The end is exclusive: the 4th to the 9th make six days, with the 6th at index 2 and the 7th
    // at index 3.
    QCOMPARE(days.size(), 6);
    QCOMPARE(days[2].totalMinutes, 120.0);
    QCOMPARE(days[3].day, local(7, 1));
    QCOMPARE(days[3].totalMinutes, 120.0);

    const auto weeks = buildPeriodStacks(entries(t), VizDetailLevel::task, true, l, VizPeriod::week,
                                         localMidnight(QDate(2025, 9, 1)), localMidnight(QDate(2025, 9, 15)));
    QCOMPARE(weeks.size(), 2);
    // 6 and 7 September are a Saturday and a Sunday, so both halves belong to the week of the 1st.
    QCOMPARE(weeks[0].totalMinutes, 240.0);
    // A window of the 7th alone must cut off the part before it: 120 of the 240 minutes remain.
    QCOMPARE(buildWindowTotals(entries(t), VizDetailLevel::task, true, l, localMidnight(QDate(2025, 9, 7)),
                               localMidnight(QDate(2025, 9, 8)), 10)
                 .totalMinutes,
             120.0);
}

void TestMidnightGap::exportsCountEveryMinute() {
    const TaskList t = tasks();
    QCOMPARE(CsvReports::dailyTotalsByTaskCsv(t, entries(t)), QByteArray("date_local,task_id,task_name,minutes,hours\n"
                                                                         "2025-09-06,t,T,120,2.000\n"
                                                                         "2025-09-07,t,T,120,2.000\n"));
    // The raw log keeps the entry in one row and gives the time that really passed, 240 minutes,
    // where the clock faces suggest 300.
    QVERIFY(CsvReports::rawTimeLogCsv(t, entries(t)).contains("2025-09-06 22:00,2025-09-07 03:00,240,t,T,"));
}

QTEST_GUILESS_MAIN(TestMidnightGap)
#include "tst_midnightgap.moc"
