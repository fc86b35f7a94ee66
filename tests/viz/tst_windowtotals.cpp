// Runs in America/New_York: 2025-03-09 has 23 hours, 2025-11-02 has 25.
#include "viz/windowtotals.h"
#include "vizfixtures.h"

#include <QTest>

namespace {
// Minutes fall by one from 100, so the list is already in descending order and the folded sum is
// easy to work out: segment 10 has 90 minutes, segment 13 has 87.
QList<Segment> segments(int n) {
    QList<Segment> out;
    for (int i = 0; i < n; ++i) out.append(Segment{QStringLiteral("S%1").arg(i), 0xFF000000u, double(100 - i)});
    return out;
}
}  // namespace

class TestWindowTotals : public QObject {
    Q_OBJECT
private slots:
    void collapseToTopN_data();
    void collapseToTopN();
    void fmtHours_data();
    void fmtHours();
    void totalsClipToTheSpan();
    void totalsTopNAndShares();
    void totalsLeaveOutNotClassified();
    void totalsAcrossDaylightSaving();
    void emptySpan();
};

void TestWindowTotals::collapseToTopN_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("other");  // -1: no "Other" row
    // Ten segments stay and the other four become one row, so 11 rows come out and "Other" holds
    // 354 minutes.
    QTest::newRow("14 into top 10") << 14 << 10 << 11 << double(90 + 89 + 88 + 87);
    QTest::newRow("10 with top 10") << 10 << 10 << 10 << -1.0;
    QTest::newRow("3 with top 10") << 3 << 10 << 3 << -1.0;
    // With a limit of 0 this function keeps no segment and folds both into "Other": 100 + 99 =
    // 199.
    QTest::newRow("top 0") << 2 << 0 << 1 << 199.0;
}

void TestWindowTotals::collapseToTopN() {
    QFETCH(int, count);
    QFETCH(int, n);
    QFETCH(int, rows);
    QFETCH(double, other);
    // The leading :: is needed because the test slot has the same name and would hide the free
    // function inside this class.
    const auto out = ::collapseToTopN(segments(count), n);
    QCOMPARE(out.size(), rows);
    if (other < 0) {
        // The emptiness check comes first because last() must not be called on an empty list.
        QVERIFY(out.isEmpty() || out.last().label != QLatin1String("Other"));
    } else {
        QCOMPARE(out.last().label, QStringLiteral("Other"));
        QCOMPARE(out.last().color, 0xFF9E9E9Eu);
        QCOMPARE(out.last().minutes, other);
    }
    // A rest of nothing gets no row.
    QList<Segment> withZero = segments(2);
    withZero.append(Segment{QStringLiteral("zero"), 0, 0});
    QCOMPARE(::collapseToTopN(withZero, 2).size(), 2);
}

void TestWindowTotals::fmtHours_data() {
    QTest::addColumn<double>("minutes");
    QTest::addColumn<QString>("text");
    QTest::newRow("90") << 90.0 << "1.5";
    QTest::newRow("0") << 0.0 << "0.0";
    QTest::newRow("1") << 1.0 << "0.0";
    QTest::newRow("840") << 840.0 << "14.0";
    // 89.99 / 60 is 1.4998, which rounds to 1.5. Cutting off the digits instead would show 1.4.
    QTest::newRow("0.5 s short of 1.5 h") << 89.99 << "1.5";
}

void TestWindowTotals::fmtHours() {
    QFETCH(double, minutes);
    QFETCH(QString, text);
    QCOMPARE(::fmtHours(minutes), text);
}

void TestWindowTotals::totalsClipToTheSpan() {
    const Lookups l = Lookups::fromTasks(sampleTasks());
    // 22:00 on the last day to 02:00 the next: 2 hours count.
    const EntryList entries{entry("2025-03-07 22:00", "2025-03-08 02:00", "tA", std::nullopt, "w"),
                            entry("2025-02-28 23:00", "2025-03-01 00:30", "tB", std::nullopt, "tB-nc")};
    // The span takes in its start and leaves out its end. Of Alpha's 240 minutes the 120 before
    // midnight count, and of Beta's 90 the 30 after midnight. Beta's time is under its "Not
    // Classified" activity, so it is here only because the flag is true.
    const auto r =
        buildWindowTotals(entries, VizDetailLevel::task, true, l, at("2025-03-01 00:00"), at("2025-03-08 00:00"), 10);
    QCOMPARE(r.spanStart, at("2025-03-01 00:00"));
    QCOMPARE(r.endExclusive, at("2025-03-08 00:00"));
    QCOMPARE(r.items.size(), 2);
    QCOMPARE(r.items[0].label, QStringLiteral("Alpha"));
    QCOMPARE(r.items[0].minutes, 120.0);
    QCOMPARE(r.items[1].minutes, 30.0);
    QCOMPARE(r.totalMinutes, 150.0);
    QVERIFY(!r.isEmpty());
}

void TestWindowTotals::totalsTopNAndShares() {
    // 14 tasks with 14 - i hours each.
    TaskList tasks;
    EntryList entries;
    for (int i = 0; i < 14; ++i) {
        const QString id = QStringLiteral("t%1").arg(i);
        tasks.append(std::make_shared<TaskCategory>(QStringLiteral("Task %1").arg(i), id));
        // The entries all start at 08:00 on one day and overlap, yet each counts in full: 14 + 13
        // + ... + 1 = 105 hours. The longest ends at 22:00, inside the span, so nothing is
        // clipped.
        entries.append(std::make_shared<AppointmentModel>(
            at("2025-03-03 08:00"), at("2025-03-03 08:00").addSecs((14 - i) * 3600), id, std::nullopt, QString()));
    }
    const Lookups l = Lookups::fromTasks(tasks);
    const auto top =
        buildWindowTotals(entries, VizDetailLevel::task, true, l, at("2025-03-01 00:00"), at("2025-03-08 00:00"), 10);
    QCOMPARE(top.items.size(), 11);
    QCOMPARE(top.items.last().label, QStringLiteral("Other"));
    // The four shortest tasks are folded, 4 + 3 + 2 + 1 hours or 600 minutes.
    QCOMPARE(top.items.last().minutes, (4 + 3 + 2 + 1) * 60.0);
    QCOMPARE(top.totalMinutes, 105 * 60.0);
    // Here a limit of 0 means no limit and gives all 14 rows, unlike in collapseToTopN, where 0
    // folds everything. The total is the same with or without folding.
    const auto all =
        buildWindowTotals(entries, VizDetailLevel::task, true, l, at("2025-03-01 00:00"), at("2025-03-08 00:00"), 0);
    QCOMPARE(all.items.size(), 14);
    QCOMPARE(all.totalMinutes, top.totalMinutes);
}

void TestWindowTotals::totalsLeaveOutNotClassified() {
    const Lookups l = Lookups::fromTasks(sampleTasks());
    const EntryList entries{entry("2025-03-03 09:00", "2025-03-03 10:00", "tA", std::nullopt, "w"),
                            entry("2025-03-03 10:00", "2025-03-03 11:00", "tA", std::nullopt, "tA-nc"),
                            entry("2025-03-03 11:00", "2025-03-03 12:00", "tA", std::nullopt, "deleted")};
    const QDateTime from = at("2025-03-01 00:00"), to = at("2025-03-08 00:00");
    // Only the hour of Writing is left when the flag is false. The entry whose activity id
    // "deleted" matches no activity of the task is dropped along with the "Not Classified" one, so
    // an unknown id is treated the same way. With true, the three hours add up to 180 minutes.
    QCOMPARE(buildWindowTotals(entries, VizDetailLevel::task, false, l, from, to, 10).totalMinutes, 60.0);
    QCOMPARE(buildWindowTotals(entries, VizDetailLevel::task, true, l, from, to, 10).totalMinutes, 180.0);
}

void TestWindowTotals::totalsAcrossDaylightSaving() {
    const Lookups l = Lookups::fromTasks(sampleTasks());
    // Whole days around both changes: 23 and 25 hours, each day once.
    for (const auto& [day, hours] : {std::pair{"2025-03-09", 23}, std::pair{"2025-11-02", 25}}) {
        const QDateTime start = at(QString::fromLatin1(day) + QStringLiteral(" 00:00"));
        // The end is the next date's midnight, not the start plus 24 hours, which would miss the
        // real end of these days by an hour.
        const QDateTime end = localMidnight(start.date().addDays(1));
        // The entry sticks out by one calendar day on both sides, so the single-day total is right
        // only if it is clipped at both ends.
        const EntryList entries{
            std::make_shared<AppointmentModel>(start.addDays(-1), end.addDays(1), "tA", std::nullopt, "w")};
        const auto r = buildWindowTotals(entries, VizDetailLevel::task, true, l, start, end, 10);
        QCOMPARE(r.totalMinutes, hours * 60.0);
        // Seven days, from three before the changed day to the end of the third after it, hold the
        // whole three-day entry. The total is 24 + 23 + 24 = 71 hours in March and 24 + 25 + 24 =
        // 73 in November.
        const auto week =
            buildWindowTotals(entries, VizDetailLevel::task, true, l, localMidnight(start.date().addDays(-3)),
                              localMidnight(start.date().addDays(4)), 10);
        QCOMPARE(week.totalMinutes, (24 + hours + 24) * 60.0);
    }
}

void TestWindowTotals::emptySpan() {
    const auto r = buildWindowTotals({}, VizDetailLevel::task, true, Lookups(), at("2025-03-01 00:00"),
                                     at("2025-03-29 00:00"), 10);
    QVERIFY(r.isEmpty());
    QCOMPARE(r.totalMinutes, 0.0);
}

// No widgets are used, so the test runs without a GUI application object.
QTEST_GUILESS_MAIN(TestWindowTotals)
#include "tst_windowtotals.moc"
