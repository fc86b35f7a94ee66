/*
 * Shows running totals of logged hours as lines over days, with controls that pick what is drawn.
 * A choice goes into the model first, then the stores are read again and redraw copies the model's
 * state into the widgets; nothing flows from the widgets back except through the choose methods
 * and setToggle. The drawn series are also the lookup table for pointer and keyboard: day indexes
 * count the points of the first series, so they hold only until the next redraw of the chart. Both
 * inputs meet in textAtX for the tooltip and in activateDay for opening a day.
 */
#include "chartcumulativehours.h"

#include "chartnavigation.h"
#include "vizdates.h"
#include "vizstores.h"

#include "platform/clock.h"
#include "ui/chip.h"
#include "ui/datepickerdialog.h"
#include "ui/flowlayout.h"
#include "ui/icons.h"
#include "ui/theme.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QEasingCurve>
#include <QGraphicsLineItem>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>

namespace {
// Page numbers in the stacked widget; the constructor inserts the pages at these indexes.
constexpr int AreaProgress = 0, AreaMessage = 1, AreaChart = 2;

// A whole-number label step that keeps the left axis readable: every hour
// when it fits, else 2, 5 or 10 times a power of ten.
double wholeStep(double top) {
    // Aims at no more than about eight steps up the axis. A top of 21 gives 2.625, which rounds up
    // to a step of 5; a top of 42 gives 5.25 and a step of 10.
    const double raw = top / 8.0;
    // Besides keeping steps whole, this keeps zero and negative values away from the logarithm
    // below.
    if (raw <= 1) return 1;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 5.0, 10.0})
        if (raw <= f * p) return f * p;
    // Reached only when floating-point rounding leaves p slightly too small for the loop to match.
    return 10 * p;
}
}  // namespace

// Builds the widgets, connects them and loads at the end, so every member that redraw touches must
// exist before that last call.
ChartCumulativeHours::ChartCumulativeHours(StoreManager& stores, Clock& clock, QWidget* parent)
    : QWidget(parent), m_stores(stores), m_clock(clock), m_model(clock.now()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(10);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("CumulativeTitle"));
    m_title->setWordWrap(true);
    QFont tf = m_title->font();
    tf.setPointSizeF(tf.pointSizeF() * 1.25);
    tf.setWeight(QFont::DemiBold);
    m_title->setFont(tf);
    layout->addWidget(m_title);

    auto* row = new QHBoxLayout;
    auto* viewLabel = new QLabel(tr("View"), this);
    m_viewBox = new QComboBox(this);
    m_viewBox->setAccessibleName(tr("View"));
    // An entry's position is the view number that the model and the redraw methods test, so the
    // order here must stay in step with them.
    m_viewBox->addItems({tr("Overall (single line)"), tr("Tasks (toggle lines)"),
                         tr("Sub-tasks within a task (toggle lines)"),
                         tr("Activities within task + sub-task (toggle lines)")});
    m_viewBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewLabel->setBuddy(m_viewBox);
    m_rangeButton = new QPushButton(icons::dateRange(theme::primaryDark), QString(), this);
    m_rangeButton->setAccessibleName(tr("Date range"));
    row->addWidget(viewLabel);
    row->addWidget(m_viewBox, 1);
    row->addWidget(m_rangeButton);
    layout->addLayout(row);

    // The row and the box are handed back through references to the member pointers. fillCombos
    // later hides the whole row, label included.
    auto comboRow = [this, layout](const QString& text, QWidget*& rowWidget, QComboBox*& box) {
        rowWidget = new QWidget(this);
        auto* h = new QHBoxLayout(rowWidget);
        h->setContentsMargins(0, 0, 0, 0);
        auto* label = new QLabel(text, rowWidget);
        box = new QComboBox(rowWidget);
        box->setAccessibleName(text);
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        label->setBuddy(box);
        h->addWidget(label);
        h->addWidget(box, 1);
        layout->addWidget(rowWidget);
    };
    comboRow(tr("Task"), m_taskRow, m_taskBox);
    comboRow(tr("Sub-task"), m_subTaskRow, m_subTaskBox);

    m_chipArea = new QWidget(this);
    auto* chipLayout = new QVBoxLayout(m_chipArea);
    chipLayout->setContentsMargins(0, 0, 0, 0);
    chipLayout->setSpacing(6);
    m_chipHeading = new QLabel(tr("Toggle series:"), m_chipArea);
    m_noChips = new QLabel(tr("No data available for this selection."), m_chipArea);
    m_chipBox = new QWidget(m_chipArea);
    m_chipFlow = new FlowLayout(m_chipBox, 8);
    m_chipFlow->setContentsMargins(0, 0, 0, 0);
    chipLayout->addWidget(m_chipHeading);
    chipLayout->addWidget(m_noChips);
    chipLayout->addWidget(m_chipBox);
    layout->addWidget(m_chipArea);

    m_area = new QStackedWidget(this);
    auto* progress = new QProgressBar(m_area);
    // An empty range makes the bar a busy indicator without a percentage.
    progress->setRange(0, 0);
    progress->setMaximumWidth(240);
    auto* progressHolder = new QWidget(m_area);
    auto* ph = new QHBoxLayout(progressHolder);
    ph->addWidget(progress, 0, Qt::AlignCenter);
    m_message = new QLabel(m_area);
    m_message->setObjectName(QStringLiteral("CumulativeMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_chart = new QChart;
    m_chart->legend()->hide();
    m_chart->setAnimationOptions(QChart::SeriesAnimations);
    m_chart->setAnimationDuration(150);
    m_chart->setAnimationEasingCurve(QEasingCurve::Linear);
    m_chart->setBackgroundRoundness(0);
    m_chart->setMargins(QMargins(4, 8, 12, 4));
    m_chartView = new QChartView(m_chart, m_area);
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setMouseTracking(true);
    // Mouse events of a graphics view arrive at its viewport, key and focus events at the view
    // itself, so eventFilter has to watch both.
    m_chartView->viewport()->installEventFilter(this);
    m_chartView->installEventFilter(this);
    m_chartView->setFocusPolicy(Qt::StrongFocus);
    m_chartView->setAccessibleName(tr("Cumulative hours chart"));
    m_chartView->setAccessibleDescription(
        tr("One point per day. Left and Right move between the days, Home and End go to the first and the last; "
           "Enter opens the day in Calendar History."));
    m_area->insertWidget(AreaProgress, progressHolder);
    m_area->insertWidget(AreaMessage, m_message);
    m_area->insertWidget(AreaChart, m_chartView);
    m_area->setMinimumHeight(220);
    layout->addWidget(m_area, 1);

    m_footer = new QLabel(this);
    m_footer->setObjectName(QStringLiteral("CumulativeFooter"));
    m_footer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont ff = m_footer->font();
    ff.setWeight(QFont::DemiBold);
    m_footer->setFont(ff);
    layout->addWidget(m_footer);

    // This signal also fires when code changes the box. m_filling keeps a refill from starting
    // another load, and the index test drops the -1 of a box without a selection.
    connect(m_viewBox, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_filling && i >= 0) chooseView(i);
    });
    connect(m_taskBox, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_filling && i >= 0) chooseTask(m_taskBox->itemData(i).toString());
    });
    connect(m_subTaskBox, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_filling && i >= 0) chooseSubTask(m_subTaskBox->itemData(i).toString());
    });
    connect(m_rangeButton, &QPushButton::clicked, this, &ChartCumulativeHours::pickRange);

    loadAndBuild();
}

// Runs a step that may throw and turns the exception into the model's error text, which
// redrawChart shows in place of the chart. Exceptions must not escape into Qt's event loop, and
// catching them here also lets the callers go on to their second redraw.
void ChartCumulativeHours::guarded(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        m_model.failLoad(QString::fromUtf8(e.what()));
    } catch (...) {
        m_model.failLoad(tr("unknown error"));
    }
}

void ChartCumulativeHours::loadAndBuild() {
    // The first redraw puts the widgets into the loading state; the one after the guarded step
    // shows the outcome, be it lines, an empty selection or an error.
    m_model.beginLoad();
    redraw();
    guarded([this] {
        const VizScan records = readVizScan(m_stores);
        m_model.loadAndBuild(records.tasks, records.entries);
    });
    redraw();
}

void ChartCumulativeHours::chooseView(int view) {
    m_model.chooseView(view);
    loadAndBuild();
}

void ChartCumulativeHours::chooseTask(const QString& taskId) {
    m_model.chooseTask(taskId);
    loadAndBuild();
}

void ChartCumulativeHours::chooseSubTask(const QString& subTaskKey) {
    m_model.chooseSubTask(subTaskKey);
    loadAndBuild();
}

void ChartCumulativeHours::chooseRange(const QDate& start, const QDate& end) {
    // Both ends are stored as the midnight that starts the day, the end included. pickRange turns
    // them back into the same two dates, so a change here has to be matched there.
    m_model.chooseRange(DateRange{localMidnight(start), localMidnight(end)});
    loadAndBuild();
}

// Rebuilds only the series, from freshly read entries. Unlike loadAndBuild it starts no loading
// state and does not hand the tasks to the model again.
void ChartCumulativeHours::setToggle(const QString& key, bool on) {
    m_model.setToggle(key, on);
    redraw();
    guarded([this] { m_model.buildSeries(readVizScan(m_stores).entries); });
    redraw();
}

void ChartCumulativeHours::pickRange() {
    const QDate today = localDateOf(m_clock.now());
    // The picker's limits move with the clock: on a day in 2025 the last date offered is 1 January
    // 2027.
    const QDate first(2000, 1, 1), last(today.year() + 2, 1, 1);
    const QDate start = m_model.range ? localDateOf(m_model.range->start) : today;
    const QDate end = m_model.range ? localDateOf(m_model.range->end) : today;
    auto* dialog = new DatePickerDialog(tr("Select date range"), DateSpan{start, end}, first, last, this);
    // open() returns at once, so the dialog has to live on the heap and delete itself when closed;
    // the choice arrives later through accepted.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        const DateSpan span = dialog->chosenSpan();
        chooseRange(span.start, span.end);
    });
    dialog->open();
}

// Looks the buttons up afresh on each call. redrawChips deletes and recreates them, so a returned
// pointer is good only until the next redraw.
QList<QPushButton*> ChartCumulativeHours::chips() const { return m_chipBox->findChildren<QPushButton*>(); }

bool ChartCumulativeHours::showsChart() const { return m_area->currentIndex() == AreaChart; }

void ChartCumulativeHours::fillCombos() {
    // Clearing, adding and selecting all emit currentIndexChanged. Without this flag the handlers
    // would call loadAndBuild, which redraws and fills the boxes again, and so on without end.
    m_filling = true;
    m_viewBox->setCurrentIndex(m_model.viewMode);
    m_taskBox->clear();
    for (const QString& id : m_model.taskIds()) m_taskBox->addItem(m_model.taskLabel(id), id);
    // With no selection, or an id that is not in the list, the index is -1 and the placeholder
    // text shows.
    m_taskBox->setCurrentIndex(m_model.selectedTaskId ? m_model.taskIds().indexOf(*m_model.selectedTaskId) : -1);
    m_taskBox->setPlaceholderText(tr("Select a task"));
    m_subTaskBox->clear();
    for (const QString& key : m_model.subTaskKeys()) m_subTaskBox->addItem(m_model.subTaskLabel(key), key);
    m_subTaskBox->setCurrentIndex(m_model.selectedSubTaskId ? m_model.subTaskKeys().indexOf(*m_model.selectedSubTaskId)
                                                            : -1);
    m_subTaskBox->setPlaceholderText(tr("Select a sub-task"));
    m_filling = false;
    // Views 2 and 3 work within a task, and view 3 also within a sub-task.
    m_taskRow->setVisible(m_model.viewMode >= 2);
    m_subTaskRow->setVisible(m_model.viewMode == 3);
}

void ChartCumulativeHours::redraw() {
    m_title->setText(m_model.title());
    m_rangeButton->setText(m_model.range ? fmtRange(*m_model.range) : tr("Date range"));
    fillCombos();
    redrawChips();
    redrawChart();
    m_footer->setText(m_model.footer());
    // The footer stays visible when the selection merely has no logged time; only loading and
    // errors hide it.
    m_footer->setVisible(!m_model.loading && m_model.errorText.isEmpty());
}

void ChartCumulativeHours::redrawChips() {
    m_chipArea->setVisible(m_model.viewMode >= 1);
    // takeAt passes ownership of the layout item to the caller, and deleting the item does not
    // delete its widget, so both need a delete.
    while (QLayoutItem* item = m_chipFlow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<QString>& keys = m_model.currentKeys();
    m_noChips->setVisible(keys.isEmpty());
    m_chipHeading->setVisible(!keys.isEmpty());
    m_chipBox->setVisible(!keys.isEmpty());
    for (const QString& key : keys) {
        auto* chip = new Chip(m_model.labelFor(key), Chip::Kind::Choice, m_chipBox);
        // Set before the signal is connected; otherwise building a checked chip would itself count
        // as a toggle and start another redraw.
        chip->setChecked(m_model.isOn(key));
        chip->setToolTip(tr("Show or hide this line"));
        // The key is captured by value and the queued call belongs to the chart widget, not the
        // chip, so it still arrives after the chip is gone.
        connect(chip, &QPushButton::toggled, this, [this, key](bool on) {
            // The chips are rebuilt by the redraw; let this one finish its signal first.
            QMetaObject::invokeMethod(
                this, [this, key, on] { setToggle(key, on); }, Qt::QueuedConnection);
        });
        m_chipFlow->addWidget(chip);
    }
}

void ChartCumulativeHours::redrawChart() {
    // The states are tested in order of precedence: loading, then error, then no data. These early
    // returns leave the previous series in the chart, which is why the lookup methods below ask
    // showsChart first.
    if (m_model.loading) {
        m_area->setCurrentIndex(AreaProgress);
        return;
    }
    if (!m_model.errorText.isEmpty()) {
        m_message->setText(m_model.errorText);
        m_area->setCurrentIndex(AreaMessage);
        return;
    }
    if (!m_model.hasData()) {
        m_message->setText(tr("No logged time for this selection."));
        m_area->setCurrentIndex(AreaMessage);
        return;
    }
    m_area->setCurrentIndex(AreaChart);
    // The highlight is an index into the points about to be removed, so it is dropped before they
    // go.
    setHighlightedDay(-1);
    m_chart->removeAllSeries();
    for (QAbstractAxis* axis : m_chart->axes()) {
        // removeAxis hands the axis back to the caller, which must then delete it.
        // removeAllSeries, in contrast, deletes the series itself.
        m_chart->removeAxis(axis);
        delete axis;
    }
    if (m_marker) m_marker->hide();

    auto* x = new QCategoryAxis;
    // Puts each label at its day's position instead of centring it in the stretch between two
    // labels.
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const auto [x0, x1] = m_model.xRange();
    // If the first and last day coincide the range would have no width, so it is stretched by one.
    x->setRange(x0, x1 > x0 ? x1 : x0 + 1);
    const int step = xAxisInterval(m_model.range);
    const QDate a = dateAtPosition(x0), b = dateAtPosition(x1);
    int i = 0;
    // Labels every step-th day counted from the first: with a step of 7, a range from 1 to 20
    // March is labelled on the 1st, 8th and 15th. Stepping by calendar date and converting each
    // date keeps labels and points on the same positions.
    for (QDate d = a; d <= b; d = d.addDays(1), ++i)
        if (i % step == 0) x->append(CumulativeHoursModel::bottomLabel(dayPosition(d)), dayPosition(d));
    QFont small = font();
    small.setPointSizeF(9);
    x->setLabelsFont(small);
    x->setGridLineVisible(true);

    auto* y = new QValueAxis;
    // Leaves 5 percent of air above the highest point: a maximum of 40 hours gives a top of 42,
    // with labels at 0, 10, 20, 30 and 40.
    const double top = m_model.maxY() * 1.05;
    y->setRange(0, top);
    // Dynamic ticks counted from 0 fall on multiples of the step, whatever the top is. The label
    // format has no decimals and relies on wholeStep returning whole numbers.
    y->setTickType(QValueAxis::TicksDynamic);
    y->setTickAnchor(0);
    y->setTickInterval(wholeStep(top));
    y->setLabelFormat(QStringLiteral("%.0f"));
    y->setLabelsFont(small);
    m_chart->addAxis(x, Qt::AlignBottom);
    m_chart->addAxis(y, Qt::AlignLeft);

    // A series can attach only to axes of the same chart, so both axes are added above and the
    // series is added before attachAxis. The name given here is what textAtX later passes to the
    // tooltip.
    auto addLine = [&](const QList<QPointF>& points, const QColor& color, const QString& name) {
        auto* s = new QLineSeries;
        s->setName(name);
        s->append(points);
        QPen pen(color, 3);
        pen.setCapStyle(Qt::RoundCap);
        s->setPen(pen);
        m_chart->addSeries(s);
        s->attachAxis(x);
        s->attachAxis(y);
    };
    if (m_model.viewMode == 0) {
        addLine(m_model.singleSpots(), theme::primary, tr("Total"));
    } else {
        for (const auto& line : m_model.visibleLines()) addLine(line.points, QColor::fromRgba(line.color), line.label);
    }
}

// Reads the first series only, which serves as the list of days for the whole chart. The cast
// holds because redrawChart adds nothing but line series. With every line switched off the list is
// empty.
QList<double> ChartCumulativeHours::dayPositions() const {
    QList<double> out;
    if (!showsChart() || m_chart->series().isEmpty()) return out;
    for (const QPointF& p : static_cast<QLineSeries*>(m_chart->series().first())->points()) out.append(p.x());
    return out;
}

// The day nearest the pointer, if it lies within 10 units of it.
int ChartCumulativeHours::dayIndexAt(const QPointF& scenePos) const {
    // Positions over the axis labels and margins give no day, even close to a point.
    if (!showsChart() || m_chart->series().isEmpty() || !m_chart->plotArea().contains(scenePos)) return -1;
    const QList<double> xs = dayPositions();
    int best = -1;
    double bestDistance = 1e9;
    for (int i = 0; i < xs.size(); ++i) {
        // Only the horizontal distance counts, so the pointer need not be near a line. With days
        // 12 units apart, a pointer 5 from one and 7 from the next picks the first; midway between
        // days 30 apart it picks none. On a tie the earlier day stays.
        const double d =
            std::abs(m_chart->mapToPosition(QPointF(xs[i], 0), m_chart->series().first()).x() - scenePos.x());
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return bestDistance <= 10 ? best : -1;
}

// One tooltip entry per drawn line at day x, and the marker on that day.
QString ChartCumulativeHours::textAtX(double x) {
    QStringList parts;
    for (QAbstractSeries* series : m_chart->series()) {
        const auto* line = static_cast<QLineSeries*>(series);
        for (const QPointF& p : line->points()) {
            // Exact comparison of doubles works because callers take x from dayPositions, not from
            // a calculation. A line without a point at that x adds no entry.
            if (p.x() != x) continue;
            parts.append(m_model.tooltip(p.x(), p.y(), m_model.viewMode == 0 ? QString() : line->name()));
            break;
        }
    }
    // Needs at least one series in the chart; callers ensure it by taking x from a non-empty
    // dayPositions.
    const QPointF top = m_chart->mapToPosition(QPointF(x, 0), m_chart->series().first());
    // Made on first use as a child item of the chart, which owns it. It is no series, so it
    // outlives the clearing in redrawChart and is reused.
    if (!m_marker) {
        m_marker = new QGraphicsLineItem(m_chart);
        m_marker->setPen(QPen(QColor(0, 0, 0, 66), 1));
        m_marker->setZValue(10);
    }
    m_marker->setLine(top.x(), m_chart->plotArea().top(), top.x(), m_chart->plotArea().bottom());
    m_marker->show();
    return parts.join(QStringLiteral("\n\n"));
}

// Finding a day also moves the marker there. When none is found the marker stays as it was, and
// the caller hides it.
QString ChartCumulativeHours::tooltipAt(const QPointF& scenePos) {
    const int i = dayIndexAt(scenePos);
    return i < 0 ? QString() : textAtX(dayPositions()[i]);
}

void ChartCumulativeHours::hideMarker() {
    if (m_marker) m_marker->hide();
}

void ChartCumulativeHours::setHighlightedDay(int index) {
    const QList<double> xs = dayPositions();
    // Any index outside the points, such as after a redraw with fewer days, counts as no
    // highlight.
    m_highlight = index >= 0 && index < xs.size() ? index : -1;
    m_highlightText.clear();
    if (m_highlight < 0) {
        hideMarker();
        m_chartView->setAccessibleName(tr("Cumulative hours chart"));
        return;
    }
    m_highlightText = textAtX(xs[m_highlight]);
    // The name changes with the highlight, which tells screen readers to say it.
    QString spoken = m_highlightText;
    // Blank lines between entries are replaced first; the other way round each would turn into two
    // commas. "A\n3 h\n\nB\n2 h" is spoken as "A, 3 h; B, 2 h".
    spoken.replace(QStringLiteral("\n\n"), QStringLiteral("; ")).replace(QLatin1Char('\n'), QStringLiteral(", "));
    m_chartView->setAccessibleName(tr("Cumulative hours chart") + QStringLiteral(": ") + spoken);
    // With no pointer to follow, the tooltip is placed beside the day at half the highest value,
    // converted from chart to view to screen coordinates.
    const QPointF at =
        m_chart->mapToPosition(QPointF(xs[m_highlight], m_model.maxY() * 0.5), m_chart->series().first());
    const QPoint global = m_chartView->viewport()->mapToGlobal(m_chartView->mapFromScene(at));
    if (m_chartView->isVisible()) QToolTip::showText(global + QPoint(16, 16), m_highlightText, m_chartView);
}

// Shared by click and key press. An index of -1, from a click far from any day or from no
// highlight, fails here, and the result tells eventFilter whether the key was used.
bool ChartCumulativeHours::activateDay(int index) {
    const QList<double> xs = dayPositions();
    if (index < 0 || index >= xs.size() || !m_model.dayHasTime(index)) return false;
    emit dayActivated(dateAtPosition(xs[index]));
    return true;
}

void ChartCumulativeHours::setExporting(bool exporting) {
    if (exporting) {
        QToolTip::hideText();
        // Only the marker is hidden; m_highlight keeps its value, which lets the call with false
        // bring the marker and tooltip back.
        hideMarker();
    } else if (m_highlight >= 0) {
        setHighlightedDay(m_highlight);
    }
}

QList<LegendItem> ChartCumulativeHours::drawnLines() const {
    QList<LegendItem> out;
    // View 0 draws a single line and gives no items, so a saved picture of it gets no legend.
    if (m_model.viewMode == 0 || !showsChart()) return out;
    for (const auto& line : m_model.visibleLines()) out.append(LegendItem{line.label, line.color});
    return out;
}

bool ChartCumulativeHours::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_chartView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End) {
            setHighlightedDay(highlightAfterKey(m_highlight, int(dayPositions().size()), key));
            // Consumed even when there are no days, so the view does not scroll as well.
            return true;
        }
        // On a day without time the key is not consumed and falls through to the base class.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && activateDay(m_highlight))
            return true;
    } else if (watched == m_chartView && event->type() == QEvent::FocusOut) {
        // The highlight belongs to keyboard focus and ends with it; the accessible name goes back
        // to the plain one.
        setHighlightedDay(-1);
        QToolTip::hideText();
    } else if (watched == m_chartView->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            auto* me = static_cast<QMouseEvent*>(event);
            // Event positions are relative to the viewport, while the chart's geometry is in scene
            // coordinates.
            const QString text = tooltipAt(m_chartView->mapToScene(me->position().toPoint()));
            if (text.isEmpty()) {
                QToolTip::hideText();
                hideMarker();
            } else {
                QToolTip::showText(me->globalPosition().toPoint() + QPoint(16, 16), text, m_chartView);
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::LeftButton)
                activateDay(dayIndexAt(m_chartView->mapToScene(me->position().toPoint())));
        } else if (event->type() == QEvent::Leave) {
            QToolTip::hideText();
            hideMarker();
        }
    }
    // Viewport events are passed on after handling, so the chart view still gets its own mouse
    // input.
    return QWidget::eventFilter(watched, event);
}

#include "moc_chartcumulativehours.cpp"
