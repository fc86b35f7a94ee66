/*
 * Turns the page's choices into a drawn chart. Choices made in the two control rows are written
 * into m_state, and redraw then reads the stores, computes m_content from that state and hands the
 * result to the chart, the legend and the controls. Paging and the custom range picker start from
 * m_content, so they build on what was last drawn. A new window width comes in through
 * resizeEvent, which redraws when the scale changes and otherwise only rearranges the rows.
 */
#include "vizoverviewperiodspage.h"

#include "chartlegend.h"
#include "chartrules.h"
#include "stackedbarchart.h"
#include "vizdates.h"
#include "vizstores.h"

#include "platform/clock.h"
#include "ui/appcontext.h"
#include "ui/icons.h"
#include "ui/theme.h"
#include "ui/toggleswitch.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QComboBox* comboBox(const QString& name, const QStringList& items, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setAccessibleName(name);
    box->addItems(items);
    // The width follows the entries and the font, so the size hint that placeControls measures
    // changes with the text scale.
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}
}  // namespace

VizOverviewPeriodsPage::VizOverviewPeriodsPage(AppContext& context, QWidget* parent)
    : VizChartPage(context, QStringLiteral("Weekly / Monthly Overview"), parent), m_state(context.clock.now()) {
    setObjectName(QStringLiteral("VizOverviewPeriodsPage"));
    QVBoxLayout* column = this->column();
    column->addWidget(buildFirstRow());
    column->addWidget(buildSecondRow());
    // Starts with only a stretch. On a narrow page placeControls adds the range text behind it,
    // and the stretch pushes that text to the right edge.
    m_rangeRow = new QHBoxLayout;
    m_rangeRow->setContentsMargins(0, 0, 0, 0);
    m_rangeRow->addStretch(1);
    column->addLayout(m_rangeRow);
    finishLayout();
}

QWidget* VizOverviewPeriodsPage::buildFirstRow() {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    // The label stays blank here. It carries its QIcon as a property, from which applyScale draws
    // a pixmap in the size that fits the current scale.
    auto icon = [this, row, h](const QIcon& i) {
        auto* l = new QLabel(row);
        l->setProperty("vizIcon", QVariant::fromValue(i));
        m_icons.append(l);
        h->addWidget(l);
    };
    icon(icons::timeline(theme::muted));
    m_period = comboBox(QStringLiteral("Period"), {QStringLiteral("Week"), QStringLiteral("Month")}, row);
    h->addWidget(m_period);
    m_metric = comboBox(QStringLiteral("Metric"), {QStringLiteral("Hours"), QStringLiteral("Proportion (100%)")}, row);
    h->addWidget(m_metric);
    h->addWidget(buildAverageSwitch());
    icon(icons::layers(theme::muted));
    h->addWidget(makeLevelBox(row, [this](VizDetailLevel level) { m_state.level = level; }));
    h->addStretch(1);
    // Comes after the stretch and so sits at the right end. The pointer is kept because
    // placeControls moves the whole group between the rows.
    m_switchGroup = makeNotClassifiedSwitch(row, m_state.includeNotClassified,
                                            [this](bool on) { m_state.includeNotClassified = on; });
    m_texts.append(notClassifiedLabel());
    h->addWidget(m_switchGroup);
    m_firstRow = h;

    // QComboBox emits activated only when the user picks an entry, not on setCurrentIndex. That
    // lets redraw set the boxes from m_state without calling itself again.
    connect(m_period, &QComboBox::activated, this, [this](int i) {
        m_state.choosePeriod(i == 1 ? VizPeriod::month : VizPeriod::week, m_ctx.clock.now());
        redraw();
    });
    connect(m_metric, &QComboBox::activated, this, [this](int i) {
        m_state.metric = i == 1 ? OverviewMetric::proportion : OverviewMetric::hours;
        redraw();
    });
    return row;
}

QWidget* VizOverviewPeriodsPage::buildSecondRow() {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    m_preset = comboBox(
        QStringLiteral("Range"),
        {QStringLiteral("Last 12 periods"), QStringLiteral("All time (paged)"), QStringLiteral("Custom range\u2026")},
        row);
    h->addWidget(m_preset);
    m_back = pagingButton(icons::chevronLeft(theme::onSurface), QStringLiteral("Back window"), row);
    m_forward = pagingButton(icons::chevronRight(theme::onSurface), QStringLiteral("Forward window"), row);
    // Both buttons must exist before their keys can be bound.
    bindPagingKeys(m_back, m_forward);
    m_windowLabel = new QLabel(QStringLiteral("Window:"), row);
    m_texts.append(m_windowLabel);
    m_window = comboBox(QStringLiteral("Periods per page"),
                        {QStringLiteral("12"), QStringLiteral("24"), QStringLiteral("52")}, row);
    m_windowLabel->setBuddy(m_window);
    h->addWidget(m_back);
    h->addWidget(m_forward);
    h->addWidget(m_windowLabel);
    h->addWidget(m_window);
    h->addStretch(1);
    m_rangeText = new QLabel(row);
    m_rangeText->setObjectName(QStringLiteral("VizRangeText"));
    h->addWidget(m_rangeText);
    m_secondRow = h;

    connect(m_preset, &QComboBox::activated, this, [this](int i) {
        // The window's end is exclusive while the picker shows the last day itself, hence the step
        // back by one day: a window from 3 March up to 31 March opens the picker on 3 to 30 March.
        // The state changes only in the callback that receives the picked range, so this branch
        // leaves without a redraw of its own.
        if (i == 2) {
            // The picker starts on the days the bars cover now.
            const CustomRange shown = m_state.custom && m_state.preset == OverviewRangePreset::custom
                                          ? *m_state.custom
                                          : CustomRange{localDateOf(m_content.window.start),
                                                        localDateOf(m_content.window.endExclusive).addDays(-1)};
            pickCustomRange(shown, m_state.period, [this](const CustomRange& r) { m_state.chooseCustom(r); });
            return;
        }
        // Entry 1 is the paged history and entry 0 the last 12 periods. redraw turns the enum
        // value back into an entry index, so the entries must keep the order of
        // OverviewRangePreset.
        m_state.choosePreset(i == 1 ? OverviewRangePreset::allTimePaged : OverviewRangePreset::last12,
                             m_ctx.clock.now());
        redraw();
    });
    connect(m_window, &QComboBox::activated, this, [this](int i) {
        m_state.periodWindow = i == 2 ? PeriodWindow::p52 : i == 1 ? PeriodWindow::p24 : PeriodWindow::p12;
        redraw();
    });
    // Paging needs the earliest start found by the last redraw, which also decides through
    // canGoBack and canGoForward whether these buttons are enabled.
    connect(m_back, &QToolButton::clicked, this, [this] {
        m_state.goBack(m_ctx.clock.now(), m_content.window.earliestStart);
        redraw();
    });
    connect(m_forward, &QToolButton::clicked, this, [this] {
        m_state.goForward(m_ctx.clock.now(), m_content.window.earliestStart);
        redraw();
    });
    return row;
}

QWidget* VizOverviewPeriodsPage::buildAverageSwitch() {
    // Made without a parent; adding it to the first row's layout gives it one.
    auto* group = new QWidget;
    auto* g = new QHBoxLayout(group);
    g->setContentsMargins(0, 0, 0, 0);
    m_averageLabel = new QLabel(QStringLiteral("Average line"), group);
    m_texts.append(m_averageLabel);
    m_averageSwitch = new ToggleSwitch(group);
    // Set before toggled is connected, since a redraw at this point would reach controls of the
    // second row that are still null.
    m_averageSwitch->setChecked(m_state.showAverage);
    m_averageSwitch->setAccessibleName(m_averageLabel->text());
    m_averageLabel->setBuddy(m_averageSwitch);
    g->addWidget(m_averageLabel);
    g->addWidget(m_averageSwitch);
    connect(m_averageSwitch, &ToggleSwitch::toggled, this, [this](bool on) {
        m_state.showAverage = on;
        redraw();
    });
    return group;
}

// Gives the first and last day a bar stands for, both inclusive. An index outside the stacks or a
// bar without minutes gives nothing.
std::optional<CustomRange> VizOverviewPeriodsPage::barSpan(int index) const {
    if (index < 0 || index >= m_content.stacks.size() || !(m_content.stacks[index].totalMinutes > 0))
        return std::nullopt;
    // The period's days inside the range (a custom range may cut the first
    // and last period).
    const PeriodStack& s = m_content.stacks[index];
    // With a custom range of 10 March to 5 April, the March bar gives 10 to 31 March and the April
    // bar 1 to 5 April.
    const QDate first = std::max(localDateOf(s.periodStart), localDateOf(m_content.window.start));
    const QDate last = std::min(localDateOf(addPeriod(s.periodStart, s.period)).addDays(-1),
                                localDateOf(m_content.window.endExclusive).addDays(-1));
    return CustomRange{first, last};
}

QString VizOverviewPeriodsPage::exportBaseName() const {
    return m_state.period == VizPeriod::month ? QStringLiteral("overview_monthly") : QStringLiteral("overview_weekly");
}

// Brings the whole page in line with m_state. The order matters at the end: texts, visibility and
// chart data are set first, then applyScale sets the fonts and measures the rows.
void VizOverviewPeriodsPage::redraw() {
    const bool read = runShowingError([this] {
        // The scan reads the store in place, so it is made and used within this call; it ends with
        // the lambda.
        const VizScan records = readVizScan(m_ctx.stores);
        m_content = computeOverview(m_state, records.entries, records.tasks, m_ctx.clock.now(), m_scale, m_series);
    });
    // After an error m_content has not been assigned, so the page keeps showing the last content
    // that was computed.
    if (!read) return;
    // Paging applies to the all-time preset alone; hidden widgets take no room in the row.
    const bool paged = m_state.preset == OverviewRangePreset::allTimePaged;
    for (QWidget* w : {static_cast<QWidget*>(m_back), static_cast<QWidget*>(m_forward),
                       static_cast<QWidget*>(m_windowLabel), static_cast<QWidget*>(m_window)})
        w->setVisible(paged);
    m_back->setEnabled(m_content.window.canGoBack);
    m_forward->setEnabled(m_content.window.canGoForward);
    m_period->setCurrentIndex(m_state.period == VizPeriod::month ? 1 : 0);
    m_metric->setCurrentIndex(m_state.metric == OverviewMetric::proportion ? 1 : 0);
    // The enum value doubles as the entry index here, as it does for the preset and window boxes
    // below, so entries and enum values must stay in the same order.
    levelBox()->setCurrentIndex(int(m_state.level));
    m_preset->setCurrentIndex(int(m_state.preset));
    const bool hours = m_state.metric == OverviewMetric::hours;
    // Only disabled, not switched off: showAverage keeps its value and applies again once Hours is
    // chosen.
    m_averageSwitch->setEnabled(hours);
    m_averageLabel->setEnabled(hours);
    m_averageSwitch->setToolTip(hours ? QString() : QStringLiteral("The average line shows with the Hours metric"));
    describeChart();
    m_window->setCurrentIndex(int(m_state.periodWindow));
    m_rangeText->setText(m_content.rangeText);
    chart()->setData(m_content.chart);
    legend()->setItems(m_content.legend, m_series.hidden());
    applyScale();
}

// Text and icon sizes follow the window width; sizes are in pixels like the
// chart's own text, so labels keep their proportion to the reserved room.
QFont VizOverviewPeriodsPage::sized(double pixels, QFont::Weight weight) const {
    QFont f = QWidget::font();
    // Pixel sizes are whole numbers: 14 at a scale of 1.25 is 17.5 and becomes 18.
    f.setPixelSize(qRound(pixels));
    f.setWeight(weight);
    return f;
}

void VizOverviewPeriodsPage::applyScale() {
    const double s = m_scale;
    for (QLabel* l : m_texts) l->setFont(sized(14 * s));
    // The closed drop-downs read as row text; their opened entries are larger.
    for (QComboBox* b : {m_period, m_metric, levelBox(), m_preset, m_window}) {
        b->setFont(sized(14 * s));
        b->view()->setFont(sized(16 * s));
    }
    m_rangeText->setFont(sized(14 * s, QFont::ExtraBold));
    const int iconSize = qRound(26 * s);
    // Drawn afresh from the stored icon at each scale, so an earlier pixmap is never stretched.
    for (QLabel* l : m_icons) l->setPixmap(l->property("vizIcon").value<QIcon>().pixmap(QSize(iconSize, iconSize)));
    const int chevron = qRound(30 * s);
    m_back->setIconSize(QSize(chevron, chevron));
    m_forward->setIconSize(QSize(chevron, chevron));
    // Must follow the font changes above, because the size hints it compares depend on them.
    placeControls();
    chart()->setAxisFont(sized(12 * s, QFont::Bold));
    chart()->setTooltipFont(sized(13 * s, QFont::DemiBold));
    legend()->setLabelFont(sized(13 * s, QFont::Bold));
}

// When the first row cannot hold every control, the switch moves to the end
// of the second row and the range text to a line of its own, so nothing is cut.
void VizOverviewPeriodsPage::placeControls() {
    // The layout itself records the present arrangement; no separate flag has to be kept in step.
    const bool switchInFirst = m_firstRow->indexOf(m_switchGroup) >= 0;
    // The width the first row needs with the switch in it, wherever the switch is now. If the full
    // row needs 700 and the switch 150 with a gap of 8, the row alone asks for 542, and adding 8
    // and 150 gives 700 again. Both arrangements thus reach the same decision, and the switch
    // cannot jump back and forth at one width.
    int need = m_firstRow->sizeHint().width();
    if (!switchInFirst) need += m_firstRow->spacing() + m_switchGroup->sizeHint().width();
    const int available = width() - 32;  // the column's side margins
    const bool narrow = need > available;
    // A narrow page with the switch already moved out, or a wide one with it in the first row,
    // needs no change. Past this line the switch is in the wrong row.
    if (narrow != switchInFirst) return;
    if (narrow) {
        m_firstRow->removeWidget(m_switchGroup);
        m_secondRow->removeWidget(m_rangeText);
        // Lands behind the second row's stretch, in the place the range text has just left.
        m_secondRow->addWidget(m_switchGroup);
        m_rangeRow->addWidget(m_rangeText);
    } else {
        m_secondRow->removeWidget(m_switchGroup);
        m_rangeRow->removeWidget(m_rangeText);
        m_secondRow->addWidget(m_rangeText);
        m_firstRow->addWidget(m_switchGroup);
    }
    // Moving to another row's widget re-polishes them, which drops their size.
    notClassifiedLabel()->setFont(sized(14 * m_scale));
    m_rangeText->setFont(sized(14 * m_scale, QFont::ExtraBold));
}

void VizOverviewPeriodsPage::resizeEvent(QResizeEvent* event) {
    Page::resizeEvent(event);
    // The scale follows the whole window, while placeControls compares against the page's own
    // width.
    const double scale = overviewUiScale(window()->width());
    if (scale != m_scale) {
        // Stored before redraw, which passes it to computeOverview and applyScale. A full redraw
        // is needed because the computed content depends on the scale too.
        m_scale = scale;
        redraw();
    } else {
        placeControls();
    }
}

#include "moc_vizoverviewperiodspage.cpp"
