#pragma once

#include "chartcsv.h"
#include "lookups.h"
#include "model/entryscan.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QSet>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

// A date range of the cumulative chart: both ends count by their local day.
struct DateRange {
    QDateTime start;
    QDateTime end;
};

// Hours per local day (keys keep no order of their own; days are walked by date).
using DailyHours = QHash<QDate, double>;

// x of a day: its local midnight in milliseconds since the epoch over 86,400,000.
double dayPosition(const QDate& day);
QDate dateAtPosition(double x);
// One point per calendar day from a to b inclusive, rising by each day's hours.
QList<QPointF> cumulativeFromDaily(const DailyHours& daily, const QDate& a, const QDate& b);
// Bottom axis step in days for a range (1 without one).
int xAxisInterval(const std::optional<DateRange>& range);
// A stable hue rotation of base for the key text: the same on every run.
quint32 colorForKey(const QString& key, quint32 base);
// "01/03/2025 – 18/03/2025".
QString fmtRange(const DateRange& range);
// Whole minutes of the span in hours; 0 when not positive.
double hoursBetween(Instant start, Instant end);

// State and rules of the cumulative hours chart: which lines exist in each
// view, their toggles, their points and every text around them. The widget
// hands it the stores' records and draws what it holds.
class CumulativeHoursModel {
public:
    static const QString NoSubTaskKey;  // "__NO_SUBTASK__"
    static constexpr quint32 PrimaryColor = 0xFF2196F3;
    static constexpr quint32 UnknownTaskLineColor = 0xFF448AFF;

    // The range runs from the 1st of now's month to now.
    explicit CumulativeHoursModel(const QDateTime& now);

    int viewMode = 0;
    std::optional<QString> selectedTaskId;
    std::optional<QString> selectedSubTaskId;
    std::optional<DateRange> range;
    bool loading = true;
    QString errorText;

    // The user's choices; each asks for a load afterwards.
    void chooseView(int view);
    void chooseTask(const QString& taskId);
    void chooseSubTask(const QString& subTaskKey);
    void chooseRange(const DateRange& value);

    void beginLoad();
    // Key lists, selections, toggles and series from all records.
    void loadAndBuild(const TaskList& tasks, const EntryScan& entries);
    void failLoad(const QString& reason);
    // Recomputes the points only (after a toggle).
    void buildSeries(const EntryScan& entries);
    void setToggle(const QString& key, bool on);

    bool isOn(const QString& key) const;
    // Keys of the current view's chips.
    const QList<QString>& currentKeys() const;
    QString labelFor(const QString& key) const;
    QString taskLabel(const QString& key) const;
    QString subTaskLabel(const QString& key) const;
    QString activityLabel(const QString& key) const;

    const QList<QString>& taskIds() const { return m_taskIds; }
    const QList<QString>& subTaskKeys() const { return m_subTaskKeys; }
    const QList<QString>& activityIds() const { return m_activityIds; }
    const QList<QPointF>& singleSpots() const { return m_singleSpots; }
    const std::vector<std::pair<QString, QList<QPointF>>>& multiSeries() const { return m_multiSeries; }
    double maxY() const { return m_maxY; }

    // The lines drawn in views 1–3, by ascending label.
    struct Line {
        QString key;
        QString label;
        quint32 color = 0;
        QList<QPointF> points;
    };
    QList<Line> visibleLines() const;
    bool hasData() const;
    // x span of the chart.
    std::pair<double, double> xRange() const;

    // The drawn lines as the CSV has them: "Total" in view 0.
    QList<CumulativeCsvLine> csvLines() const;
    ChartCsv csv() const { return cumulativeChartCsv(csvLines()); }
    // Whether any drawn line rises on the day at that index of the points
    // (the first day: starts above 0), so the day has entries to open.
    bool dayHasTime(int index) const;

    QString title() const;
    QString footer() const;
    // Tooltip of a touched point: view 0 the total, else the line label first.
    QString tooltip(double x, double y, const QString& lineLabel = QString()) const;
    static QString bottomLabel(double x);
    static QString leftLabel(double value);

private:
    QHash<QString, bool>& togglesOf(int view);
    const QHash<QString, bool>& togglesOf(int view) const;
    std::optional<QString> seriesKey(const QString& taskId, const std::optional<QString>& subTaskId,
                                     const QString& activityId) const;
    void rebuildNameMaps();

    QHash<QString, std::shared_ptr<const TaskCategory>> m_tasksById;
    QHash<QString, QString> m_subTaskNames;
    QHash<QString, QString> m_activityLabels;
    QList<QString> m_taskIds, m_subTaskKeys, m_activityIds;
    QHash<QString, bool> m_taskEnabled, m_subTaskEnabled, m_activityEnabled;
    QList<QPointF> m_singleSpots;
    std::vector<std::pair<QString, QList<QPointF>>> m_multiSeries;
    double m_maxY = 1;
};
