#pragma once

#include "viztypes.h"

#include "ui/page.h"

#include <functional>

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
// the paging buttons, and a redraw whenever the time entries change.
class VizChartPage : public Page {
    Q_OBJECT
public:
    StackedBarChart* chart() const { return m_chart; }
    ChartLegend* legend() const { return m_legend; }
    QComboBox* levelBox() const { return m_level; }
    ToggleSwitch* notClassifiedSwitch() const { return m_switch; }

    virtual void redraw() = 0;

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

    AppContext& m_ctx;

private:
    QVBoxLayout* m_column;
    QComboBox* m_level = nullptr;
    ToggleSwitch* m_switch = nullptr;
    QLabel* m_switchLabel = nullptr;
    StackedBarChart* m_chart = nullptr;
    ChartLegend* m_legend = nullptr;
};
