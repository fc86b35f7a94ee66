#pragma once

#include "cumulativehoursmodel.h"

#include <QWidget>
#include <functional>

class Clock;
class FlowLayout;
class QChart;
class QChartView;
class QComboBox;
class QGraphicsLineItem;
class QLabel;
class QPushButton;
class QStackedWidget;
class StoreManager;

// The cumulative hours chart with its controls: view, task and sub-task
// choices, the date range, the line chips, the chart and the footer. It reads
// the stores on every load and keeps no data of its own between screens.
// From the keyboard, Left and Right move a highlighted day (its marker and
// tooltip show, and its text joins the chart's accessible name), Home and End
// go to the ends; a click on a day with time, or Enter on it, activates it.
class ChartCumulativeHours : public QWidget {
    Q_OBJECT
public:
    ChartCumulativeHours(StoreManager& stores, Clock& clock, QWidget* parent = nullptr);

    CumulativeHoursModel& model() { return m_model; }
    QComboBox* viewBox() const { return m_viewBox; }
    QComboBox* taskBox() const { return m_taskBox; }
    QComboBox* subTaskBox() const { return m_subTaskBox; }
    QPushButton* rangeButton() const { return m_rangeButton; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* footerLabel() const { return m_footer; }
    QLabel* messageLabel() const { return m_message; }
    QChart* chart() const { return m_chart; }
    QChartView* chartView() const { return m_chartView; }
    QList<QPushButton*> chips() const;
    // True while the chart (not a message) fills the chart area.
    bool showsChart() const;

    void loadAndBuild();
    void chooseView(int view);
    void chooseTask(const QString& taskId);
    void chooseSubTask(const QString& subTaskKey);
    void chooseRange(const QDate& start, const QDate& end);
    void setToggle(const QString& key, bool on);
    // Opens the date-range picker; a confirmed choice reloads.
    void pickRange();

    // Tooltip text for a pointer at that chart-area position; empty when no
    // point lies within 10 units.
    QString tooltipAt(const QPointF& scenePos);

    // The highlighted day's index among the chart's points, -1 for none.
    int highlightedDay() const { return m_highlight; }
    QString highlightedTooltip() const { return m_highlightText; }
    void setHighlightedDay(int index);
    // The day position of each point, oldest first.
    QList<double> dayPositions() const;
    // While true the chart draws for a file: no marker and no tooltip.
    void setExporting(bool exporting);
    // Each drawn line's label and colour, for a saved picture.
    QList<LegendItem> drawnLines() const;

signals:
    // A day with recorded time was clicked, or Enter pressed on it.
    void dayActivated(const QDate& day);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void redraw();
    void redrawChips();
    void redrawChart();
    void fillCombos();
    void guarded(const std::function<void()>& step);
    int dayIndexAt(const QPointF& scenePos) const;
    QString textAtX(double x);
    void hideMarker();
    bool activateDay(int index);

    StoreManager& m_stores;
    Clock& m_clock;
    CumulativeHoursModel m_model;
    QLabel* m_title;
    QComboBox* m_viewBox;
    QPushButton* m_rangeButton;
    QWidget* m_taskRow;
    QComboBox* m_taskBox;
    QWidget* m_subTaskRow;
    QComboBox* m_subTaskBox;
    QWidget* m_chipArea;
    QLabel* m_chipHeading;
    QLabel* m_noChips;
    QWidget* m_chipBox;
    FlowLayout* m_chipFlow;
    QStackedWidget* m_area;
    QLabel* m_message;
    QChart* m_chart;
    QChartView* m_chartView;
    QGraphicsLineItem* m_marker = nullptr;
    QLabel* m_footer;
    bool m_filling = false;
    int m_highlight = -1;
    QString m_highlightText;
};
