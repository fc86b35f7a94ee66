#include "ui/calendar/calendarkeypath.h"
#include "ui/calendar/calendarlayoutcache.h"

#include <QTest>

namespace {
const QDate kDay(2026, 3, 10);

CalendarItem item(const QString& span, QDate day = kDay, std::optional<qint64> id = std::nullopt) {
    const QStringList parts = span.split(u'-');
    const QDateTime start(day, QTime::fromString(parts[0], "HH:mm"));
    const QDateTime end(day, QTime::fromString(parts[1], "HH:mm"));
    return CalendarItem{Instant(start), Instant(end), span, 0xFF0000FFu, id, QString()};
}

// A stop written as the test reads it: "09:00-10:00" for an item, "[10:00]"
// for an empty slot starting then.
QString text(const CalendarStop& s, const CalendarLayoutCache& cache) {
    if (s.isSlot()) return QStringLiteral("[%1]").arg(QTime(s.slotMinute / 60, s.slotMinute % 60).toString("HH:mm"));
    return s.itemIndex == CalendarStop::LiveItem ? QStringLiteral("live") : cache.items().at(s.itemIndex).subject;
}

QStringList texts(const QList<CalendarStop>& stops, const CalendarLayoutCache& cache) {
    QStringList out;
    for (const CalendarStop& s : stops) out << text(s, cache);
    return out;
}
}  // namespace

// The keyboard's way through the timeline, without pixels: which stop comes
// next for Tab (items) and for Up and Down (items and empty slots).
class TestCalendarKeyPath : public QObject {
    Q_OBJECT
    CalendarLayoutCache m_cache;

private slots:
    void init() {
        m_cache = CalendarLayoutCache();
        m_cache.setWindow(9.0, 12.0);
        // Out of order on purpose; two start together and overlap.
        m_cache.setItems({item("10:30-11:00"), item("09:00-09:30"), item("09:00-10:00"), item("11:15-11:30")});
    }

    // Items by start time; those starting together as they stand side by
    // side (the longer one first); free slots fill the gaps, slots an item
    // touches are not stops.
    void stopsFollowTheClock() {
        const CalendarKeyPath path(m_cache, {kDay}, 9.0, 12.0, 30);
        QCOMPARE(texts(path.stops(), m_cache),
                 (QStringList{"09:00-10:00", "09:00-09:30", "[10:00]", "10:30-11:00", "11:15-11:30", "[11:30]"}));
        const CalendarKeyPath itemsOnly(m_cache, {kDay}, 9.0, 12.0, 0);
        QCOMPARE(texts(itemsOnly.stops(), m_cache),
                 (QStringList{"09:00-10:00", "09:00-09:30", "10:30-11:00", "11:15-11:30"}));
    }

    // Tab goes item to item and stops past the last (the focus leaves);
    // from a slot it goes to the next item; without a stop, to the first.
    void tabGoesFromItemToItem() {
        const CalendarKeyPath path(m_cache, {kDay}, 9.0, 12.0, 30);
        QStringList forward;
        std::optional<CalendarStop> at = path.nextItem(std::nullopt, true);
        for (; at; at = path.nextItem(at, true)) forward << text(*at, m_cache);
        QCOMPARE(forward, (QStringList{"09:00-10:00", "09:00-09:30", "10:30-11:00", "11:15-11:30"}));
        QCOMPARE(text(*path.nextItem(std::nullopt, false), m_cache), QStringLiteral("11:15-11:30"));
        const CalendarStop slot = path.stops().at(2);
        QCOMPARE(text(*path.nextItem(slot, true), m_cache), QStringLiteral("10:30-11:00"));
        QCOMPARE(text(*path.nextItem(slot, false), m_cache), QStringLiteral("09:00-09:30"));
    }

    // Up and Down take every stop and end at the ends.
    void arrowsTakeSlotsToo() {
        const CalendarKeyPath path(m_cache, {kDay}, 9.0, 12.0, 30);
        const QList<CalendarStop>& stops = path.stops();
        QCOMPARE(text(*path.step(stops[1], true), m_cache), QStringLiteral("[10:00]"));
        QCOMPARE(text(*path.step(stops[2], false), m_cache), QStringLiteral("09:00-09:30"));
        QVERIFY(!path.step(stops.last(), true));
        QVERIFY(!path.step(stops.first(), false));
        QCOMPARE(text(*path.stopAt(kDay, 11.7), m_cache), QStringLiteral("[11:30]"));
    }

    // A week: day by day; an empty day adds only its slots.
    void weekGoesDayByDay() {
        CalendarLayoutCache week;
        week.setWindow(9.0, 10.0);
        week.setItems({item("09:00-09:30", kDay.addDays(1)), item("09:30-10:00", kDay)});
        const CalendarKeyPath path(week, {kDay.addDays(1), kDay}, 9.0, 10.0, 0);
        QCOMPARE(texts(path.stops(), week), (QStringList{"09:30-10:00", "09:00-09:30"}));
        QCOMPARE(path.stops().first().date, kDay);
    }

    // After the items change the stop follows its item by id; a deleted
    // item leaves the stop on the time it had (now a free slot); the live
    // item is found as the live item.
    void relocateFollowsTheItem() {
        CalendarLayoutCache cache;
        cache.setWindow(9.0, 12.0);
        cache.setItems({item("09:00-09:30", kDay, 1), item("10:00-10:30", kDay, 2)});
        const CalendarStop onSecond = CalendarKeyPath(cache, {kDay}, 9.0, 12.0, 30).stops().at(2);
        QCOMPARE(text(onSecond, cache), QStringLiteral("10:00-10:30"));
        const CalendarItem second = cache.items().at(1);

        cache.setItems({item("10:00-10:30", kDay, 2), item("11:00-11:30", kDay, 3)});  // reordered
        const auto moved = CalendarKeyPath(cache, {kDay}, 9.0, 12.0, 30).relocate(onSecond, second);
        QVERIFY(moved);
        QCOMPARE(moved->itemIndex, 0);

        cache.setItems({item("11:00-11:30", kDay, 3)});  // deleted
        const auto freed = CalendarKeyPath(cache, {kDay}, 9.0, 12.0, 30).relocate(onSecond, second);
        QVERIFY(freed && freed->isSlot());
        QCOMPARE(freed->slotMinute, 10 * 60);

        cache.setLiveItem(item("09:00-09:10"));
        const CalendarKeyPath withLive(cache, {kDay}, 9.0, 12.0, 30);
        const CalendarStop live = *withLive.nextItem(std::nullopt, true);
        QCOMPARE(live.itemIndex, CalendarStop::LiveItem);
        cache.setLiveItem(item("09:00-09:20"));  // it grew
        QCOMPARE(CalendarKeyPath(cache, {kDay}, 9.0, 12.0, 30).relocate(live, item("09:00-09:10"))->itemIndex,
                 CalendarStop::LiveItem);
    }

    // Nothing shown: no stops, and Tab finds nothing to stand on.
    void emptyWindow() {
        CalendarLayoutCache empty;
        const CalendarKeyPath path(empty, {kDay}, 9.0, 10.0, 0);
        QVERIFY(path.isEmpty());
        QVERIFY(!path.nextItem(std::nullopt, true));
    }
};

QTEST_GUILESS_MAIN(TestCalendarKeyPath)
#include "tst_calendarkeypath.moc"
