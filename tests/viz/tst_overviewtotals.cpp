// Runs in two zones (see CMakeLists.txt); the daylight-saving rows hold in both.
#include "viz/overviewtotalsstate.h"
#include "vizfixtures.h"

#include <QTest>

using Preset = OverviewTotalsState::Preset;
// The test table stores its values as QVariant, so the enum has to be known as a metatype before
// it can be a column and be fetched again.
Q_DECLARE_METATYPE(Preset)

class TestOverviewTotals : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheLast28Days();
    void rowsHeaderAndAverage();
    void presetsSpanCalendarDays_data();
    void presetsSpanCalendarDays();
    void allTime();
    void pickerLimits();
    void textScale();
};

// The state holds only calendar dates and options. Entries are handed in when a preset is applied
// or the totals are computed, and compute returns the finished texts and rows. With both ends
// counted, 22 May to 18 June is 10 + 18 = 28 days, and an empty store must give zeros rather than
// fail.
void TestOverviewTotals::opensOnTheLast28Days() {
    const OverviewTotalsState s(at("2025-06-18 09:30"));
    QCOMPARE(s.startDate, QDate(2025, 5, 22));
    QCOMPARE(s.endDate, QDate(2025, 6, 18));
    const TotalsView v = s.compute({}, Lookups::fromTasks(sampleTasks()));
    QVERIFY(v.result.isEmpty());
    QCOMPARE(v.spanText, QStringLiteral("2025-05-22 → 2025-06-18"));
    QCOMPARE(v.totalText, QStringLiteral("Total: 0.0 h"));
    QCOMPARE(v.averageText, QStringLiteral("Avg/day: 0.0 h"));
    QVERIFY(v.rows.isEmpty());
}

void TestOverviewTotals::rowsHeaderAndAverage() {
    OverviewTotalsState s(at("2025-06-18 09:30"));
    s.applyPreset(Preset::last7, {}, at("2025-06-18 09:30"));
    // 14 h over the 7 days, the last entry running past the span's end.
    const EntryList entries{entry("2025-06-12 08:00", "2025-06-12 18:00", "tA", std::nullopt, "w"),
                            entry("2025-06-18 22:00", "2025-06-19 02:00", "tB", std::nullopt, "tB-nc"),
                            entry("2025-06-11 08:00", "2025-06-11 18:00", "tA", std::nullopt, "w")};
    // The span is 12 to 18 June. The late entry counts only up to midnight, 2 of its 4 hours, and
    // the one on 11 June not at all, which leaves 10 + 2 = 12 h.
    TotalsView v = s.compute(entries, Lookups::fromTasks(sampleTasks()));
    QCOMPARE(v.totalText, QStringLiteral("Total: 12.0 h"));
    // The divisor is the number of days in the span, not of days with entries: 12 / 7 is 1.71.
    QCOMPARE(v.averageText, QStringLiteral("Avg/day: 1.7 h"));
    QCOMPARE(v.rows.size(), 2);
    QCOMPARE(v.rows[0].label, QStringLiteral("Alpha"));
    QCOMPARE(v.rows[0].hoursText, QStringLiteral("10.0 h"));
    QCOMPARE(v.rows[0].percentText, QStringLiteral("83.3%"));
    QCOMPARE(v.rows[1].percentText, QStringLiteral("16.7%"));
    // The fraction keeps its full precision; only the percent text is rounded.
    QCOMPARE(v.rows[1].fraction, 2.0 / 12.0);

    // 12 h and 2 h over seven days make the average exactly 2.0. The second entry is the Not
    // Classified one, so switching that kind off must leave 12 h.
    const EntryList fourteen{entry("2025-06-12 08:00", "2025-06-12 20:00", "tA", std::nullopt, "w"),
                             entry("2025-06-13 08:00", "2025-06-13 10:00", "tA", std::nullopt, "tA-nc")};
    v = s.compute(fourteen, Lookups::fromTasks(sampleTasks()));
    QCOMPARE(v.averageText, QStringLiteral("Avg/day: 2.0 h"));
    // Leaving out Not Classified time changes rows and totals alike.
    s.includeNotClassified = false;
    v = s.compute(fourteen, Lookups::fromTasks(sampleTasks()));
    QCOMPARE(v.totalText, QStringLiteral("Total: 12.0 h"));
}

void TestOverviewTotals::presetsSpanCalendarDays_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<Preset>("preset");
    QTest::addColumn<int>("days");
    // Two of the times lie close to midnight on purpose. Six times 24 hours before 00:30 on 12
    // March in New York is 23:30 on 5 March, one day too early, so a span counted in hours would
    // fail here.
    const QList<QPair<QString, QDateTime>> nows{{QStringLiteral("New York spring"), at("2025-03-12 00:30")},
                                                {QStringLiteral("New York autumn"), at("2025-11-03 23:30")},
                                                {QStringLiteral("Sao Paulo spring"), at("2018-11-05 10:00")},
                                                {QStringLiteral("Sao Paulo autumn"), at("2019-02-18 10:00")}};
    const QList<QPair<Preset, int>> presets{
        {Preset::last7, 7}, {Preset::last28, 28}, {Preset::last12w, 84}, {Preset::last24w, 168}};
    // Every moment is combined with every preset, and the day count in the row name keeps the
    // sixteen names distinct.
    for (const auto& [name, now] : nows)
        for (const auto& [preset, days] : presets)
            QTest::addRow("%s, %d days", qPrintable(name), days) << now << preset << days;
}

void TestOverviewTotals::presetsSpanCalendarDays() {
    QFETCH(QDateTime, now);
    QFETCH(Preset, preset);
    QFETCH(int, days);
    OverviewTotalsState s(now);
    s.applyPreset(preset, {}, now);
    QCOMPARE(s.endDate, localDateOf(now));
    QCOMPARE(s.startDate.daysTo(s.endDate) + 1, qint64(days));
    // One hour at noon on every day of the span: the average is exactly 1 h.
    EntryList entries;
    // Steps by date and builds noon anew for each day, so there is exactly one entry per calendar
    // day even where a day has 23 or 25 hours.
    for (QDate d = s.startDate; d <= s.endDate; d = d.addDays(1))
        entries.append(std::make_shared<AppointmentModel>(localDateTime(d, QTime(12, 0)),
                                                          localDateTime(d, QTime(13, 0)), QStringLiteral("tA"),
                                                          std::nullopt, QStringLiteral("w")));
    const TotalsView v = s.compute(entries, Lookups::fromTasks(sampleTasks()));
    QCOMPARE(v.result.spanStart, dateOnly(v.result.spanStart));
    // The whole of today belongs to the span, whatever the time is now, so the end is the midnight
    // that follows it.
    QCOMPARE(v.result.endExclusive, localMidnight(localDateOf(now).addDays(1)));
    QCOMPARE(v.result.totalMinutes, 60.0 * days);
    QCOMPARE(v.averageText, QStringLiteral("Avg/day: 1.0 h"));
}

void TestOverviewTotals::allTime() {
    const QDateTime now = at("2025-06-18 09:30");
    OverviewTotalsState s(now);
    // The state already opens on the last 28 days. Moving it to 7 first shows that the preset
    // below really sets the start again.
    s.applyPreset(Preset::last7, {}, now);
    s.applyPreset(Preset::allTime, {}, now);  // empty store: the last 28 days
    QCOMPARE(s.startDate, QDate(2025, 5, 22));
    const EntryList entries{entry("2024-02-03 08:00", "2024-02-03 09:00", "tA", std::nullopt, "w"),
                            entry("2023-11-30 23:00", "2023-12-01 01:00", "tB", std::nullopt, "tB-nc")};
    s.applyPreset(Preset::allTime, entries, now);
    // The earliest entry is the second in the list, so the result cannot depend on their order.
    // The day on which it starts counts, not 1 December, when it ends.
    QCOMPARE(s.startDate, QDate(2023, 11, 30));
    QCOMPARE(s.endDate, QDate(2025, 6, 18));
    // Limiting the number of rows must not lower the total: 1 h + 2 h is still 3 h.
    s.topN = 6;
    QCOMPARE(s.compute(entries, Lookups::fromTasks(sampleTasks())).totalText, QStringLiteral("Total: 3.0 h"));
}

void TestOverviewTotals::pickerLimits() {
    const QDateTime now = at("2025-06-18 09:30");
    OverviewTotalsState s(now);
    QCOMPARE(OverviewTotalsState::firstStartDate(), QDate(2000, 1, 1));
    QCOMPARE(s.lastEndDate(now), QDate(2026, 6, 18));
    // A date outside the limits is ignored and not moved to the nearest allowed one. This one is
    // before the first allowed day and the next is after the end date, so the start stays at 22
    // May.
    s.chooseStart(QDate(1999, 12, 31));
    s.chooseStart(QDate(2025, 6, 19));
    QCOMPARE(s.startDate, QDate(2025, 5, 22));
    s.chooseStart(QDate(2025, 6, 1));
    QCOMPARE(s.startDate, QDate(2025, 6, 1));
    // One day past the latest end, and then one day before the start just chosen: both are
    // ignored. The limit itself, 18 June 2026, is accepted below.
    s.chooseEnd(QDate(2026, 6, 19), now);
    s.chooseEnd(QDate(2025, 5, 31), now);
    QCOMPARE(s.endDate, QDate(2025, 6, 18));
    s.chooseEnd(QDate(2026, 6, 18), now);
    QCOMPARE(s.endDate, QDate(2026, 6, 18));
}

void TestOverviewTotals::textScale() {
    // The rows fit width / 1200 held between 1.1 and 1.35: 1440 / 1200 is 1.2, while 800 and 2400
    // get the two limits.
    const QList<QPair<int, double>> rows{{800, 1.1}, {1320, 1.1}, {1440, 1.2}, {1620, 1.35}, {2400, 1.35}};
    for (const auto& [width, scale] : rows) QCOMPARE(totalsTextScale(width), scale);
}

QTEST_GUILESS_MAIN(TestOverviewTotals)
#include "tst_overviewtotals.moc"
