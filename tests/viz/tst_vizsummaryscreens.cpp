// The weekly/monthly overview, cumulative hours and workload summary screens
// over demo data, headless.
#include "viz/chartcumulativehours.h"
#include "viz/chartlegend.h"
#include "viz/rankrowwidget.h"
#include "viz/stackedbarchart.h"
#include "viz/vizcumulativehourspage.h"
#include "viz/vizoverviewperiodspage.h"
#include "viz/vizoverviewtotalspage.h"

#include "support/demoscreen.h"
#include "ui/page.h"
#include "ui/screenstack.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {
// 120 days of demo entries ending on the clock's day.
struct Fixture : DemoScreenContext {
    // The tests compare literal dates, so the clock must stay fixed. 18 March 2026 is a Wednesday,
    // which puts the start of its week on Monday the 16th, and 120 days counted back with that day
    // included begin on 2025-11-19.
    Fixture() : DemoScreenContext(QDateTime(QDate(2026, 3, 18), QTime(17, 0))) {}
};

// Takes the first number written with a decimal point and reads one digit after it, so "Total:
// 12.5 h" gives 12.5. Text without such a number gives 0, because an empty capture converts to 0.
double hoursIn(const QString& text) {
    static const QRegularExpression number(QStringLiteral("([0-9]+\\.[0-9])"));
    return number.match(text).captured(1).toDouble();
}
}  // namespace

// Qt Test runs the private slots in the order declared here and calls a slot once per row of the
// _data slot with the same name. The screen tests each build their own fixture, so none depends on
// what another left behind.
class TestVizSummaryScreens : public QObject {
    Q_OBJECT
private slots:
    void workloadSummary();
    void cumulativeHours();
    void weeklyMonthlyOverview();
    void overviewOpensAtItsScale();
    void tooltipStaysOffItsBar_data();
    void tooltipStaysOffItsBar();
    void chartAnswersTheKeyboard();
};

void TestVizSummaryScreens::workloadSummary() {
    Fixture f;
    VizOverviewTotalsPage page(f.context);
    page.resize(1280, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // The default span is 28 days with both ends counted: 10 days from 19 to 28 February and 18 in
    // March.
    QCOMPARE(page.startButton()->text(), QStringLiteral("Start: 2026-02-19"));
    QCOMPARE(page.endButton()->text(), QStringLiteral("End: 2026-03-18"));
    QCOMPARE(page.spanLabel()->text(), QStringLiteral("2026-02-19 → 2026-03-18"));
    QVERIFY(page.emptyLabel()->isHidden());
    QList<RankRowWidget*> rows = page.rowsHost()->findChildren<RankRowWidget*>();
    QCOMPARE(rows.size(), 4);  // the four demo tasks
    double sum = 0;
    for (RankRowWidget* r : rows) sum += hoursIn(r->row().hoursText);
    // Four row figures and the total, each rounded to a tenth, can be off by at most 5 × 0.05 =
    // 0.25 hours together, hence the limit of 0.3. A fifth row would use up that margin.
    QVERIFY(qAbs(sum - hoursIn(page.totalLabel()->text())) < 0.3);

    // Finer rows fold into "Other" beyond the top 6.
    page.levelBox()->setCurrentIndex(2);
    page.topNBox()->setCurrentIndex(0);
    // The list is taken again because findChildren returns a snapshot that does not follow rows
    // added or removed by the two changes above.
    rows = page.rowsHost()->findChildren<RankRowWidget*>();
    QCOMPARE(rows.size(), 7);
    QCOMPARE(rows.last()->row().label, QStringLiteral("Other"));

    page.presetButton(OverviewTotalsState::Preset::last7)->click();
    // Seven days including today: 12 to 18 March. The all-time preset further down starts at the
    // first demo day instead, 119 days before the clock's day.
    QCOMPARE(page.startButton()->text(), QStringLiteral("Start: 2026-03-12"));
    page.presetButton(OverviewTotalsState::Preset::allTime)->click();
    QCOMPARE(page.startButton()->text(), QStringLiteral("Start: 2025-11-19"));

    // A span without entries.
    page.state().startDate = QDate(2027, 1, 1);
    page.state().endDate = QDate(2027, 1, 2);
    // Writing to the state directly bypasses the page's controls, so the labels are brought up to
    // date by hand before they are checked.
    page.redraw();
    QVERIFY(page.emptyLabel()->isVisible());
    QCOMPARE(page.totalLabel()->text(), QStringLiteral("Total: 0.0 h"));
    QCOMPARE(page.averageLabel()->text(), QStringLiteral("Avg/day: 0.0 h"));
}

void TestVizSummaryScreens::cumulativeHours() {
    Fixture f;
    VizCumulativeHoursPage page(f.context);
    page.resize(1280, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    ChartCumulativeHours* c = page.chart();
    QVERIFY(c->showsChart());
    // The range opens on the first of the clock's month and ends on the clock's day, not at the
    // end of the month.
    QCOMPARE(c->titleLabel()->text(), QStringLiteral("Cumulative hours – overall (01/03/2026 – 18/03/2026)"));
    QCOMPARE(c->rangeButton()->text(), QStringLiteral("01/03/2026 – 18/03/2026"));
    const double total = hoursIn(c->footerLabel()->text());
    QVERIFY(total > 10);

    c->viewBox()->setCurrentIndex(1);
    QCOMPARE(c->chips().size(), 4);
    // Splitting the hours by task must not change their sum. With one chip per task and none
    // switched off yet, the footer has to repeat the overall total exactly.
    QCOMPARE(hoursIn(c->footerLabel()->text()), total);
    c->chips().first()->click();
    // Unchecking a chip takes that task's hours out of the footer. The check retries, so the
    // footer may change a little after the click.
    QTRY_VERIFY(hoursIn(c->footerLabel()->text()) < total);
    QVERIFY(!c->chips().first()->isChecked());

    // The third view needs a task first: until one is picked there are no chips and the title asks
    // for a choice.
    c->viewBox()->setCurrentIndex(2);
    QVERIFY(c->messageLabel()->isVisible() || !c->showsChart());
    QVERIFY(c->titleLabel()->text().contains(QStringLiteral("select a task")));
    QVERIFY(c->chips().isEmpty());
    c->taskBox()->setCurrentIndex(0);
    QVERIFY(!c->chips().isEmpty());
    QVERIFY(c->showsChart());

    c->chooseRange(QDate(2030, 1, 1), QDate(2030, 1, 31));
    // Going back to the overall view removes the need for a task, so the message that follows can
    // only come from the empty range in 2030.
    c->viewBox()->setCurrentIndex(0);
    QCOMPARE(c->messageLabel()->text(), QStringLiteral("No logged time for this selection."));
    QCOMPARE(c->footerLabel()->text(), QStringLiteral("Total: 0.0 h"));
}

void TestVizSummaryScreens::weeklyMonthlyOverview() {
    Fixture f;
    VizOverviewPeriodsPage page(f.context);
    page.resize(1280, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // This reference is read only up to the first use of a control. After that the test asks for
    // data() again, so it does not rely on the reference following later changes.
    const StackedBarChartData& chart = page.chart()->data();
    QCOMPARE(chart.bars.size(), 12);
    QCOMPARE(chart.bars.last().label, QStringLiteral("3/16"));
    QVERIFY(chart.bars.last().value > 0);
    QVERIFY(chart.bars.last().tooltip.startsWith(QStringLiteral("2026-03-16\nTotal: ")));
    // The label names the first day of the first and of the last week, not the end of the span: 29
    // December plus 11 weeks is 16 March.
    QCOMPARE(page.rangeLabel()->text(), QStringLiteral("2025-12-29 → 2026-03-16"));
    QCOMPARE(page.legend()->items().size(), 4);  // the four demo tasks
    QCOMPARE(chart.leftReserved, qRound(72 * 1.2));
    QVERIFY(page.backButton()->isHidden());

    // Paged history: the demo data begins in the week of 17 November.
    emit page.presetBox()->activated(1);
    QVERIFY(page.backButton()->isVisible());
    QVERIFY(page.backButton()->isEnabled());
    QVERIFY(!page.forwardButton()->isEnabled());
    page.backButton()->click();
    // One page is 12 weeks, so 29 December goes back 84 days to 6 October. The first entries, in
    // the week of 17 November, fall inside this page, which is why there is nothing further back
    // to go to.
    QCOMPARE(page.rangeLabel()->text(), QStringLiteral("2025-10-06 → 2025-12-22"));
    QVERIFY(!page.backButton()->isEnabled());
    QVERIFY(page.forwardButton()->isEnabled());
    QCOMPARE(page.chart()->data().bars.first().value, 0.0);

    // Setting a combo box's index from code does not emit activated(), which Qt keeps for a choice
    // by the user, so the signal is emitted directly.
    emit page.metricBox()->activated(1);
    // As percentages, a week with time fills its bar to 100 and an empty week stays at 0. This
    // page has both kinds, since it starts before the first entry.
    for (const ChartBar& bar : page.chart()->data().bars) QVERIFY(bar.value == 0 || bar.value == 100);
    QCOMPARE(page.chart()->data().yLabel(60), QStringLiteral("60%"));

    emit page.periodBox()->activated(1);
    QCOMPARE(page.chart()->data().bars.last().label, QStringLiteral("2026-03"));
    // Twelve months, again named by their first days. The range ends in the current month although
    // the weekly view had been paged back.
    QCOMPARE(page.rangeLabel()->text(), QStringLiteral("2025-04-01 → 2026-03-01"));

    page.resize(800, 600);
    // The narrower window lowers the text scale from 1.2 to 1.05, so the reserved space goes from
    // 86 to 76 pixels (75.6 rounded). The check retries while the resize takes effect.
    QTRY_COMPARE(page.chart()->data().leftReserved, qRound(72 * 1.05));

    // The finest level's long tooltip stays whole inside the short chart.
    emit page.levelBox()->activated(2);
    StackedBarChart* c = page.chart();
    const int last = c->data().bars.size() - 1;
    // heading, total, 14 segment lines, "… (n more)" and the comparison
    QCOMPARE(c->data().bars[last].tooltip.count(QLatin1Char('\n')), 2 + 14 + 1);
    QTest::mouseMove(c, c->barRect(last).center().toPoint());
    QTRY_COMPARE(c->hoveredBar(), last);
    const QRectF tip = c->tooltipRect();
    // An empty rectangle would pass the overlap check below, so it is ruled out first.
    QVERIFY(!tip.isEmpty());
    QVERIFY(QRectF(c->rect()).contains(tip));
    QVERIFY2(!tip.intersects(c->barRect(last)), "the tooltip covers its own bar");
}

// Opened from the menu in a 1280-wide window, the first frame already has
// the text sizes of that width, not those of a narrow window.
void TestVizSummaryScreens::overviewOpensAtItsScale() {
    Fixture f;
    // Declared after the fixture, the stack is destroyed before it, so the context outlives the
    // stack that shows the page.
    ScreenStack stack;
    stack.push(new Page);
    stack.resize(1280, 800);
    stack.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stack));
    auto* page = new VizOverviewPeriodsPage(f.context);
    stack.push(page);
    QVERIFY(QTest::qWaitForWindowExposed(page));
    // A plain comparison without retries is deliberate here: a scale corrected only some time
    // after the page appears would fail.
    QCOMPARE(page->chart()->data().leftReserved, qRound(72 * 1.2));
    QCOMPARE(page->rangeLabel()->font().pixelSize(), qRound(14 * 1.2));
}

// Where there is no room above its bar, a tooltip goes beside it (on the
// side with room), never over it; with room above, it stays above.
void TestVizSummaryScreens::tooltipStaysOffItsBar_data() {
    QTest::addColumn<QRectF>("bar");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QString>("where");
    // The bar's top is at 150, so a tip 60 high fits above it. In the next two rows only 40 is
    // free above for a height of 180. The bar ending at 118 leaves 482 to its right for a width of
    // 140, while the one ending at 578 leaves just 22, so that tip must go left.
    QTest::newRow("room above") << QRectF(300, 150, 18, 50) << QSizeF(100, 60) << "above";
    QTest::newRow("tall tip, bar on the left") << QRectF(100, 40, 18, 160) << QSizeF(140, 180) << "right";
    QTest::newRow("tall tip, bar on the right") << QRectF(560, 40, 18, 160) << QSizeF(140, 180) << "left";
}
void TestVizSummaryScreens::tooltipStaysOffItsBar() {
    QFETCH(QRectF, bar);
    QFETCH(QSizeF, size);
    QFETCH(QString, where);
    const QSizeF area(600, 200);
    const QRectF box = StackedBarChart::placeTooltip(bar, size, area);
    // The size must come back unchanged, so a tip cannot be made to fit by shrinking it.
    QCOMPARE(box.size(), size);
    QVERIFY(QRectF(QPointF(0, 0), area).contains(box));
    QVERIFY(!box.intersects(bar));
    // QRectF's bottom is exactly top plus height, so a tip that just touches its bar passes here
    // and in the overlap check.
    if (where == "above") QVERIFY(box.bottom() <= bar.top());
    if (where == "right") QVERIFY(box.left() >= bar.right());
    if (where == "left") QVERIFY(box.right() <= bar.left());
}

// With the focus, Left and Right go from bar to bar and show each tooltip.
void TestVizSummaryScreens::chartAnswersTheKeyboard() {
    Fixture f;
    VizOverviewPeriodsPage page(f.context);
    page.resize(1280, 800);
    page.show();
    // Waits for the window to be active, not merely exposed, because a widget only gets keyboard
    // focus in an active window.
    QVERIFY(QTest::qWaitForWindowActive(&page));
    StackedBarChart* c = page.chart();
    QVERIFY(c->focusPolicy() & Qt::TabFocus);
    c->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(c->hasFocus());
    const int last = c->data().bars.size() - 1;
    QTest::keyClick(c, Qt::Key_End);
    QCOMPARE(c->hoveredBar(), last);  // the latest period
    QVERIFY(!c->tooltipRect().isEmpty());
    // The accessible name ends with the chosen bar's announcement, so a screen reader can follow
    // the same steps as the tooltip.
    QVERIFY(c->accessibleName().endsWith(c->data().bars[last].announcement));
    QTest::keyClick(c, Qt::Key_Left);
    QCOMPARE(c->hoveredBar(), last - 1);
    QTest::keyClick(c, Qt::Key_Home);
    QCOMPARE(c->hoveredBar(), 0);
    QTest::keyClick(c, Qt::Key_Left);
    // Left on the first bar stays there and does not wrap round to the last.
    QCOMPARE(c->hoveredBar(), 0);
    QTest::keyClick(c, Qt::Key_End);
    QCOMPARE(c->hoveredBar(), last);
    c->clearFocus();
    // The pointer, when it rests on a bar, keeps that bar's tooltip.
    if (!c->underMouse()) QCOMPARE(c->hoveredBar(), -1);
}

QTEST_MAIN(TestVizSummaryScreens)
#include "tst_vizsummaryscreens.moc"
