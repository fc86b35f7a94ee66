/*
 * Shows recorded time per day and lets the user choose range, window, detail level and the Not
 * Classified share. Controls write to m_model and then call redraw, which reads the stores,
 * computes m_content and copies it to the widgets. Paging, bar spans, range text and CSV use
 * m_content, so they match the last successful drawing. Controls and labels must exist before
 * finishLayout, because it draws for the first time.
 */
#include "vizdailychartpage.h"

#include "chartlegend.h"
#include "chartrules.h"
#include "stackedbarchart.h"
#include "vizdates.h"
#include "vizstores.h"

#include "platform/clock.h"
#include "ui/appcontext.h"
#include "ui/icons.h"
#include "ui/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// QLabel takes a pixmap and not an icon, so the icon is rendered here at 24 by 24.
QLabel* iconLabel(const QIcon& icon, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setPixmap(icon.pixmap(QSize(24, 24)));
    return l;
}
}  // namespace

// The model is initialised before the body runs, as buildControls already reads its kind, window
// and Not Classified setting. Both rows that can hold the switch are stored here for placeSwitch.
VizDailyChartPage::VizDailyChartPage(AppContext& context, DailyChartKind kind, const QString& title, QWidget* parent)
    : VizChartPage(context, title, parent), m_model(kind, localDateOf(context.clock.now())) {
    QVBoxLayout* column = this->column();
    QWidget* body = column->parentWidget();
    column->addWidget(buildControls());
    m_rangeText = new QLabel(body);
    m_rangeText->setObjectName(QStringLiteral("VizRangeText"));
    QFont rf = m_rangeText->font();
    rf.setWeight(QFont::DemiBold);
    m_rangeText->setFont(rf);
    m_rangeRow = new QHBoxLayout;
    m_rangeRow->setContentsMargins(0, 0, 0, 0);
    m_rangeRow->addWidget(m_rangeText);
    m_rangeRow->addStretch(1);
    column->addLayout(m_rangeRow);
    m_pagedNote = new QLabel(body);
    QPalette muted = m_pagedNote->palette();
    muted.setColor(QPalette::WindowText, theme::muted);
    m_pagedNote->setPalette(muted);
    column->addWidget(m_pagedNote);
    // Must stay last: it calls redraw, which writes to the range text and paged note made above.
    finishLayout();
}

QWidget* VizDailyChartPage::buildControls() {
    const bool stacked = m_model.kind() == DailyChartKind::stackedHours;
    // Has no parent yet; adding it to the column in the constructor gives it one.
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    const QColor iconColor = theme::muted;

    if (stacked) h->addWidget(iconLabel(icons::dateRange(iconColor), row));
    m_preset = new QComboBox(row);
    m_preset->setAccessibleName(QStringLiteral("Range"));
    // The items must follow the order of the enum values, because redraw uses the preset's value
    // as the item index.
    for (ChartRangePreset p :
         {ChartRangePreset::last7, ChartRangePreset::last30, ChartRangePreset::allTime, ChartRangePreset::custom})
        m_preset->addItem(presetLabel(p), int(p));
    h->addWidget(m_preset);

    m_back = pagingButton(icons::chevronLeft(theme::onSurface), QStringLiteral("Back window"), row);
    m_forward = pagingButton(icons::chevronRight(theme::onSurface), QStringLiteral("Forward window"), row);
    for (QToolButton* b : {m_back, m_forward}) b->setIconSize(QSize(26, 26));
    bindPagingKeys(m_back, m_forward);
    m_window = new QComboBox(row);
    m_window->setAccessibleName(QStringLiteral("Days per page"));
    for (AllTimeWindow w : {AllTimeWindow::days7, AllTimeWindow::days14, AllTimeWindow::days30, AllTimeWindow::days90})
        m_window->addItem(windowLabel(w), int(w));
    // The window's value is used as an index here, so these items too must stay in enum order.
    m_window->setCurrentIndex(int(m_model.range().allTimeWindow()));
    h->addWidget(m_back);
    h->addWidget(m_forward);
    h->addWidget(m_window);

    if (stacked) h->addWidget(iconLabel(icons::layers(iconColor), row));
    h->addWidget(makeLevelBox(row, [this](VizDetailLevel level) { m_model.level = level; }));
    h->addStretch(1);

    m_switchGroup = makeNotClassifiedSwitch(row, m_model.includeNotClassified,
                                            [this](bool on) { m_model.includeNotClassified = on; });
    h->addWidget(m_switchGroup);
    m_controlsRow = h;
    for (QComboBox* box : {m_preset, m_window}) box->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    connect(m_preset, &QComboBox::activated, this, [this](int i) {
        const auto preset = ChartRangePreset(m_preset->itemData(i).toInt());
        if (preset == ChartRangePreset::custom) {
            // The picker starts on the days shown now.
            const CustomRange shown{m_content.range.first, m_content.range.last};
            // The model keeps its old preset until a span is accepted, though the box already
            // shows the custom entry.
            pickCustomRange(shown, std::nullopt, [this](const CustomRange& r) { m_model.range().chooseCustom(r); });
            // Returns without drawing, since the dialog is still open; pickCustomRange redraws
            // when it finishes.
            return;
        }
        m_model.range().choosePreset(preset, today());
        redraw();
    });
    connect(m_window, &QComboBox::activated, this, [this](int i) {
        m_model.range().chooseWindow(AllTimeWindow(m_window->itemData(i).toInt()));
        redraw();
    });
    connect(m_back, &QToolButton::clicked, this, [this] {
        // The earliest day comes from the last drawing, while paging forward reads today from the
        // clock again.
        m_model.range().pageBack(m_content.range.earliest);
        redraw();
    });
    connect(m_forward, &QToolButton::clicked, this, [this] {
        m_model.range().pageForward(today());
        redraw();
    });
    return row;
}

void VizDailyChartPage::resizeEvent(QResizeEvent* event) {
    Page::resizeEvent(event);
    placeSwitch();
}

// On a narrow window the switch moves from the end of the controls row to
// the end of the range row, so that no control is cut.
void VizDailyChartPage::placeSwitch() {
    // At a width of 899 the switch belongs in the range row, at 900 in the controls row.
    QHBoxLayout* want = width() < 900 ? m_rangeRow : m_controlsRow;
    // indexOf gives -1 for a widget the row does not hold, so a resize that does not cross the
    // limit changes nothing.
    if (want->indexOf(m_switchGroup) >= 0) return;
    (want == m_rangeRow ? m_controlsRow : m_rangeRow)->removeWidget(m_switchGroup);
    // Taking the switch out of a layout neither hides nor deletes it; adding it here also gives it
    // the parent widget of the new row.
    want->addWidget(m_switchGroup);
}

QDate VizDailyChartPage::today() const { return localDateOf(m_ctx.clock.now()); }

// Reading and computing run inside runShowingError. If they fail, the method stops before touching
// a widget, so the previous picture stays and still matches m_content.
void VizDailyChartPage::redraw() {
    const bool read = runShowingError([this] {
        const VizScan records = readVizScan(m_ctx.stores);
        m_content = m_model.compute(records.entries, records.tasks, today());
    });
    if (!read) return;
    // The paging buttons, the window box and the note appear together, and just for a paged range.
    const bool paged = m_content.range.paged;
    m_back->setVisible(paged);
    m_forward->setVisible(paged);
    m_window->setVisible(paged);
    m_back->setEnabled(m_content.range.canPageBack);
    m_forward->setEnabled(m_content.range.canPageForward);
    // Puts the box back on the model's preset, for instance after a cancelled picker. Setting the
    // index in code does not emit activated, so this cannot start another redraw.
    m_preset->setCurrentIndex(int(m_model.range().preset()));
    m_rangeText->setText(m_content.rangeText);
    m_pagedNote->setText(m_content.pagedNote);
    m_pagedNote->setVisible(paged);
    chart()->setData(m_content.chart);
    // The legend also gets the hidden series, so its chips agree with the visibility that
    // seriesToggled stored.
    legend()->setItems(m_content.legend, m_model.series.hidden());
}

// With 7 stacks, index 7 or -1 gives no span, nor does a day with 0 minutes. A day with 45 minutes
// gives a span whose first and last are that day.
std::optional<CustomRange> VizDailyChartPage::barSpan(int index) const {
    if (index < 0 || index >= m_content.stacks.size() || !(m_content.stacks[index].totalMinutes > 0))
        return std::nullopt;
    const QDate day = localDateOf(m_content.stacks[index].day);
    return CustomRange{day, day};
}

QString VizDailyChartPage::exportBaseName() const {
    return m_model.kind() == DailyChartKind::stackedHours ? QStringLiteral("daily_hours")
                                                          : QStringLiteral("daily_proportions");
}

// The base constructor has already built and drawn the page when this body runs.
VizDailyStackedHoursPage::VizDailyStackedHoursPage(AppContext& context, QWidget* parent)
    : VizDailyChartPage(context, DailyChartKind::stackedHours, QStringLiteral("Daily Hours (Stacked)"), parent) {
    setObjectName(QStringLiteral("VizDailyStackedHoursPage"));
}

// This kind leaves out the two small icons in the controls row and exports as daily_proportions.
VizDailyProportionsPage::VizDailyProportionsPage(AppContext& context, QWidget* parent)
    : VizDailyChartPage(context, DailyChartKind::proportions, QStringLiteral("Daily Breakdown (Proportion)"), parent) {
    setObjectName(QStringLiteral("VizDailyProportionsPage"));
}

#include "moc_vizdailychartpage.cpp"
