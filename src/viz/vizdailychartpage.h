#pragma once

#include "dailychartmodel.h"

#include "vizchartpage.h"

class QComboBox;
class QHBoxLayout;
class QLabel;
class QToolButton;

// A chart of recorded time per calendar day: the range, detail level and
// Not Classified controls, the range text, the stacked bars and the legend.
// Recomputed from the stores on every change of a control or of the time
// entries.
class VizDailyChartPage : public VizChartPage {
    Q_OBJECT
public:
    VizDailyChartPage(AppContext& context, DailyChartKind kind, const QString& title, QWidget* parent = nullptr);

    DailyChartModel& model() { return m_model; }
    const DailyChartContent& chartContent() const { return m_content; }
    QComboBox* presetBox() const { return m_preset; }
    QComboBox* windowBox() const { return m_window; }
    QToolButton* backWindowButton() const { return m_back; }
    QToolButton* forwardWindowButton() const { return m_forward; }
    QLabel* rangeLabel() const { return m_rangeText; }
    QLabel* pagedNoteLabel() const { return m_pagedNote; }

    void redraw() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    SeriesVisibility& seriesVisibility() override { return m_model.series; }
    std::optional<CustomRange> barSpan(int index) const override;
    ChartCsv chartCsv() const override { return DailyChartModel::csv(m_content); }
    QString exportBaseName() const override;
    QString rangeText() const override { return m_content.rangeText; }
    QString barNoun() const override { return QStringLiteral("day"); }

private:
    void placeSwitch();
    QWidget* buildControls();
    QDate today() const;

    DailyChartModel m_model;
    DailyChartContent m_content;
    QComboBox* m_preset = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_forward = nullptr;
    QComboBox* m_window = nullptr;
    QWidget* m_switchGroup = nullptr;  // the switch and its label
    QHBoxLayout* m_controlsRow = nullptr;
    QHBoxLayout* m_rangeRow = nullptr;
    QLabel* m_rangeText = nullptr;
    QLabel* m_pagedNote = nullptr;
};

// Hours recorded per day, one stacked bar per day.
class VizDailyStackedHoursPage : public VizDailyChartPage {
    Q_OBJECT
public:
    explicit VizDailyStackedHoursPage(AppContext& context, QWidget* parent = nullptr);
};

// Each day's share per group, every bar with time 100 % tall.
class VizDailyProportionsPage : public VizDailyChartPage {
    Q_OBJECT
public:
    explicit VizDailyProportionsPage(AppContext& context, QWidget* parent = nullptr);
};
