/*
 * Holds what the weekly and monthly chart page keeps between redraws: the choices in m_state, the
 * content computed from them and the series visibility. The overrides offer the base page the bar
 * spans, the CSV data and the texts taken from these members. The remaining members are the
 * controls and row layouts that are rescaled and rearranged as the window changes.
 */
#pragma once

#include "chartrules.h"
#include "overviewchart.h"

#include "vizchartpage.h"

#include <QFont>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QToolButton;
class ToggleSwitch;

// "Weekly / Monthly Overview": one stacked bar per week or month, in hours
// or as shares, paging through the history a window of periods at a time.
class VizOverviewPeriodsPage : public VizChartPage {
    Q_OBJECT
public:
    explicit VizOverviewPeriodsPage(AppContext& context, QWidget* parent = nullptr);

    // Open to changes from outside; they show only after redraw().
    OverviewPeriodsState& state() { return m_state; }
    const OverviewContent& content() const { return m_content; }
    QComboBox* periodBox() const { return m_period; }
    QComboBox* metricBox() const { return m_metric; }
    QComboBox* presetBox() const { return m_preset; }
    QComboBox* windowBox() const { return m_window; }
    QToolButton* backButton() const { return m_back; }
    QToolButton* forwardButton() const { return m_forward; }
    QLabel* rangeLabel() const { return m_rangeText; }
    ToggleSwitch* averageSwitch() const { return m_averageSwitch; }

    void redraw() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The same object redraw passes to computeOverview and reads the legend's hidden items from.
    SeriesVisibility& seriesVisibility() override { return m_series; }
    std::optional<CustomRange> barSpan(int index) const override;
    ChartCsv chartCsv() const override { return periodChartCsv(m_content.stacks, m_state.period); }
    QString exportBaseName() const override;
    QString rangeText() const override { return m_content.rangeText; }
    QString barNoun() const override { return periodUnit(m_state.period); }

private:
    QWidget* buildFirstRow();
    QWidget* buildSecondRow();
    QWidget* buildAverageSwitch();
    void applyScale();
    QFont sized(double pixels, QFont::Weight weight = QFont::Normal) const;
    void placeControls();

    OverviewPeriodsState m_state;
    OverviewContent m_content;
    SeriesVisibility m_series;
    // The scale last applied; resizeEvent compares against it to decide on a redraw.
    double m_scale = 1.0;
    // Labels whose QIcon is kept in their "vizIcon" property.
    QList<QLabel*> m_icons;
    // Labels that share the plain row font, including the base page's Not Classified label.
    QList<QLabel*> m_texts;
    QComboBox* m_period = nullptr;
    QComboBox* m_metric = nullptr;
    QComboBox* m_preset = nullptr;
    QComboBox* m_window = nullptr;
    QLabel* m_windowLabel = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_forward = nullptr;
    QWidget* m_switchGroup = nullptr;  // the switch and its label
    // Kept because placeControls moves widgets between these rows.
    QHBoxLayout* m_firstRow = nullptr;
    QHBoxLayout* m_secondRow = nullptr;
    QHBoxLayout* m_rangeRow = nullptr;  // holds the range text on narrow windows
    QLabel* m_rangeText = nullptr;
    ToggleSwitch* m_averageSwitch = nullptr;
    QLabel* m_averageLabel = nullptr;
};
