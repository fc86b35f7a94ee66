#pragma once

#include "ui/page.h"

class ChartCumulativeHours;
struct AppContext;

// "Cumulative Hours": a title bar over the cumulative hours chart.
class VizCumulativeHoursPage : public Page {
    Q_OBJECT
public:
    explicit VizCumulativeHoursPage(AppContext& context, QWidget* parent = nullptr);
    ChartCumulativeHours* chart() const { return m_chart; }

private:
    ChartCumulativeHours* m_chart;
};
