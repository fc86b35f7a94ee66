#pragma once

#include "overviewchart.h"

#include "vizchartpage.h"

class QComboBox;
class QHBoxLayout;
class QLabel;
class QToolButton;

// "Weekly / Monthly Overview": one stacked bar per week or month, in hours
// or as shares, paging through the history a window of periods at a time.
class VizOverviewPeriodsPage : public VizChartPage {
    Q_OBJECT
public:
    explicit VizOverviewPeriodsPage(AppContext& context, QWidget* parent = nullptr);

    OverviewPeriodsState& state() { return m_state; }
    const OverviewContent& content() const { return m_content; }
    QComboBox* periodBox() const { return m_period; }
    QComboBox* metricBox() const { return m_metric; }
    QComboBox* presetBox() const { return m_preset; }
    QComboBox* windowBox() const { return m_window; }
    QToolButton* backButton() const { return m_back; }
    QToolButton* forwardButton() const { return m_forward; }
    QLabel* rangeLabel() const { return m_rangeText; }

    void redraw() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildFirstRow();
    QWidget* buildSecondRow();
    void applyScale();
    void placeControls();

    OverviewPeriodsState m_state;
    OverviewContent m_content;
    double m_scale = 1.0;
    QList<QLabel*> m_icons;
    QList<QLabel*> m_texts;
    QComboBox* m_period = nullptr;
    QComboBox* m_metric = nullptr;
    QComboBox* m_preset = nullptr;
    QComboBox* m_window = nullptr;
    QLabel* m_windowLabel = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_forward = nullptr;
    QWidget* m_switchGroup = nullptr;  // the switch and its label
    QHBoxLayout* m_firstRow = nullptr;
    QHBoxLayout* m_secondRow = nullptr;
    QHBoxLayout* m_rangeRow = nullptr;  // holds the range text on narrow windows
    QLabel* m_rangeText = nullptr;
};
