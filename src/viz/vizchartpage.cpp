/*
 * Provides the frame shared by the stacked-bar screens: a column of controls, then a chart, its
 * legend and the export. Subclasses fill the column first and then call finishLayout, which
 * connects the chart, legend and entry store to the virtual hooks. Input follows one path: a
 * control or chip changes the subclass's state, then redraw computes the picture again from that
 * state. Because construction reaches pure virtual methods through finishLayout, this has to
 * happen in the subclass's constructor and not here.
 */
#include "vizchartpage.h"

#include "chartexport.h"
#include "chartlegend.h"
#include "chartrules.h"
#include "entrystorewatch.h"
#include "stackedbarchart.h"
#include "vizcalendarhistorypage.h"
#include "vizdates.h"

#include "platform/clock.h"
#include "ui/appcontext.h"
#include "ui/datepickerdialog.h"
#include "ui/toggleswitch.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

// The context is kept by reference, so it must outlive the page. Chart, legend and export stay
// null until finishLayout.
VizChartPage::VizChartPage(AppContext& context, const QString& title, QWidget* parent)
    : Page(title, parent), m_ctx(context) {
    auto* body = new QWidget(content());
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(16, 12, 16, 12);
    m_column->setSpacing(8);
    contentLayout()->addWidget(body);
}

void VizChartPage::finishLayout() {
    // The column's parent is the body widget from the constructor, so chart and legend become
    // siblings of the control rows.
    QWidget* body = m_column->parentWidget();
    m_chart = new StackedBarChart(body);
    m_chart->setAccessibleTitle(title());
    // Stretch 1 gives the chart the spare height, while the legend keeps the height it needs.
    m_column->addWidget(m_chart, 1);
    m_legend = new ChartLegend(body);
    m_column->addWidget(m_legend);
    describeChart();
    connect(m_chart, &StackedBarChart::barActivated, this, [this](int i) { openBar(i); });
    connect(m_legend, &ChartLegend::seriesToggled, this, [this](const QString& label, bool shown) {
        // The new visibility must be stored before redraw, which reads it for the picture.
        seriesVisibility().setShown(label, shown);
        redraw();
    });
    // The members are filled by position, so their order matters: the first two both return text
    // and could be swapped without a compile error. The lambdas read the page when called, so a
    // later change of range or level reaches the export.
    m_export = new ChartExport(*this, m_ctx,
                               ChartExportSource{[this] { return exportBaseName(); },
                                                 [this] { return title() + QLatin1Char('\n') + rangeText(); },
                                                 [this] {
                                                     return QList<QWidget*>{m_chart, m_legend};
                                                 },
                                                 [this] { return chartCsv(); },
                                                 [this](bool on) { m_chart->setExporting(on); },
                                                 {}});
    declareKeys(QStringLiteral("Left / Right"),
                QStringLiteral("In the chart: the previous / next bar and its details"));
    declareKeys(QStringLiteral("Home / End"), QStringLiteral("In the chart: the first / last bar"));
    declareKeys(QStringLiteral("Enter"), QStringLiteral("In the chart: the bar's entries in Calendar History"));
    watchEntryStore(m_ctx.stores, this, [this] { redraw(); });
    // The first drawing comes last, since redraw writes to the chart and legend created above.
    redraw();
}

// One arg call fills both places of %1: with "day" the text says "one per day" and "opens the
// day". Call it again if barNoun changes.
void VizChartPage::describeChart() {
    const QString noun = barNoun();
    m_chart->setAccessibleDescription(
        tr("Stacked bars, one per %1. Left and Right move between the bars, Home and End go to the first and the "
           "last; Enter opens the %1 in Calendar History.")
            .arg(noun));
}

bool VizChartPage::openBar(int index) {
    const std::optional<CustomRange> span = barSpan(index);
    if (!span) return false;
    openCalendarHistory(*this, m_ctx, span->first, span->last);
    return true;
}

void VizChartPage::pickCustomRange(const CustomRange& current, std::optional<VizPeriod> period,
                                   std::function<void(const CustomRange&)> choose) {
    // Today is read once and captured, so the picker's limit and the later check agree even if
    // midnight passes while the dialog is open.
    const QDate today = localDateOf(m_ctx.clock.now());
    auto* dialog =
        new DatePickerDialog(tr("Custom range"), DateSpan{current.first, current.last}, QDate(2000, 1, 1), today, this);
    dialog->setObjectName(QStringLiteral("CustomRangePicker"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog opens without blocking, so the answer arrives here after pickCustomRange has
    // returned; choose is therefore moved into the lambda.
    connect(dialog, &QDialog::finished, this, [this, dialog, today, period, choose = std::move(choose)](int result) {
        if (result == QDialog::Accepted) {
            const DateSpan span = dialog->chosenSpan();
            const CustomRangeCheck check = checkCustomRange(span.start, span.end, today, period);
            // A refused span never reaches choose, so the caller's range stays as it was.
            if (check.range)
                choose(*check.range);
            else
                showSnackBar(check.message);
        }
        redraw();
    });
    dialog->open();
}

QComboBox* VizChartPage::makeLevelBox(QWidget* parent, std::function<void(VizDetailLevel)> choose) {
    m_level = new QComboBox(parent);
    m_level->setAccessibleName(QStringLiteral("Detail level"));
    m_level->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (VizDetailLevel l : {VizDetailLevel::task, VizDetailLevel::taskSubtask, VizDetailLevel::taskSubtaskActivity})
        m_level->addItem(detailLevelLabel(l), int(l));
    // The activated signal comes from a user's pick and not from setCurrentIndex, so setting the
    // box in code does not call choose.
    connect(m_level, &QComboBox::activated, this, [this, choose = std::move(choose)](int i) {
        if (i < 0) return;
        choose(VizDetailLevel(m_level->itemData(i).toInt()));
        redraw();
    });
    return m_level;
}

QWidget* VizChartPage::makeNotClassifiedSwitch(QWidget* parent, bool on, std::function<void(bool)> toggle) {
    auto* group = new QWidget(parent);
    auto* g = new QHBoxLayout(group);
    g->setContentsMargins(0, 0, 0, 0);
    m_switchLabel = new QLabel(QStringLiteral("Include Not Classified"), group);
    m_switch = new ToggleSwitch(group);
    // Set before the connection below, so the starting state triggers neither toggle nor a redraw
    // while the page is still being built.
    m_switch->setChecked(on);
    m_switch->setAccessibleName(m_switchLabel->text());
    m_switchLabel->setBuddy(m_switch);
    g->addWidget(m_switchLabel);
    g->addWidget(m_switch);
    connect(m_switch, &ToggleSwitch::toggled, this, [this, toggle = std::move(toggle)](bool checked) {
        toggle(checked);
        redraw();
    });
    return group;
}

// The accessible name doubles as the label of the key binding, so the buttons must be named first,
// as pagingButton does.
void VizChartPage::bindPagingKeys(QToolButton* back, QToolButton* forward) {
    bindButton(back, {QKeySequence(Qt::CTRL | Qt::Key_Left)}, back->accessibleName());
    bindButton(forward, {QKeySequence(Qt::CTRL | Qt::Key_Right)}, forward->accessibleName());
}

QToolButton* VizChartPage::pagingButton(const QIcon& icon, const QString& tip, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setIcon(icon);
    b->setToolTip(tip);
    // The button shows just an icon, so the tip also serves as its name for screen readers.
    b->setAccessibleName(tip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

#include "moc_vizchartpage.cpp"
