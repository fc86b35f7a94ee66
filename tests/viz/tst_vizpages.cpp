// The visualisation screens over the demo data, driven headless.
#include "viz/chartlegend.h"
#include "viz/stackedbarchart.h"
#include "viz/visualisationspage.h"
#include "viz/vizcalendarhistorypage.h"
#include "viz/vizdailychartpage.h"
#include "viz/vizmenubutton.h"
#include "vizmenufixture.h"

#include "platform/applocale.h"
#include "platform/localzone.h"
#include "ui/calendar/calendarcontroller.h"
#include "ui/calendar/calendardatasource.h"
#include "ui/calendar/calendarview.h"
#include "ui/screenstack.h"
#include "ui/toggleswitch.h"
#include "viz/dailychartmodel.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace {
// A Wednesday in the middle of its week shows that the current week stops at today: the history
// has three days to fill, Monday to Wednesday. The default seven-day charts start on Thursday 5
// March.
const QDate Today(2026, 3, 11);  // a Wednesday

// Fixes the date that the shared fixture works with, so that labels and ranges can be written out
// as constants. Each test builds its own fixture.
struct Fixture : VizMenuFixture {
    Fixture() : VizMenuFixture(Today) {}
};

// The starts of the entries the history shows in the week of day: those
// that overlap its days up to today, in order.
QList<qint64> startsOfWeek(TypedStore<AppointmentModel> entries, QDate day) {
    // dayOfWeek counts from 1 for Monday to 7 for Sunday. For Wednesday 11 March this is 11 + 1 -
    // 3, the 9th.
    const QDate monday = day.addDays(1 - day.dayOfWeek());
    const qint64 from = localMidnight(monday).toMSecsSinceEpoch();
    // The end is exclusive: the midnight after Sunday, or after today if that comes first. In the
    // current week it is the start of 12 March. An entry that only touches one of the two limits
    // does not count.
    const qint64 to = localMidnight(std::min(monday.addDays(6), Today).addDays(1)).toMSecsSinceEpoch();
    QList<qint64> out;
    for (const auto& e : entries.values())
        if (e->startTime.ms < to && e->endTime.ms > from) out.append(e->startTime.ms);
    std::sort(out.begin(), out.end());
    return out;
}

// Sorted like startsOfWeek, so the two lists can be compared whole whatever order the items are
// in. A missing, extra or doubled item makes them differ.
QList<qint64> startsShown(const VizCalendarHistoryPage* page) {
    QList<qint64> out;
    for (const CalendarItem& item : page->dataSource()->items()) out.append(item.start.ms);
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

// Each test builds a fixture, opens one screen from the menu and works it through its own widgets,
// then compares what is shown with the store or with the content behind the chart. Changes that
// may arrive later through the event loop, such as a new page, focus or a store update, are
// awaited with the QTRY macros; the rest is checked at once.
class TestVizPages : public QObject {
    Q_OBJECT
private slots:
    // Runs before the tests, so that standard paths asked for afterwards point to Qt's test
    // locations and not to the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void menuEntriesAndSizes();
    void calendarHistory();
    void historyKeyboardShowsDetails();
    void dailyStackedHours();
    void dailyProportions();
};

void TestVizPages::menuEntriesAndSizes() {
    Fixture fx;
    QVERIFY(QTest::qWaitForWindowExposed(&fx.stack));
    const QList<VizMenuEntry>& entries = VisualisationsPage::entries();
    QCOMPARE(entries.size(), 6);
    QCOMPARE(entries[1].title, QStringLiteral("B) Daily Breakdown (Hours)"));
    // 900 is the first width that gets the larger buttons and text, so the pair 899 and 900 pins
    // the limit from both sides.
    fx.menu->applyWindowWidth(899);
    QCOMPARE(fx.menu->button(VizView::overview)->height(), 82);
    QCOMPARE(fx.menu->button(VizView::overview)->titlePointSize(), 17);
    fx.menu->applyWindowWidth(900);
    QCOMPARE(fx.menu->button(VizView::overview)->height(), 98);
    QCOMPARE(fx.menu->button(VizView::overview)->descriptionPointSize(), 14);

    // Enter on the focused entry opens it; back returns to the menu.
    fx.menu->button(VizView::totals)->setFocus();
    QTest::keyClick(fx.menu->button(VizView::totals), Qt::Key_Return);
    QTRY_COMPARE(fx.stack.depth(), 2);
    QCOMPARE(fx.stack.top()->title(), QStringLiteral("Workload Summary"));
    fx.stack.top()->requestBack();
    QTRY_COMPARE(fx.stack.depth(), 1);

    // The description does not fit into two lines of 120 pixels, so the second must end with the
    // ellipsis character, U+2026.
    const QStringList lines = VizMenuButton::elidedLines(entries[3].description, fx.menu->font(), 120, 2);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[1].endsWith(QChar(0x2026)));
}

void TestVizPages::calendarHistory() {
    Fixture fx;
    auto* page = fx.open<VizCalendarHistoryPage>(VizView::calendarHistory);
    QVERIFY(page);
    QCOMPARE(page->title(), QStringLiteral("Calendar History"));
    CalendarController* c = page->controller();
    QCOMPARE(c->viewKind(), CalendarViewKind::Week);
    QCOMPARE(c->effectiveDate(), Today);
    QCOMPARE(c->maximumDate(), Today);
    const QDate earliest = earliestDateOrToday(fx.entries().values(), Today);
    // The loop of 20 steps back further down covers 140 days and has to arrive at the earliest
    // entry. The demo data must therefore reach back more than 100 days but not more than 140.
    QVERIFY(earliest < Today.addDays(-100));
    QCOMPARE(c->minimumDate(), earliest);
    QCOMPARE(c->visibleStartHour(), 6.0);
    QCOMPARE(c->visibleEndHour(), 21.0);
    // The items are those of the week on screen, built again for each week.
    const qsizetype count = page->dataSource()->items().size();
    // Without this, two empty lists would be equal and the next check would prove nothing.
    QVERIFY(count > 0);
    QCOMPARE(startsShown(page), startsOfWeek(fx.entries(), Today));

    // Today is the latest date allowed, so a step forward from here must change nothing.
    page->forwardButton7()->click();
    QCOMPARE(c->effectiveDate(), Today);
    page->backButton7()->click();
    QCOMPARE(c->effectiveDate(), Today.addDays(-7));
    // The screen follows the middle of the visible week.
    QCOMPARE(page->displayDate(), QDate(2026, 3, 5));
    QCOMPARE(startsShown(page), startsOfWeek(fx.entries(), Today.addDays(-7)));
    // Paging without the page's own buttons must rebuild the items too, so the page has to follow
    // the controller and not just its buttons.
    c->forward();  // the calendar's own paging (Right)
    QCOMPARE(startsShown(page), startsOfWeek(fx.entries(), Today));
    // More clicks than needed: the date stops at the earliest entry, even though that is no whole
    // number of weeks away from today.
    for (int i = 0; i < 20; ++i) page->backButton7()->click();
    QCOMPARE(c->effectiveDate(), earliest);
    QCOMPARE(startsShown(page), startsOfWeek(fx.entries(), earliest));

    page->windowBox()->setCurrentIndex(2);
    // QComboBox sends activated only when a user makes the choice, not from setCurrentIndex, so
    // the test sends it by hand. Both lines are needed to imitate a choice.
    emit page->windowBox()->activated(2);
    QCOMPARE(c->visibleStartHour(), 0.0);
    QCOMPARE(c->visibleEndHour(), 24.0);

    // A new entry of a deleted task shows in grey after the store changes.
    for (int i = 0; i < 20; ++i) page->forwardButton7()->click();
    QCOMPARE(c->effectiveDate(), Today);
    QCOMPARE(page->dataSource()->items().size(), count);
    const QDateTime s(Today, QTime(8, 0));
    // The task id is in no list, so the entry gets the fallback name and grey. The blanks around
    // the note must be gone in the subject checked below.
    fx.entries().add(std::make_shared<AppointmentModel>(s, s.addSecs(3600), QStringLiteral("gone"), std::nullopt,
                                                        QStringLiteral("x"), QStringLiteral(" a note ")));
    // The page learns of the change from the store, possibly only once events are processed, so
    // the new count is awaited. One more than before means that nothing else was added or lost.
    QTRY_COMPARE(page->dataSource()->items().size(), count + 1);
    // The colour is checked only on a matching item, so the flag is needed to fail when no item
    // has the expected subject.
    bool found = false;
    for (const CalendarItem& item : page->dataSource()->items())
        if (item.subject == QStringLiteral("Unknown task \u2022 \u201Ca note\u201D")) {
            found = true;
            QCOMPARE(item.color, QColor(0xFF9E9E9E));
        }
    QVERIFY(found);
}

// The history is read-only from the keyboard too: the ring goes from entry to
// entry only, Enter shows the entry's details, Delete deletes nothing.
void TestVizPages::historyKeyboardShowsDetails() {
    Fixture fx;
    auto* page = fx.open<VizCalendarHistoryPage>(VizView::calendarHistory);
    QVERIFY(page);
    QVERIFY(QTest::qWaitForWindowActive(&fx.stack));
    CalendarView* view = page->calendarView();
    // Focus is given as if by the Tab key, so that the view sets up its keyboard stop. The window
    // has to be active first, or the focus would not arrive.
    view->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(view->hasFocus());
    QVERIFY(view->keyStop() && view->keyStop()->isItem());
    // Takes Tab and Down in turn, twice each, as both keys move the ring.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(view, i % 2 ? Qt::Key_Down : Qt::Key_Tab);
        QVERIFY(view->hasFocus());
        QVERIFY(view->keyStop() && view->keyStop()->isItem());  // never an empty time
    }
    const qsizetype before = fx.entries().length();
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(fx.entries().length(), before);

    // The item under the ring is taken before Enter is pressed, so that the box can be compared
    // with the entry that was really selected.
    const CalendarItem item = view->hitForStop(*view->keyStop()).items.first();
    QTest::keyClick(view, Qt::Key_Return);
    // The box may appear only after events are processed, so its pointer is tested before it is
    // used.
    QTRY_VERIFY(page->detailsBox() && page->detailsBox()->isVisible());
    QCOMPARE(page->detailsBox()->windowTitle(), QStringLiteral("Entry details"));
    QCOMPARE(page->detailsBox()->text(), item.subject);
    QVERIFY(page->detailsBox()->informativeText().contains(
        appLocale().toString(item.start.toDateTime(), QStringLiteral("h:mm AP"))));
    QCOMPARE(fx.entries().length(), before);
}

void TestVizPages::dailyStackedHours() {
    Fixture fx;
    auto* page = fx.open<VizDailyStackedHoursPage>(VizView::dailyHours);
    QVERIFY(page);
    QCOMPARE(page->title(), QStringLiteral("Daily Hours (Stacked)"));
    // These two are read only while the seven-day range is shown. After the preset changes, the
    // test asks the page again.
    const StackedBarChartData& chart = page->chart()->data();
    const DailyChartContent& content = page->chartContent();
    QCOMPARE(chart.bars.size(), 7);
    QCOMPARE(chart.bars.first().label, QStringLiteral("Thu 5"));
    QCOMPARE(page->rangeLabel()->text(), QStringLiteral("2026-03-05 \u2192 2026-03-11"));
    QVERIFY(!page->backWindowButton()->isVisible());
    double largest = 0;
    for (int i = 0; i < 7; ++i) {
        const DayStack& day = content.stacks[i];
        // Bar i and stack i stand for the same day, in hours and in minutes. The first piece takes
        // the colour of the first segment, so both lists have the same order from the bottom up.
        QCOMPARE(chart.bars[i].value, day.totalMinutes / 60.0);
        if (!day.segments.isEmpty()) QCOMPARE(chart.bars[i].pieces.first().color, day.segments.first().color);
        largest = std::max(largest, chart.bars[i].value);
    }
    // If the demo data had no time in these days, the scale check would be empty and the hover
    // check below would have no bar to point at.
    QVERIFY(largest > 0);
    QVERIFY(chart.maxY >= largest);
    QVERIFY(!page->legend()->items().isEmpty());
    QCOMPARE(page->legend()->items().size(), content.legend.size());
    QVERIFY(page->legend()->isVisible());

    // Hovering the tallest bar shows its tooltip.
    QTRY_VERIFY(page->chart()->isVisible());
    int tallest = 0;
    for (int i = 0; i < 7; ++i)
        if (chart.bars[i].value > chart.bars[tallest].value) tallest = i;
    // The centre of the bar's rectangle is used, so the pointer is well inside it. On a tie the
    // loop above keeps the leftmost of the tallest bars.
    QTest::mouseMove(page->chart(), page->chart()->barRect(tallest).center().toPoint());
    QTRY_COMPARE(page->chart()->hoveredBar(), tallest);
    QVERIFY(!page->chart()->tooltipRect().isEmpty());

    // Paged history: back is possible, forward is not, the note shows.
    page->presetBox()->setCurrentIndex(2);
    // Sent by hand, since setting the index from code does not count as a choice by the user.
    emit page->presetBox()->activated(2);
    QCOMPARE(page->chart()->data().bars.size(), 30);
    QVERIFY(page->backWindowButton()->isVisibleTo(page));
    QVERIFY(page->backWindowButton()->isEnabled());
    QVERIFY(!page->forwardWindowButton()->isEnabled());
    QCOMPARE(page->pagedNoteLabel()->text(), QStringLiteral("Paged view: showing 30 days at a time."));
    page->backWindowButton()->click();
    // One page back from a range that ends today: the window is 30 days, so the last day is now 30
    // days ago.
    QCOMPARE(page->chartContent().range.last, Today.addDays(-30));
    QVERIFY(page->forwardWindowButton()->isEnabled());

    // Not Classified off never adds time.
    const double before = page->chartContent().stacks.first().totalMinutes;
    page->notClassifiedSwitch()->click();
    QVERIFY(!page->model().includeNotClassified);
    // Equal is allowed, because the first day on this page may hold no Not Classified time.
    QVERIFY(page->chartContent().stacks.first().totalMinutes <= before);
}

void TestVizPages::dailyProportions() {
    Fixture fx;
    auto* page = fx.open<VizDailyProportionsPage>(VizView::dailyProportion);
    QVERIFY(page);
    QCOMPARE(page->title(), QStringLiteral("Daily Breakdown (Proportion)"));
    const StackedBarChartData& chart = page->chart()->data();
    QCOMPARE(chart.maxY, 100.0);
    QCOMPARE(chart.yLabel(60), QStringLiteral("60%"));
    QCOMPARE(chart.bars.size(), 7);
    for (int i = 0; i < 7; ++i) {
        const DayStack& day = page->chartContent().stacks[i];
        QCOMPARE(chart.bars[i].value, day.totalMinutes > 0 ? 100.0 : 0.0);
        // The pieces are stacked, so the upper edge of the last one is the sum of all shares.
        // QCOMPARE allows for the small rounding error of adding doubles.
        if (day.totalMinutes > 0) QCOMPARE(chart.bars[i].pieces.last().to, 100.0);
    }
    page->levelBox()->setCurrentIndex(2);
    // The third choice is the finest level, by activity, and the legend must still have items once
    // the page has computed again.
    emit page->levelBox()->activated(2);
    QCOMPARE(page->model().level, VizDetailLevel::taskSubtaskActivity);
    QVERIFY(!page->legend()->items().isEmpty());
}

// Widgets, focus and key events need a full QApplication, which this macro creates before the
// tests run.
QTEST_MAIN(TestVizPages)
#include "tst_vizpages.moc"
