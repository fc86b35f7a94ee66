#pragma once

#include "chartcsv.h"
#include "customrange.h"
#include "seriesvisibility.h"
#include "viztypes.h"

#include "ui/page.h"

#include <functional>
#include <optional>

class ChartExport;
class ChartLegend;
class QComboBox;
class QLabel;
class QToolButton;
class QVBoxLayout;
class StackedBarChart;
class ToggleSwitch;
struct AppContext;

// What the stacked-bar chart screens share: rows of controls above the chart
// and its legend, the detail level box, the "Include Not Classified" switch,
// the paging buttons, and a redraw whenever the time entries change. Around
// the chart: legend chips that hide and show series, a bar that opens its
// days in the calendar history, the keyboard and screen-reader description,
// saving as PNG, SVG and CSV from the title bar, and the custom range picker.
class VizChartPage : public Page {
    Q_OBJECT
public:
    StackedBarChart* chart() const { return m_chart; }
    ChartLegend* legend() const { return m_legend; }
    QComboBox* levelBox() const { return m_level; }
    ToggleSwitch* notClassifiedSwitch() const { return m_switch; }
    ChartExport* chartExport() const { return m_export; }

    virtual void redraw() = 0;
    // Opens the calendar history on the days of a bar; false for a bar
    // without recorded time.
    bool openBar(int index);

protected:
    VizChartPage(AppContext& context, const QString& title, QWidget* parent);

    // Where the subclass adds its control rows, above the chart.
    QVBoxLayout* column() const { return m_column; }
    // Adds the chart and its legend below the rows, then draws and redraws on
    // every change of the entries. The subclass's constructor calls it last.
    void finishLayout();

    // The detail level box; choose gets each level picked.
    QComboBox* makeLevelBox(QWidget* parent, std::function<void(VizDetailLevel)> choose);
    // The switch with its label, in a group that can move between rows.
    QWidget* makeNotClassifiedSwitch(QWidget* parent, bool on, std::function<void(bool)> toggle);
    QLabel* notClassifiedLabel() const { return m_switchLabel; }
    static QToolButton* pagingButton(const QIcon& icon, const QString& tip, QWidget* parent);
    // Ctrl+Left and Ctrl+Right press "Back window" and "Forward window"; the
    // chart's own keys are listed with them.
    void bindPagingKeys(QToolButton* back, QToolButton* forward);

    // Opens the date-range picker on current; a span that checkCustomRange
    // accepts goes to choose and redraws, a refused one says why. Either way,
    // and on cancel, the screen redraws so the range box shows the range.
    void pickCustomRange(const CustomRange& current, std::optional<VizPeriod> period,
                         std::function<void(const CustomRange&)> choose);

    // What each chart screen tells the shared parts.
    virtual SeriesVisibility& seriesVisibility() = 0;
    virtual std::optional<CustomRange> barSpan(int index) const = 0;  // none for a bar without time
    virtual ChartCsv chartCsv() const = 0;
    virtual QString exportBaseName() const = 0;  // "daily_hours"
    virtual QString rangeText() const = 0;
    virtual QString barNoun() const = 0;  // "day", "week" or "month"
    // Sets the chart's keyboard description for the current bar kind.
    void describeChart();

    AppContext& m_ctx;

private:
    QVBoxLayout* m_column;
    QComboBox* m_level = nullptr;
    ToggleSwitch* m_switch = nullptr;
    QLabel* m_switchLabel = nullptr;
    StackedBarChart* m_chart = nullptr;
    ChartLegend* m_legend = nullptr;
    ChartExport* m_export = nullptr;
};
