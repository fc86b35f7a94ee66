/*
 * Checks how calendar items become tiles: which column each gets, how wide it is, and where it is
 * cut by midnight or by the visible hours. Some tests call the layout function for one day
 * directly, while others go through the cache, which keeps the result per day and adds a live item
 * on top. The cache tests count layout passes to show which changes cause a day to be laid out
 * again. Items are written as short time spans and tiles are matched to them by index. The choice
 * of text colour for a fill is checked separately.
 */
#include "ui/calendar/calendarlayout.h"
#include "ui/calendar/calendarlayoutcache.h"
#include "ui/calendar/calendartile.h"

#include <QTest>

namespace {
const QDate kDay(2026, 3, 10);

// The span text also becomes the subject of the item.
CalendarItem spanItem(const QString& span, QDate day = kDay) {
    // "HH:mm-HH:mm" on day; an end before the start runs into the next day.
    const QStringList parts = span.split(u'-');
    const QTime s = QTime::fromString(parts[0], "HH:mm");
    const QTime e = QTime::fromString(parts[1], "HH:mm");
    const QDateTime start(day, s);
    // Only an end strictly before the start moves to the next day, so "10:00-10:00" is an item of
    // no length, not one of 24 hours.
    const QDateTime end(e < s ? day.addDays(1) : day, e);
    return CalendarItem{Instant(start), Instant(end), span, 0xFF0000FFu, std::nullopt, QString()};
}

// Keeps the order of the spans, so the itemIndex of a tile is also the position of its span.
CalendarItems spanItems(const QStringList& spans) {
    CalendarItems items;
    for (const QString& s : spans) items.append(spanItem(s));
    return items;
}

// No two tiles that share time may share width.
void verifyNoVisualOverlap(const QList<TilePlacement>& tiles, double minSpan = 0.0) {
    for (int i = 0; i < tiles.size(); ++i) {
        for (int j = i + 1; j < tiles.size(); ++j) {
            const TilePlacement& a = tiles[i];
            const TilePlacement& b = tiles[j];
            // Each end is taken as at least minSpan after its start. With 0.25, an item at 10:00
            // of no length reaches 10:15 and so shares time with one starting at 10:05.
            const bool timeOverlap = a.startHour < std::max(b.endHour, b.startHour + minSpan) &&
                                     b.startHour < std::max(a.endHour, a.startHour + minSpan);
            // The small tolerance lets neighbours touch: edges computed from thirds can differ in
            // the last digits without the tiles colliding.
            const bool across = a.left < b.left + b.width - 1e-9 && b.left < a.left + a.width - 1e-9;
            // A failure here marks the test as failed but returns only from this helper; the
            // calling test goes on.
            QVERIFY2(!(timeOverlap && across),
                     qPrintable(QString("tiles %1 and %2 collide").arg(a.itemIndex).arg(b.itemIndex)));
        }
    }
}
}  // namespace

class TestCalendarLayout : public QObject {
    Q_OBJECT
private slots:
    void overlappingItemsGoSideBySide_data();
    void overlappingItemsGoSideBySide();
    void shortItemsCountAtTheirMinimumHeight();
    void itemCrossingMidnightIsClippedPerDay();
    void clippedToVisibleHours();
    void longItemsShowOnEveryDay();
    void liveItemUpdateKeepsCachedLayout();
    void liveItemTakesFreeColumnOrSqueezes_data();
    void liveItemTakesFreeColumnOrSqueezes();
    void bestTextColorByLuminance_data();
    void bestTextColorByLuminance();
};

void TestCalendarLayout::overlappingItemsGoSideBySide_data() {
    QTest::addColumn<QStringList>("spans");
    QTest::addColumn<QStringList>("expected");  // "column/columns" per item, in item order

    // An end equal to the next start is no overlap, so both items keep the full width.
    QTest::newRow("touching items do not overlap")
        << QStringList{"09:00-10:00", "10:00-11:00"} << QStringList{"0/1", "0/1"};
    QTest::newRow("two overlapping") << QStringList{"09:00-10:00", "09:30-10:30"} << QStringList{"0/2", "1/2"};
    // The third item starts just as the first ends and takes over column 0, so two columns are
    // enough for three items.
    QTest::newRow("a freed column is reused")
        << QStringList{"09:00-10:00", "09:30-11:00", "10:00-10:30"} << QStringList{"0/2", "1/2", "0/2"};
    QTest::newRow("nested in a long item")
        << QStringList{"09:00-12:00", "10:00-10:30", "10:15-11:00"} << QStringList{"0/3", "1/3", "2/3"};
    // The longer item gets column 0 although it comes second in the input.
    QTest::newRow("same start, longer first") << QStringList{"09:00-09:30", "09:00-11:00"} << QStringList{"1/2", "0/2"};
    // The column count belongs to a group of connected items, so the one at 13:00 keeps the full
    // width despite the busy morning.
    QTest::newRow("clusters are independent")
        << QStringList{"08:00-09:00", "08:30-09:00", "13:00-14:00"} << QStringList{"0/2", "1/2", "0/1"};
    // The first and third items share no time, but the middle one ties them into one group, so all
    // three are half as wide as the day.
    QTest::newRow("overlap through a chain")
        << QStringList{"09:00-10:00", "09:45-11:00", "10:30-12:00"} << QStringList{"0/2", "1/2", "0/2"};
    QTest::newRow("input order does not matter")
        << QStringList{"10:15-11:00", "09:00-12:00", "10:00-10:30"} << QStringList{"2/3", "0/3", "1/3"};
}

void TestCalendarLayout::overlappingItemsGoSideBySide() {
    QFETCH(QStringList, spans);
    QFETCH(QStringList, expected);
    const QList<TilePlacement> tiles = layoutDayTiles(spanItems(spans), kDay, 0.0, 24.0);
    QCOMPARE(tiles.size(), spans.size());
    QStringList actual(spans.size());
    for (const TilePlacement& t : tiles) {
        // Tiles need not come in input order, so each result is filed under the index of its item.
        actual[t.itemIndex] = QString("%1/%2").arg(t.column).arg(t.columns);
        QCOMPARE(t.left, double(t.column) / t.columns);
        QCOMPARE(t.width, 1.0 / t.columns);
    }
    QCOMPARE(actual, expected);
    verifyNoVisualOverlap(tiles);
}

void TestCalendarLayout::shortItemsCountAtTheirMinimumHeight() {
    // A live item starts a few seconds long; drawn at a minimum height it
    // would cover the next item unless the layout counts that height.
    const CalendarItems items = spanItems({"10:00-10:00", "10:05-10:30"});
    // Without a minimum the item of no length takes up no time and the next one keeps a single
    // column.
    QCOMPARE(layoutDayTiles(items, kDay, 0, 24, 0.0).at(1).columns, 1);
    // A minimum of 0.25 hours stretches the first item to 10:15, past the start at 10:05, so the
    // two need two columns.
    const QList<TilePlacement> tiles = layoutDayTiles(items, kDay, 0, 24, 0.25);
    QCOMPARE(tiles.at(0).columns, 2);
    verifyNoVisualOverlap(tiles, 0.25);
}

// The item gives one tile on each of the two days, 22 to 24 and 0 to 2. The flags tell on which
// side the rest of it lies.
void TestCalendarLayout::itemCrossingMidnightIsClippedPerDay() {
    CalendarLayoutCache cache;
    cache.setItems({spanItem("22:00-02:00")});
    const QList<TilePlacement> first = cache.tilesFor(kDay);
    QCOMPARE(first.size(), 1);
    QCOMPARE(first[0].startHour, 22.0);
    QCOMPARE(first[0].endHour, 24.0);
    QVERIFY(!first[0].continuesBefore);
    QVERIFY(first[0].continuesAfter);

    const QList<TilePlacement> second = cache.tilesFor(kDay.addDays(1));
    QCOMPARE(second.size(), 1);
    QCOMPARE(second[0].startHour, 0.0);
    QCOMPARE(second[0].endHour, 2.0);
    QVERIFY(second[0].continuesBefore);
    QVERIFY(!second[0].continuesAfter);

    // The days on either side of the item must stay empty.
    QVERIFY(cache.tilesFor(kDay.addDays(-1)).isEmpty());
    QVERIFY(cache.tilesFor(kDay.addDays(2)).isEmpty());
}

void TestCalendarLayout::clippedToVisibleHours() {
    const CalendarItems items = spanItems({"06:00-09:30", "12:00-13:00", "17:30-19:00", "19:00-20:00"});
    const QList<TilePlacement> tiles = layoutDayTiles(items, kDay, 8.5, 18.0);
    QCOMPARE(tiles.size(), 3);  // the item after the window is dropped
    // The first item began at 06:00 and is cut to the window start at 8.5. A cut by the visible
    // hours sets the same flags as a cut by midnight.
    QCOMPARE(tiles[0].startHour, 8.5);
    QCOMPARE(tiles[0].endHour, 9.5);
    QVERIFY(tiles[0].continuesBefore);
    QCOMPARE(tiles[2].startHour, 17.5);
    QCOMPARE(tiles[2].endHour, 18.0);
    QVERIFY(tiles[2].continuesAfter);
}

void TestCalendarLayout::longItemsShowOnEveryDay() {
    CalendarLayoutCache cache;
    CalendarItem week = spanItem("09:00-17:00");
    // The end moves by whole days, so this item runs until 17:00 six days later and the next one
    // until 17:00 after 120 days.
    week.end = Instant(week.end.toDateTime().addDays(6));
    CalendarItem season = spanItem("09:00-17:00");
    season.end = Instant(season.end.toDateTime().addDays(120));
    cache.setItems({week, season});
    QCOMPARE(cache.tilesFor(kDay.addDays(3)).size(), 2);
    // Only the long item is left here. It started 100 days earlier, so looking at items that begin
    // near the day would miss it.
    QCOMPARE(cache.tilesFor(kDay.addDays(100)).size(), 1);
    // This day has just been laid out, so adding an item must drop the stored result. The long
    // item fills the whole day, which makes the new one share the width.
    cache.addItem(spanItem("10:00-11:00", kDay.addDays(100)));
    const QList<TilePlacement> tiles = cache.tilesFor(kDay.addDays(100));
    QCOMPARE(tiles.size(), 2);
    QCOMPARE(tiles[0].columns, 2);
}

void TestCalendarLayout::liveItemUpdateKeepsCachedLayout() {
    CalendarLayoutCache cache;
    cache.setItems(spanItems({"08:00-09:00", "08:30-09:30", "13:00-14:00"}));
    const QDate other = kDay.addDays(1);
    const QList<TilePlacement> stored = cache.tilesFor(kDay);
    // Called only to fill the cache for a second day; a day without items counts as a pass too.
    cache.tilesFor(other);
    QCOMPARE(cache.layoutPasses(), 2);

    CalendarItem live = spanItem("10:00-10:00");
    for (int i = 1; i <= 20; ++i) {
        // The live item grows in steps of 30 seconds, from 10:00:30 to 10:10:00, as a running one
        // would.
        live.end = live.start.addSecs(i * 30);
        cache.setLiveItem(live);
        const QList<TilePlacement> tiles = cache.tilesFor(kDay);
        QCOMPARE(tiles.size(), 4);
        // The live item comes after the stored tiles and has index -1, since it has no place in
        // the item list.
        QCOMPARE(tiles.last().itemIndex, -1);
        QCOMPARE(tiles.last().endHour, 10.0 + i * 30 / 3600.0);
        // The live item shares no time with the stored ones, so their tiles must come back
        // unchanged.
        QCOMPARE(tiles.mid(0, 3), stored);
    }
    QCOMPARE(cache.layoutPasses(), 2);

    // Adding an item drops only the days it touches.
    cache.addItem(spanItem("15:00-16:00", other));
    // The new item lies on the other day, so this one is still answered from the cache and the
    // count stays at 2.
    cache.tilesFor(kDay);
    QCOMPARE(cache.layoutPasses(), 2);
    QCOMPARE(cache.tilesFor(other).size(), 1);
    QCOMPARE(cache.layoutPasses(), 3);

    // Setting the items drops every stored day, even when the list is the same as before.
    cache.setItems(cache.items());
    cache.tilesFor(kDay);
    QCOMPARE(cache.layoutPasses(), 4);
}

void TestCalendarLayout::liveItemTakesFreeColumnOrSqueezes_data() {
    QTest::addColumn<QStringList>("spans");
    QTest::addColumn<QString>("live");
    QTest::addColumn<double>("liveLeft");
    QTest::addColumn<double>("liveWidth");

    QTest::newRow("alone") << QStringList{"08:00-09:00"} << "10:00-11:00" << 0.0 << 1.0;
    // The first item has ended by 10:15, so the live one fits into column 0 at the existing width
    // of one half.
    QTest::newRow("free column in a cluster")
        << QStringList{"09:00-10:00", "09:30-11:00"} << "10:15-10:45" << 0.0 << 0.5;
    // Both columns are taken at 09:40, so a third is opened: the live item starts at 2/3 and is
    // 1/3 wide.
    QTest::newRow("no free column: squeezes")
        << QStringList{"09:00-10:00", "09:30-11:00"} << "09:40-09:50" << 2.0 / 3 << 1.0 / 3;
    // The stored item had the full width and gives up half of it to the live one.
    QTest::newRow("beside one item") << QStringList{"10:00-10:25"} << "10:15-10:40" << 0.5 << 0.5;
}

void TestCalendarLayout::liveItemTakesFreeColumnOrSqueezes() {
    QFETCH(QStringList, spans);
    QFETCH(QString, live);
    QFETCH(double, liveLeft);
    QFETCH(double, liveWidth);
    CalendarLayoutCache cache;
    cache.setItems(spanItems(spans));
    cache.setLiveItem(spanItem(live));
    const QList<TilePlacement> tiles = cache.tilesFor(kDay);
    QCOMPARE(tiles.last().itemIndex, -1);
    QCOMPARE(tiles.last().left, liveLeft);
    QCOMPARE(tiles.last().width, liveWidth);
    // Stored tiles that kept their old width would collide with a squeezed-in live item, so this
    // also checks that they made room.
    verifyNoVisualOverlap(tiles);
}

void TestCalendarLayout::bestTextColorByLuminance_data() {
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("text");
    QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("black") << QColor(Qt::black) << QColor(Qt::white);
    QTest::newRow("yellow") << QColor::fromRgba(0xFFFFEB3B) << QColor(Qt::black);
    QTest::newRow("amber") << QColor::fromRgba(0xFFFFC107) << QColor(Qt::black);
    QTest::newRow("red") << QColor::fromRgba(0xFFF44336) << QColor(Qt::white);
    QTest::newRow("green") << QColor::fromRgba(0xFF4CAF50) << QColor(Qt::white);
    QTest::newRow("blue accent") << QColor::fromRgba(0xFF448AFF) << QColor(Qt::white);
    QTest::newRow("grey 9E") << QColor::fromRgba(0xFF9E9E9E) << QColor(Qt::white);
    // The threshold 0.55 falls between these two greys.
    QTest::newRow("grey 196") << QColor(196, 196, 196) << QColor(Qt::black);
    // By relative luminance in sRGB, grey 195 is about 0.546 and grey 196 about 0.552, so one step
    // changes the text from white to black.
    QTest::newRow("grey 195") << QColor(195, 195, 195) << QColor(Qt::white);
}

void TestCalendarLayout::bestTextColorByLuminance() {
    QFETCH(QColor, fill);
    QFETCH(QColor, text);
    QCOMPARE(bestTextColor(fill), text);
}

// No GUI application is needed, because QColor works without one and the layout is plain
// arithmetic.
QTEST_GUILESS_MAIN(TestCalendarLayout)
#include "tst_calendarlayout.moc"
