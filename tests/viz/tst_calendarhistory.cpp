#include "support/instantcompare.h"
#include "viz/calendarhistory.h"
#include "viz/vizdates.h"
#include "vizfixtures.h"

#include <QTest>

class TestCalendarHistory : public QObject {
    Q_OBJECT
private slots:
    void boundsAndPaging_data();
    void boundsAndPaging();
    void subjects();
    void windows();
};

void TestCalendarHistory::boundsAndPaging_data() {
    QTest::addColumn<int>("earliest");  // days relative to today
    QTest::addColumn<int>("display");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("clamped");
    QTest::addColumn<int>("back");
    QTest::addColumn<int>("forward");
    QTest::newRow("today's week") << -60 << 0 << 0 << 0 << -7 << 0;
    QTest::newRow("within 7 days of the earliest") << -60 << -55 << 0 << -55 << -60 << -48;
    QTest::newRow("before the earliest") << -60 << -70 << 0 << -60 << -60 << -60;
    QTest::newRow("after today") << -60 << 5 << 0 << 0 << -2 << 0;
    QTest::newRow("empty store") << 0 << 0 << 1 << 0 << 0 << 0;
    QTest::newRow("entries only in the future") << 3 << 0 << 4 << 0 << 0 << 3;
}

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
        entry("2026-03-01 08:00", "2026-03-02 00:00", "tB", std::nullopt, "tB-nc"),  // ends at the earliest day
        entry("2026-03-11 00:00", "2026-03-11 01:00", "tB", std::nullopt, "tB-nc"),  // starts after today
    };
    const QList<HistoryItem> items =
        buildDataSourceForRange(entries, tasks, at("2026-03-02 00:00"), at("2026-03-11 00:00"));
    QCOMPARE(items.size(), 4);
    QCOMPARE(items[0].subject, QStringLiteral("Alpha \u2022 Grant X \u2022 \u201Cship it\u201D"));
    QCOMPARE(items[0].start, at("2026-03-09 22:00"));  // not cut at midnight
    QCOMPARE(items[0].end, at("2026-03-10 02:00"));
    QCOMPARE(items[0].color, 0xFF1E88E5u);
    QCOMPARE(items[1].subject, QStringLiteral("Alpha \u2022 Writing"));
    QCOMPARE(items[2].subject, QStringLiteral("Alpha"));
    QCOMPARE(items[3].subject, QStringLiteral("Unknown task"));
    QCOMPARE(items[3].color, 0xFF9E9E9Eu);
}

void TestCalendarHistory::windows() {
    QCOMPARE(dayTimeWindowLabel(DayTimeWindow::sixToNine), QStringLiteral("6:00 \u2192 21:00"));
    QCOMPARE(dayTimeWindowStartHour(DayTimeWindow::sixToNine), 6);
    QCOMPARE(dayTimeWindowEndHour(DayTimeWindow::sixToNine), 21);
    QCOMPARE(dayTimeWindowLabel(DayTimeWindow::sixToMidnight), QStringLiteral("6:00 \u2192 24:00"));
    QCOMPARE(dayTimeWindowLabel(DayTimeWindow::midnightToMidnight), QStringLiteral("0:00 \u2192 24:00"));
}

QTEST_APPLESS_MAIN(TestCalendarHistory)
#include "tst_calendarhistory.moc"
