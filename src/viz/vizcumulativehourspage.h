#pragma once

#include "ui/page.h"

class ChartCumulativeHours;
class ChartExport;
struct AppContext;

// "Cumulative Hours": a title bar over the cumulative hours chart; a day of
// the chart opens in the calendar history, and the title bar saves the chart.
class VizCumulativeHoursPage : public Page {
    Q_OBJECT
public:
    explicit VizCumulativeHoursPage(AppContext& context, QWidget* parent = nullptr);
    ChartCumulativeHours* chart() const { return m_chart; }
    ChartExport* chartExport() const { return m_export; }

private:
    ChartCumulativeHours* m_chart;
    ChartExport* m_export;
};
