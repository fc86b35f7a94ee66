/*
 * Checks the calendar history: the dates it may show, paging by week, the text and colour of each
 * item, and which items a shown week holds. Most tests compare small hand-made entries with fixed
 * results. The random one first builds the items of the whole history, then checks each week
 * against the part of them that overlaps it. It does so twice, from the entry list and from a
 * store's columns, so both ways of reading must give the same items in the same order.
 */
#include "model/recordtypes.h"
#include "model/storenames.h"
#include "store/storemanager.h"
#include "support/instantcompare.h"
#include "viz/calendarhistory.h"
#include "viz/dailychartmodel.h"
#include "viz/vizdates.h"
#include "vizfixtures.h"

#include <QTemporaryDir>
#include <QTest>

#include <random>

class TestCalendarHistory : public QObject {
    Q_OBJECT
private slots:
    void boundsAndPaging_data();
    void boundsAndPaging();
    void subjects();
    void shownItems_data();
    void shownItems();
    void shownItemsAreTheWeeksOfAllItems();
    void windows();
};

// The columns are day offsets from today, so -60 is sixty days ago. Paging moves seven days and
// then stays within the limits: from -55, back would be -62 and stops at -60, while forward gives
// -48.
void TestCalendarHistory::boundsAndPaging_data() {
    QTest::addColumn<int>("earliest");  // days relative to today
    QTest::addColumn<int>("display");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("clamped");
    QTest::addColumn<int>("back");
    QTest::addColumn<int>("forward");
    QTest::newRow("today's week") << -60 << 0 << 0 << 0 << -7 << 0;
    QTest::newRow("within 7 days of the earliest") << -60 << -55 << 0 << -55 << -60 << -48;
    // Forward steps from the date as given and not from the clamped one: -70 + 7 = -63, which is
    // then raised to -60.
    QTest::newRow("before the earliest") << -60 << -70 << 0 << -60 << -60 << -60;
    QTest::newRow("after today") << -60 << 5 << 0 << 0 << -2 << 0;
    // When the earliest day is today or later, the maximum is the day after it, so the minimum
    // stays below the maximum.
    QTest::newRow("empty store") << 0 << 0 << 1 << 0 << 0 << 0;
    QTest::newRow("entries only in the future") << 3 << 0 << 4 << 0 << 0 << 3;
}

// Results are turned back into offsets from today, and QTEST compares each with the column it
// names.
void TestCalendarHistory::boundsAndPaging() {
    QFETCH(int, earliest);
    QFETCH(int, display);
    const QDate today(2026, 3, 10);
    const QDate first = today.addDays(earliest);
    const QDate shown = today.addDays(display);
    const HistoryBounds b = historyBounds(first, today);
    QCOMPARE(b.minimum, first);
    QTEST(int(today.daysTo(b.maximum)), "maximum");
    QTEST(int(today.daysTo(clampDisplayDate(shown, first, today))), "clamped");
    QTEST(int(today.daysTo(historyPageBack(shown, first, today))), "back");
    QTEST(int(today.daysTo(historyPageForward(shown, first, today))), "forward");
}

// A subject joins the task, sub-task, activity and quoted note with bullets. Parts that are blank,
// not found or "Not Classified" are left out along with their bullet, and the others are trimmed.
void TestCalendarHistory::subjects() {
    TaskList tasks = sampleTasks();
    tasks[0]->subTasks = QList<SubTaskItem>{SubTaskItem(QStringLiteral("  Grant X "), QStringLiteral("s1"))};
    tasks[0]->activities.append(ActivityTag(QStringLiteral("   "), QStringLiteral("blank")));
    auto withNote = [](std::shared_ptr<AppointmentModel> e, std::optional<QString> note) {
        e->note = std::move(note);
        return e;
    };
    const EntryList entries{
        withNote(entry("2026-03-09 22:00", "2026-03-10 02:00", "tA", QStringLiteral("s1"), "tA-nc"), "  ship it "),
        withNote(entry("2026-03-09 09:00", "2026-03-09 10:00", "tA", QStringLiteral("gone"), "w"), "   "),
        entry("2026-03-09 11:00", "2026-03-09 12:00", "tA", std::nullopt, "blank"),
        entry("2026-03-09 13:00", "2026-03-09 14:00", "deleted", QStringLiteral("s1"), "w"),
        entry("2026-03-01 08:00", "2026-03-02 00:00", "tB", std::nullopt, "tB-nc"),          // ends at the earliest day
        entry("2026-03-11 00:00", "2026-03-11 01:00", "tB", std::nullopt, "tB-nc"),          // starts after today
        entry("2026-03-08 10:00", "2026-03-08 11:00", "tA", QStringLiteral("s1"), "tA-nc"),  // as the first, no note
    };
    const QList<HistoryItem> items =
        buildDataSourceForRange(entries, tasks, at("2026-03-02 00:00"), at("2026-03-11 00:00"));
    // Seven entries go in and five come out: one ends exactly where the range starts and one
    // starts exactly where it ends, and touching the edge does not count as overlapping.
    QCOMPARE(items.size(), 5);
    QCOMPARE(items[0].subject, QStringLiteral("Alpha \u2022 Grant X \u2022 \u201Cship it\u201D"));
    QCOMPARE(items[0].start, at("2026-03-09 22:00"));  // not cut at midnight
    QCOMPARE(items[0].end, at("2026-03-10 02:00"));
    QCOMPARE(items[0].color, 0xFF1E88E5u);
    // The sub-task "gone" is not found and the note is just spaces, so the activity alone follows
    // the task.
    QCOMPARE(items[1].subject, QStringLiteral("Alpha \u2022 Writing"));
    QCOMPARE(items[2].subject, QStringLiteral("Alpha"));
    // Without its task the entry's sub-task and activity are not looked up elsewhere, although s1
    // exists under another task.
    QCOMPARE(items[3].subject, QStringLiteral("Unknown task"));
    QCOMPARE(items[3].color, 0xFF9E9E9Eu);
    // Items keep the order of the entries: this one is the earliest by date but stays last.
    QCOMPARE(items[4].subject, QStringLiteral("Alpha \u2022 Grant X"));
    QCOMPARE(items[4].color, 0xFF1E88E5u);
}

namespace {
// Writes each item as one line of start, end, subject and colour. Comparing two such lists checks
// content and order at once, and a failure prints the item that differs.
QStringList describeItems(const QList<HistoryItem>& items) {
    QStringList out;
    for (const HistoryItem& i : items)
        out << QStringLiteral("%1 %2 %3 %4").arg(i.start.ms).arg(i.end.ms).arg(i.subject).arg(i.color, 0, 16);
    return out;
}
}  // namespace

// The week Monday 2 to Sunday 8 March 2026; today is Thursday 5 March.
void TestCalendarHistory::shownItems_data() {
    // An entry is shown if it overlaps the week and starts no later than today. Touching an edge
    // at midnight is not enough.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("shown");
    QTest::newRow("from the Sunday before into Monday") << "2026-03-01 22:00"
                                                        << "2026-03-02 02:00" << true;
    QTest::newRow("ends at the shown Monday's midnight") << "2026-03-01 22:00"
                                                         << "2026-03-02 00:00" << false;
    QTest::newRow("across midnight inside the week") << "2026-03-03 23:00"
                                                     << "2026-03-04 01:30" << true;
    // Today limits where an entry may start, not where it may end, so this one is shown whole.
    QTest::newRow("from today into tomorrow") << "2026-03-05 23:00"
                                              << "2026-03-06 01:00" << true;
    QTest::newRow("starts after today") << "2026-03-06 00:00"
                                        << "2026-03-06 01:00" << false;
    QTest::newRow("the Monday after") << "2026-03-09 09:00"
                                      << "2026-03-09 10:00" << false;
    QTest::newRow("across the whole week") << "2026-02-28 12:00"
                                           << "2026-03-10 12:00" << true;
}

// The first entry lies on the earliest day, outside the week, and must not appear; the count
// therefore depends on the row's own entry alone.
void TestCalendarHistory::shownItems() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, shown);
    const EntryList entries{
        entry("2026-02-20 09:00", "2026-02-20 10:00", "tA", std::nullopt, "w"),  // the earliest day
        entry(from, to, "tB", std::nullopt, "tB-nc"),
    };
    const QList<HistoryItem> items = buildShownItems(entries, sampleTasks(), QDate(2026, 3, 2), QDate(2026, 3, 8),
                                                     QDate(2026, 2, 20), QDate(2026, 3, 5));
    QCOMPARE(items.size(), shown ? 1 : 0);
    if (!shown) return;
    QCOMPARE(items[0].start, at(from));  // the entry's own span, not cut to the week
    QCOMPARE(items[0].end, at(to));
    QCOMPARE(items[0].subject, QStringLiteral("Beta"));
}

// Whatever week is shown, its items are those of every day's list that
// overlap it, in the same order, with the same subjects and colours.
void TestCalendarHistory::shownItemsAreTheWeeksOfAllItems() {
    TaskList tasks = sampleTasks();
    const QStringList taskIds{"tA", "tB", "gone"}, activities{"w", "r", "tA-nc", "tB-nc", "x"};
    // A fixed seed repeats the same entries on each run, so a failure can be reproduced.
    std::mt19937 rng(7);
    // Both limits are included.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const QDateTime firstStart(QDate(2026, 1, 5), QTime(7, 30));
    EntryList entries;
    // Starts spread over 80 days from 5 January, which reaches 26 March. Some therefore fall after
    // the 20 March used as today and must be left out.
    for (int i = 0; i < 400; ++i) {
        // Some cross midnight, a few are empty or run backwards, a few span days.
        const QDateTime start = firstStart.addSecs(qint64(pick(0, 80 * 24 * 60)) * 60);
        // About one entry in ten gets from -30 minutes to three days; the others get 0 to 300
        // minutes.
        const int minutes = pick(0, 9) == 0 ? pick(-30, 3 * 24 * 60) : pick(0, 300);
        auto e = std::make_shared<AppointmentModel>(
            start, start.addSecs(qint64(minutes) * 60), taskIds[pick(0, 2)],
            pick(0, 1) ? std::optional<QString>(QStringLiteral("s%1").arg(pick(1, 3))) : std::nullopt,
            activities[pick(0, 4)], pick(0, 3) ? std::nullopt : std::optional<QString>(QStringLiteral(" n ")));
        entries.append(e);
    }
    // The directory is declared before the manager, so it is destroyed after it and the store's
    // files outlast their user.
    QTemporaryDir dir;
    StoreManager manager(dir.path());
    registerRecordTypes(manager.registry());
    Store& store = manager.open(storenames::AppointmentsBox);
    // The column comparison below means something just if the store has columns, so the test stops
    // here without them.
    QVERIFY(store.columns());
    // Added in list order, because the comparison with the store's items checks order too.
    for (const auto& e : entries) store.add(Value(e));
    const QDate today(2026, 3, 20);
    const QDate earliest = earliestDateOrToday(entries, today);
    // The end is tomorrow's midnight, which takes in the whole of today.
    const QList<HistoryItem> all =
        buildDataSourceForRange(entries, tasks, localMidnight(earliest), localMidnight(today.addDays(1)));
    int seen = 0;
    // The first Monday's week ends before the first possible entry, and the last Monday is 23
    // March, after today, so weeks at and beyond both ends are tried.
    for (QDate monday(2025, 12, 29); monday <= today.addDays(7); monday = monday.addDays(7)) {
        // Both ends are local midnights, so a week with a clock change keeps its real length.
        const qint64 from = localMidnight(monday).toMSecsSinceEpoch();
        const qint64 to = localMidnight(monday.addDays(7)).toMSecsSinceEpoch();
        // The expected items are picked by plain overlap with the half-open week, independently of
        // how buildShownItems finds them.
        QList<HistoryItem> expected;
        for (const HistoryItem& i : all)
            if (i.start.ms < to && i.end.ms > from) expected.append(i);
        const QList<HistoryItem> shown = buildShownItems(entries, tasks, monday, monday.addDays(6), earliest, today);
        QCOMPARE(describeItems(shown), describeItems(expected));
        // The same from the store's columns, which find a week through their index.
        QCOMPARE(describeItems(buildShownItems(EntryScan(store), tasks, monday, monday.addDays(6), earliest, today)),
                 describeItems(expected));
        seen += int(shown.size());
    }
    QVERIFY(seen > all.size());  // items across a week's end are in both weeks
}

void TestCalendarHistory::windows() {
    // The nine is nine in the evening, so this window ends at hour 21.
    QCOMPARE(dayTimeWindowLabel(DayTimeWindow::sixToNine), QStringLiteral("6:00 \u2192 21:00"));
    QCOMPARE(dayTimeWindowStartHour(DayTimeWindow::sixToNine), 6);
    QCOMPARE(dayTimeWindowEndHour(DayTimeWindow::sixToNine), 21);
    // The end of the day is written as 24:00, to keep it apart from the 0:00 that opens it.
    QCOMPARE(dayTimeWindowLabel(DayTimeWindow::sixToMidnight), QStringLiteral("6:00 \u2192 24:00"));
    QCOMPARE(dayTimeWindowLabel(DayTimeWindow::midnightToMidnight), QStringLiteral("0:00 \u2192 24:00"));
}

// No application object is created, so code tested here must not rely on one.
QTEST_APPLESS_MAIN(TestCalendarHistory)
#include "tst_calendarhistory.moc"
