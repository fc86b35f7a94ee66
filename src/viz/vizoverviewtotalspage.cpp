/*
 * Shows ranked totals for a span of days and keeps them in step with m_state. The buttons, boxes
 * and date dialogs change the state and call redraw, which reads the stores, computes m_view and
 * builds the rows anew. The labels and the chart export take their texts and data from that same
 * m_view. The constructor creates the widgets first and redraws last, since redraw touches nearly
 * all of them.
 */
#include "vizoverviewtotalspage.h"

#include "chartexport.h"
#include "rankrowwidget.h"
#include "vizdates.h"
#include "vizstores.h"

#include "model/datetext.h"
#include "platform/clock.h"
#include "ui/appcontext.h"
#include "ui/datepickerdialog.h"
#include "ui/flowlayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using Preset = OverviewTotalsState::Preset;

namespace {
// Sets the order of the preset buttons; presetButton finds a button by its position in this list.
const QList<Preset> AllPresets{Preset::last7, Preset::last28, Preset::last12w, Preset::last24w, Preset::allTime};
}

VizOverviewTotalsPage::VizOverviewTotalsPage(AppContext& context, QWidget* parent)
    : Page(tr("Workload Summary"), parent), m_ctx(context), m_state(context.clock.now()) {
    setObjectName(QStringLiteral("VizOverviewTotalsPage"));
    auto* scroll = new QScrollArea(content());
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    contentLayout()->addWidget(scroll);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("TotalsBody"));
    scroll->setWidget(body);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(10);

    auto* spanControls = new QWidget(body);
    spanControls->setObjectName(QStringLiteral("SpanPresets"));
    auto* spanFlow = new FlowLayout(spanControls, 12);
    spanFlow->setContentsMargins(0, 0, 0, 0);
    m_start = new QPushButton(spanControls);
    m_end = new QPushButton(spanControls);
    spanFlow->addWidget(m_start);
    spanFlow->addWidget(m_end);
    connect(m_start, &QPushButton::clicked, this, &VizOverviewTotalsPage::pickStart);
    connect(m_end, &QPushButton::clicked, this, &VizOverviewTotalsPage::pickEnd);
    for (Preset preset : AllPresets) {
        auto* b = new QPushButton(OverviewTotalsState::presetLabel(preset), spanControls);
        b->setFlat(true);
        b->setObjectName(QStringLiteral("TextButton"));
        // The preset is captured by value, since the loop variable is gone by the time of a click.
        connect(b, &QPushButton::clicked, this, [this, preset] { applyPreset(preset); });
        spanFlow->addWidget(b);
        m_presets.append(b);
    }
    layout->addWidget(spanControls);

    auto* header = new QHBoxLayout;
    m_span = new QLabel(body);
    m_span->setObjectName(QStringLiteral("TotalsSpan"));
    m_total = new QLabel(body);
    m_total->setObjectName(QStringLiteral("TotalsTotal"));
    header->addWidget(m_span, 1);
    header->addWidget(m_total);
    layout->addLayout(header);
    m_average = new QLabel(body);
    m_average->setObjectName(QStringLiteral("TotalsAverage"));
    layout->addWidget(m_average);

    auto* options = new QWidget(body);
    auto* optionFlow = new FlowLayout(options, 12);
    optionFlow->setContentsMargins(0, 0, 0, 0);
    m_levelBox = new QComboBox(options);
    m_levelBox->setAccessibleName(tr("Detail level"));
    // Each entry carries its enum value as item data, so the handler does not depend on the order
    // of the entries.
    m_levelBox->addItem(tr("Task"), int(VizDetailLevel::task));
    m_levelBox->addItem(tr("Task + Sub-task"), int(VizDetailLevel::taskSubtask));
    m_levelBox->addItem(tr("Task + Sub-task + Activity"), int(VizDetailLevel::taskSubtaskActivity));
    m_topNBox = new QComboBox(options);
    m_topNBox->setAccessibleName(tr("Rows before Other"));
    for (int n : OverviewTotalsState::topNChoices()) m_topNBox->addItem(tr("Top: %1").arg(n), n);
    // Selected before the signal is connected. currentIndexChanged also fires when code sets the
    // index, and a redraw here would use labels and a row layout that do not exist yet.
    m_topNBox->setCurrentIndex(int(OverviewTotalsState::topNChoices().indexOf(m_state.topN)));
    m_notClassified = new QCheckBox(tr("Include Not Classified"), options);
    m_notClassified->setChecked(m_state.includeNotClassified);
    optionFlow->addWidget(m_levelBox);
    optionFlow->addWidget(m_topNBox);
    optionFlow->addWidget(m_notClassified);
    layout->addWidget(options);
    connect(m_levelBox, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The index is -1 when nothing is selected, and there is no item data to read then.
        if (i < 0) return;
        m_state.level = VizDetailLevel(m_levelBox->itemData(i).toInt());
        redraw();
    });
    connect(m_topNBox, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0) return;
        m_state.topN = m_topNBox->itemData(i).toInt();
        redraw();
    });
    connect(m_notClassified, &QCheckBox::toggled, this, [this](bool on) {
        m_state.includeNotClassified = on;
        redraw();
    });

    auto* divider = new QFrame(body);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setObjectName(QStringLiteral("TotalsDivider"));
    layout->addWidget(divider);

    // This label and m_rowsHost take turns: redraw shows exactly one of them.
    m_empty = new QLabel(tr("No data in this date range."), body);
    m_empty->setObjectName(QStringLiteral("TotalsEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setMinimumHeight(120);
    layout->addWidget(m_empty);
    m_rowsHost = new QWidget(body);
    m_rows = new QVBoxLayout(m_rowsHost);
    m_rows->setContentsMargins(0, 4, 0, 0);
    m_rows->setSpacing(14);
    layout->addWidget(m_rowsHost);
    layout->addStretch(1);

    // The functions read m_view when they are called, so an export matches the last redraw. Both
    // the empty label and the rows are handed over, as either may be the one on show.
    m_export = new ChartExport(*this, m_ctx,
                               ChartExportSource{[] { return QStringLiteral("workload_summary"); },
                                                 [this] {
                                                     return title() + QLatin1Char('\n') + m_view.spanText +
                                                            QStringLiteral("   ") + m_view.totalText +
                                                            QStringLiteral("   ") + m_view.averageText;
                                                 },
                                                 [this] {
                                                     return QList<QWidget*>{m_empty, m_rowsHost};
                                                 },
                                                 [this] { return totalsChartCsv(m_view.result); },
                                                 {},
                                                 {}});
    redraw();
}

// A preset that is not in the list has index -1, for which QList::value returns a null pointer.
QPushButton* VizOverviewTotalsPage::presetButton(Preset preset) const {
    return m_presets.value(AllPresets.indexOf(preset));
}

void VizOverviewTotalsPage::redraw() {
    const bool read = runShowingError([this] {
        // The scan reads the store in place and is used up by compute before the lambda ends.
        const VizScan records = readVizScan(m_ctx.stores);
        m_view = m_state.compute(records.entries, Lookups::fromTasks(records.tasks));
    });
    // Nothing to rank without the records: an empty span, and the snack bar says why.
    if (!read) m_view = m_state.compute({}, Lookups());
    m_start->setText(tr("Start: ") + dateKey(m_state.startDate));
    m_end->setText(tr("End: ") + dateKey(m_state.endDate));
    m_span->setText(m_view.spanText);
    m_total->setText(m_view.totalText);
    m_average->setText(m_view.averageText);

    // takeAt hands over the layout item but not its widget, which still belongs to m_rowsHost.
    // Both are deleted, or the old rows would stay visible under the new ones. The loop ends when
    // takeAt returns null.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const bool empty = m_view.result.isEmpty();
    m_empty->setVisible(empty);
    m_rowsHost->setVisible(!empty);
    // A row gets its scale only when it is built, which is why a new scale calls for a full
    // redraw.
    if (!empty)
        for (const RankRow& row : m_view.rows) m_rows->addWidget(new RankRowWidget(row, m_scale, m_rowsHost));
    applyTextScale();
}

void VizOverviewTotalsPage::applyPreset(Preset preset) {
    EntryScan entries;
    // Only the all-time preset scans the entries. The others, and an all-time scan that fails,
    // pass on an empty scan.
    if (preset == Preset::allTime) runShowingError([&] { entries = EntryScan(entryStore(m_ctx.stores)); });
    m_state.applyPreset(preset, entries, m_ctx.clock.now());
    redraw();
}

void VizOverviewTotalsPage::pickStart() {
    // The current end date is the latest choice here and the current start date the earliest in
    // pickEnd, so picking cannot put the start after the end.
    auto* d = new DatePickerDialog(tr("Start date"), m_state.startDate, OverviewTotalsState::firstStartDate(),
                                   m_state.endDate, this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, so the date is taken when the dialog is accepted. Deletion on close
    // is deferred to the event loop, which keeps d valid inside this handler.
    connect(d, &QDialog::accepted, this, [this, d] {
        m_state.chooseStart(d->chosenDate());
        redraw();
    });
    d->open();
}

void VizOverviewTotalsPage::pickEnd() {
    // The latest day offered is worked out from the clock at the moment of opening.
    auto* d = new DatePickerDialog(tr("End date"), m_state.endDate, m_state.startDate,
                                   m_state.lastEndDate(m_ctx.clock.now()), this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    connect(d, &QDialog::accepted, this, [this, d] {
        m_state.chooseEnd(d->chosenDate(), m_ctx.clock.now());
        redraw();
    });
    d->open();
}

// Sizes are points times m_scale: 10 at a scale of 1.1 gives 11 points. The ranked rows are left
// out because they receive the scale in their constructor.
void VizOverviewTotalsPage::applyTextScale() {
    QFont base = QWidget::font();
    auto scaled = [&](double points, bool bold = false) {
        QFont f = base;
        f.setPointSizeF(points * m_scale);
        if (bold) f.setWeight(QFont::DemiBold);
        return f;
    };
    for (QPushButton* b : m_presets) b->setFont(scaled(10));
    m_start->setFont(scaled(10));
    m_end->setFont(scaled(10));
    m_span->setFont(scaled(9, true));
    m_total->setFont(scaled(9, true));
    m_average->setFont(scaled(9));
    m_levelBox->setFont(scaled(10));
    m_topNBox->setFont(scaled(10));
    m_notClassified->setFont(scaled(10));
    m_empty->setFont(scaled(11));
}

void VizOverviewTotalsPage::resizeEvent(QResizeEvent* event) {
    Page::resizeEvent(event);
    // Measured on the window rather than the page, and stored before redraw so that the new rows
    // are built with it.
    const double scale = totalsTextScale(window()->width());
    if (scale != m_scale) {
        m_scale = scale;
        redraw();
    }
}

#include "moc_vizoverviewtotalspage.cpp"
