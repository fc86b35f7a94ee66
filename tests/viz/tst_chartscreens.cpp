// What the chart screens let the user do next, headless over demo data:
// open a bar's days in the calendar history, move through the bars from the
// keyboard, hide series with the legend, pick a custom range, and save the
// chart as PNG, SVG and CSV.
#include "viz/chartcumulativehours.h"
#include "viz/chartexport.h"
#include "viz/chartlegend.h"
#include "viz/stackedbarchart.h"
#include "viz/visualisationspage.h"
#include "viz/vizcalendarhistorypage.h"
#include "viz/vizcumulativehourspage.h"
#include "viz/vizdailychartpage.h"
#include "viz/vizmenubutton.h"
#include "viz/vizoverviewperiodspage.h"
#include "viz/vizoverviewtotalspage.h"
#include "viz/vizstores.h"
#include "vizmenufixture.h"

#include "model/datetext.h"
#include "ui/calendar/calendarcontroller.h"
#include "ui/datepickerdialog.h"
#include "ui/screenstack.h"
#include "ui/snackbar.h"
#include "ui/toggleswitch.h"

#include <QCalendarWidget>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {
// The whole file is worked out from this day: seven daily bars run from 5 to 11 March, and the
// month so far has 11 days.
const QDate Today(2026, 3, 11);  // a Wednesday

// The menu over demo data, and a folder the screens save into.
struct Fixture : VizMenuFixture {
    // The folder and everything saved in it are deleted together with the fixture.
    QTemporaryDir out;

    Fixture() : VizMenuFixture(Today) {}
    QByteArray read(const QString& name) {
        QFile f(out.filePath(name));
        // A file that cannot be opened reads as empty, so the checks on its content fail where it
        // should have been written.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

int firstBarWithTime(const StackedBarChart* chart) {
    for (int i = 0; i < chart->data().bars.size(); ++i)
        if (chart->data().bars[i].value > 0) return i;
    // -1 means that no bar has time; a test that goes on to use the index relies on the demo data
    // having some.
    return -1;
}

// The date-range picker a screen opened, its span set and confirmed.
void pickSpan(QWidget* page, QDate first, QDate last) {
    // The dialog is looked up by its object name among the page's children, so the page has to
    // have opened it before this is called.
    auto* dialog = page->findChild<DatePickerDialog*>(QStringLiteral("CustomRangePicker"));
    // QVERIFY returns only from this helper. The test is marked as failed, but the caller carries
    // on with its next line.
    QVERIFY(dialog);
    dialog->calendar()->setSelectedDate(first);
    dialog->endCalendar()->setSelectedDate(last);
    dialog->confirm();
}
}  // namespace

// Each test opens its page in a fixture of its own, so hidden series, picked ranges and saved
// files do not pass from one test to the next.
class TestChartScreens : public QObject {
    Q_OBJECT
private slots:
    // This runs once before the other slots and points QStandardPaths at test locations, keeping
    // the user's own settings and data out of reach.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void barOpensItsDayInTheHistory();
    void keyboardMovesTheHighlight();
    void legendHidesSeries();
    void customRangeOnTheDailyChart();
    void savesPngSvgAndCsv();
    void overviewAverageCustomRangeAndMonths();
    void cumulativeKeysClickAndCsv();
    void workloadSummarySavesItsRows();
};

void TestChartScreens::barOpensItsDayInTheHistory() {
    Fixture fx;
    auto* page = fx.open<VizDailyStackedHoursPage>(VizView::dailyHours);
    QVERIFY(page);
    StackedBarChart* chart = page->chart();
    const int bar = firstBarWithTime(chart);
    QVERIFY(bar >= 0);
    // Bar 0 is six days before today, so bar i is 5 March plus i days.
    const QDate day = Today.addDays(-6 + bar);

    // A real click on the middle of the bar is sent, so finding the bar under the mouse is tested
    // along with opening it.
    QTest::mouseClick(chart, Qt::LeftButton, {}, chart->barRect(bar).center().toPoint());
    auto* history = qobject_cast<VizCalendarHistoryPage*>(fx.stack.top());
    QVERIFY(history);
    QCOMPARE(history->controller()->effectiveDate(), day);
    QVERIFY(history->controller()->visibleDates().contains(day));
    // The window holds the day's entries (the demo works office hours).
    QCOMPARE(history->dayTimeWindow(), DayTimeWindow::sixToNine);
    history->requestBack();
    // The check is repeated for a while, because going back may need the event loop to run. The
    // cast gives both sides the same type, which QCOMPARE demands.
    QTRY_COMPARE(fx.stack.top(), static_cast<Page*>(page));

    // A bar without time opens nothing.
    const int depth = fx.stack.depth();
    // openBar reports by its return value whether it opened something. For bars of height 0 it has
    // to say no and leave the stack at the same depth.
    for (int i = 0; i < chart->data().bars.size(); ++i)
        if (chart->data().bars[i].value == 0) QVERIFY(!page->openBar(i));
    QCOMPARE(fx.stack.depth(), depth);
}

void TestChartScreens::keyboardMovesTheHighlight() {
    Fixture fx;
    auto* page = fx.open<VizDailyProportionsPage>(VizView::dailyProportion);
    StackedBarChart* chart = page->chart();
    chart->setFocus();
    // Focus can arrive a moment later, and keys are to be sent only once the chart has it.
    QTRY_VERIFY(chart->hasFocus());
    // Without a highlight the accessible name is just the title; with one, the bar's announcement
    // follows after a colon.
    QCOMPARE(chart->accessibleName(), QStringLiteral("Daily Breakdown (Proportion)"));
    QVERIFY(chart->accessibleDescription().contains(QStringLiteral("Enter opens the day")));
    // Nothing is highlighted yet, so Right starts at the first bar, 5 March.
    QTest::keyClick(chart, Qt::Key_Right);
    QCOMPARE(chart->hoveredBar(), 0);
    QVERIFY(chart->accessibleName().startsWith(QStringLiteral("Daily Breakdown (Proportion): 2026-03-05: ")));
    QTest::keyClick(chart, Qt::Key_End);
    QCOMPARE(chart->hoveredBar(), 6);
    QTest::keyClick(chart, Qt::Key_Left);
    QCOMPARE(chart->hoveredBar(), 5);
    const int bar = firstBarWithTime(chart);
    chart->setHighlightedBar(bar);
    QVERIFY(!chart->tooltipRect().isEmpty());  // its tooltip shows
    QVERIFY(chart->accessibleName().contains(QStringLiteral(" vs previous day")));
    // Home sets a known start, index 0, and pressing Right as many times as the bar's index then
    // lands exactly on it. Return opens a bar with time, which is why the first such bar is used.
    QTest::keyClick(chart, Qt::Key_Home);
    for (int i = 0; i < bar; ++i) QTest::keyClick(chart, Qt::Key_Right);
    QTest::keyClick(chart, Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<VizCalendarHistoryPage*>(fx.stack.top()));
}

void TestChartScreens::legendHidesSeries() {
    Fixture fx;
    auto* page = fx.open<VizDailyStackedHoursPage>(VizView::dailyHours);
    const QList<LegendChip*> chips = page->legend()->chips();
    QCOMPARE(chips.size(), page->legend()->items().size());
    QVERIFY(chips.size() >= 2);
    const QString biggest = chips.first()->item().label;
    double before = 0;
    for (const ChartBar& b : page->chart()->data().bars) before += b.value;
    const double maxBefore = page->chart()->data().maxY;

    QTest::mouseClick(chips.first(), Qt::LeftButton);
    QVERIFY(!page->model().series.isShown(biggest));
    // The chip is fetched anew after the click, so the check does not depend on the legend keeping
    // the same chip objects.
    QVERIFY(!page->legend()->chips().first()->isChecked());
    QCOMPARE(page->legend()->items().size(), chips.size());  // its chip stays to bring it back
    double after = 0;
    for (const ChartBar& b : page->chart()->data().bars) {
        after += b.value;
        // A series has its tooltip line as its label followed by a colon, so that is what must be
        // missing from every bar.
        QVERIFY(!b.tooltip.contains(biggest + QStringLiteral(": ")));
    }
    QVERIFY(after < before);
    // The axis moves in steps and may stay where it was: 12.5 h and 20 h both give 20. It must
    // only never grow.
    QVERIFY(page->chart()->data().maxY <= maxBefore);

    // Space on the focused chip shows it again; the focus stays on it.
    LegendChip* chip = page->legend()->chips().first();
    chip->setFocus();
    QTest::keyClick(chip, Qt::Key_Space);
    QVERIFY(page->model().series.isShown(biggest));
    QVERIFY(page->legend()->chips().first()->isChecked());
    double again = 0;
    for (const ChartBar& b : page->chart()->data().bars) again += b.value;
    // Summing all bars before and after shows that hiding lost no time for good.
    QCOMPARE(again, before);
}

void TestChartScreens::customRangeOnTheDailyChart() {
    Fixture fx;
    auto* page = fx.open<VizDailyStackedHoursPage>(VizView::dailyHours);
    QComboBox* box = page->presetBox();
    QCOMPARE(box->count(), 4);
    QCOMPARE(box->itemText(0), QStringLiteral("Last 7 days"));
    QCOMPARE(box->itemText(3), QStringLiteral("Custom range\u2026"));

    box->setCurrentIndex(3);
    // setCurrentIndex does not send activated, which Qt reserves for a choice by the user, so the
    // test sends it itself to open the picker.
    emit box->activated(3);
    pickSpan(page, QDate(2026, 1, 1), QDate(2026, 2, 14));
    // 31 days of January and 14 of February make 45 bars, one for each day without gaps.
    QCOMPARE(page->chart()->data().bars.size(), 45);
    QCOMPARE(page->rangeLabel()->text(), QStringLiteral("2026-01-01 \u2192 2026-02-14"));
    QCOMPARE(box->currentIndex(), 3);
    QVERIFY(page->backWindowButton()->isHidden());

    // Too long a span is refused with its reason; the chart keeps its range.
    emit box->activated(3);
    // This span covers 776 days, well above the limit of 366.
    pickSpan(page, QDate(2024, 1, 1), QDate(2026, 2, 14));
    QCOMPARE(page->snackBar()->text(), QStringLiteral("A custom range shows at most 366 days."));
    QCOMPARE(page->chart()->data().bars.size(), 45);

    // Cancelling leaves the range too.
    emit box->activated(3);
    auto* dialog = page->findChild<DatePickerDialog*>(QStringLiteral("CustomRangePicker"));
    QVERIFY(dialog);
    dialog->reject();
    // The box has to go on naming the range that is really drawn, also after a cancelled dialog.
    QCOMPARE(box->currentIndex(), 3);
    QCOMPARE(page->chart()->data().bars.size(), 45);

    box->setCurrentIndex(0);
    emit box->activated(0);
    QCOMPARE(page->chart()->data().bars.size(), 7);
}

void TestChartScreens::savesPngSvgAndCsv() {
    Fixture fx;
    auto* page = fx.open<VizDailyStackedHoursPage>(VizView::dailyHours);
    ChartExport* exporter = page->chartExport();
    QVERIFY(exporter->pngButton()->toolTip().contains(QStringLiteral("Ctrl+S")));

    // Cancelled: nothing written, nothing said.
    QVERIFY(!exporter->savePng());
    // The stamp in the name carries the fixture's day, not the day the test runs, so the whole
    // name can be compared.
    QCOMPARE(fx.fileDialogs.suggested, QStringLiteral("daily_hours_20260311_160000.png"));
    QCOMPARE(fx.fileDialogs.filter, QStringLiteral("PNG (*.png)"));
    QVERIFY(!page->snackBar()->isShowing());

    fx.fileDialogs.answerWith(fx.out.filePath(QStringLiteral("chart.png")));
    QTest::mouseClick(exporter->pngButton(), Qt::LeftButton);
    QCOMPARE(page->snackBar()->text(), QStringLiteral("PNG saved."));
    QImage image;
    QVERIFY(image.loadFromData(fx.read(QStringLiteral("chart.png")), "PNG"));
    QVERIFY(image.width() >= page->chart()->width());
    // The picture is taller than the chart widget, so it has to hold more than the chart area
    // alone.
    QVERIFY(image.height() > page->chart()->height());

    fx.fileDialogs.answerWith(fx.out.filePath(QStringLiteral("chart.svg")));
    QVERIFY(exporter->saveSvg());
    QCOMPARE(fx.fileDialogs.suggested, QStringLiteral("daily_hours_20260311_160000.svg"));
    const QByteArray svg = fx.read(QStringLiteral("chart.svg"));
    QVERIFY(svg.contains("<svg"));
    // The title is looked for as plain characters, so it must be stored as text in the SVG and not
    // only as outlines.
    QVERIFY(svg.contains("Daily Hours (Stacked)"));
    QVERIFY(svg.contains("<path"));

    // Ctrl+E from inside the screen saves the numbers.
    fx.fileDialogs.answerWith(fx.out.filePath(QStringLiteral("chart.csv")));
    // The shortcut has to work while a widget inside the page has the focus, here the chart.
    page->chart()->setFocus();
    QTest::keyClick(page->chart(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(fx.fileDialogs.suggested, QStringLiteral("daily_hours_20260311_160000.csv"));
    QCOMPARE(page->snackBar()->text(), QStringLiteral("CSV saved."));
    const QList<QByteArray> lines = fx.read(QStringLiteral("chart.csv")).split('\n');
    QCOMPARE(lines.first(), QByteArray("date_local,label,minutes,hours,percent"));
    int segments = 0;
    for (const DayStack& d : page->chartContent().stacks)
        for (const Segment& s : d.segments) segments += s.minutes > 0;
    QCOMPARE(lines.size(), 1 + segments + 1);  // header, rows, and the empty text after the last line feed
    // If the first day has no time it has no row either, and the first row belongs to a later day.
    // The second condition allows for that.
    QVERIFY(lines[1].startsWith(dateKey(page->chartContent().stacks.first().day).toUtf8()) ||
            page->chartContent().stacks.first().totalMinutes == 0);

    // Unwritable place: the failure is named.
    fx.fileDialogs.answerWith(fx.out.filePath(QStringLiteral("missing/folder/chart.csv")));
    QVERIFY(!exporter->saveCsv());
    // Only the beginning is compared, since the reason after it can differ between systems.
    QVERIFY(page->snackBar()->text().startsWith(QStringLiteral("CSV export failed: ")));
}

void TestChartScreens::overviewAverageCustomRangeAndMonths() {
    Fixture fx;
    auto* page = fx.open<VizOverviewPeriodsPage>(VizView::overview);
    QVERIFY(page);
    QVERIFY(!page->chart()->data().referenceValue);
    page->averageSwitch()->click();
    QVERIFY(page->chart()->data().referenceValue);
    QCOMPARE(*page->chart()->data().referenceValue, page->content().averageHours);
    QVERIFY(page->chart()->data().referenceLabel.startsWith(QStringLiteral("Average ")));
    // Index 1 switches to shares. The average line goes away and its switch is disabled although
    // it was left on; index 0 goes back to hours for the rest of the test.
    emit page->metricBox()->activated(1);
    QVERIFY(!page->chart()->data().referenceValue);
    QVERIFY(!page->averageSwitch()->isEnabled());
    emit page->metricBox()->activated(0);

    QComboBox* box = page->presetBox();
    QCOMPARE(box->itemText(2), QStringLiteral("Custom range\u2026"));
    emit box->activated(2);
    pickSpan(page, QDate(2026, 1, 5), QDate(2026, 2, 10));
    // 5 January is a Monday and 10 February a Tuesday, so the weeks of 5, 12, 19 and 26 January
    // and of 2 and 9 February give 6 bars.
    QCOMPARE(page->chart()->data().bars.size(), 6);
    QCOMPARE(page->rangeLabel()->text(), QStringLiteral("2026-01-05 \u2192 2026-02-10"));
    QVERIFY(page->chart()->data().bars[1].tooltip.contains(QStringLiteral("previous week")));
    QCOMPARE(page->chartExport()->suggestedName(QStringLiteral("png")),
             QStringLiteral("overview_weekly_20260311_160000.png"));

    // A month bar opens on its first week with entries that lies mostly in
    // the month: 1 February 2026 is a Sunday, whose week is January's, so
    // from 2 February on. The history pages on from there.
    emit page->periodBox()->activated(1);
    QCOMPARE(page->chart()->data().bars.size(), 2);  // January and February
    QVERIFY(page->chart()->accessibleDescription().contains(QStringLiteral("one per month")));
    const LocalTime& zone = LocalTime::system();
    // The end is the start of 11 February, so all of the 10th, the last picked day, is still
    // inside.
    const qint64 from = zone.dayStart(QDate(2026, 2, 2)), to = zone.dayStart(QDate(2026, 2, 11));
    // The search begins one day after the span. If no entry is found the value stays there, and
    // the check below the loop fails instead of comparing with a date that was never found.
    QDate firstWithTime(2026, 2, 11);
    // An entry counts if it overlaps the span at all. One that began earlier is moved to the
    // span's start, so it counts for 2 February and not for the day it began.
    for (const auto& e : readVizRecords(fx.stores).entries)
        if (e->startTime.ms < to && e->endTime.ms > from)
            firstWithTime = std::min(firstWithTime, zone.dateOf(std::max(e->startTime.ms, from)));
    QVERIFY(firstWithTime <= QDate(2026, 2, 10));
    QVERIFY(page->openBar(1));
    auto* history = qobject_cast<VizCalendarHistoryPage*>(fx.stack.top());
    QVERIFY(history);
    QCOMPARE(history->controller()->effectiveDate(), firstWithTime);
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Wednesday goes back 1 - 3 = -2 days
    // and a Sunday goes back six.
    const QDate monday = firstWithTime.addDays(1 - firstWithTime.dayOfWeek());
    QCOMPARE(history->controller()->visibleDates().first(), monday);
    history->forwardButton7()->click();
    QCOMPARE(history->controller()->visibleDates().first(), monday.addDays(7));
}

void TestChartScreens::cumulativeKeysClickAndCsv() {
    Fixture fx;
    auto* page = fx.open<VizCumulativeHoursPage>(VizView::cumulative);
    QVERIFY(page);
    ChartCumulativeHours* c = page->chart();
    QVERIFY(c->showsChart());
    QChartView* view = c->chartView();
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    QTest::keyClick(view, Qt::Key_Right);
    QCOMPARE(c->highlightedDay(), 0);
    // Day and month are written without leading zeros and the day comes first, so this is 1 March.
    QVERIFY(c->highlightedTooltip().startsWith(QStringLiteral("1/3/2026\nTotal: ")));
    QVERIFY(view->accessibleName().startsWith(QStringLiteral("Cumulative hours chart: 1/3/2026, Total: ")));
    QTest::keyClick(view, Qt::Key_End);
    QCOMPARE(c->highlightedDay(), 10);  // 1 to 11 March

    // Enter on a day with time opens it; the demo works on weekdays.
    QTest::keyClick(view, Qt::Key_Home);
    QTest::keyClick(view, Qt::Key_Right);  // Monday 2 March
    // 1 March is a Sunday without demo time, so the test moves on one day before pressing Return.
    QTest::keyClick(view, Qt::Key_Return);
    auto* history = qobject_cast<VizCalendarHistoryPage*>(fx.stack.top());
    QVERIFY(history);
    QCOMPARE(history->controller()->effectiveDate(), QDate(2026, 3, 2));
    history->requestBack();
    QTRY_COMPARE(fx.stack.top(), static_cast<Page*>(page));

    const QList<QByteArray> csv = page->chartExport()->csvBytes().split('\n');
    QCOMPARE(csv.first(), QByteArray("date_local,series,cumulative_minutes,cumulative_hours"));
    // One header, one row for each of the 11 days of the single line, and the empty text after the
    // last line feed.
    QCOMPARE(csv.size(), 1 + 11 + 1);
    QVERIFY(csv[1].startsWith("2026-03-01,Total,"));

    c->viewBox()->setCurrentIndex(1);
    QCOMPARE(c->drawnLines().size(), 4);
    // The second view draws four lines, and each has a row for all 11 days. Line feeds are counted
    // here, one for each line of text, so no empty last part is added.
    QCOMPARE(page->chartExport()->csvBytes().count('\n'), 1 + 4 * 11);
    QVERIFY(!page->chartExport()->image(1.0).isNull());
}

void TestChartScreens::workloadSummarySavesItsRows() {
    Fixture fx;
    auto* page = fx.open<VizOverviewTotalsPage>(VizView::totals);
    QVERIFY(page);
    fx.fileDialogs.answerWith(fx.out.filePath(QStringLiteral("totals.csv")));
    QVERIFY(page->chartExport()->saveCsv());
    QCOMPARE(fx.fileDialogs.suggested, QStringLiteral("workload_summary_20260311_160000.csv"));
    const QList<QByteArray> lines = fx.read(QStringLiteral("totals.csv")).split('\n');
    QCOMPARE(lines.first(), QByteArray("start_date_local,end_date_local,label,minutes,hours,percent"));
    // The file has a row for each row on the screen, plus the header and the empty text at the
    // end.
    QCOMPARE(lines.size(), 1 + page->view().rows.size() + 1);
    // Both dates are days inside the span: 17 days of February and 11 of March, 28 in all.
    QVERIFY(lines[1].startsWith("2026-02-12,2026-03-11,"));
    fx.fileDialogs.answerWith(fx.out.filePath(QStringLiteral("totals.svg")));
    QVERIFY(page->chartExport()->saveSvg());
    QVERIFY(fx.read(QStringLiteral("totals.svg")).contains("Workload Summary"));
}

QTEST_MAIN(TestChartScreens)
#include "tst_chartscreens.moc"
