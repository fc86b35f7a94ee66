#pragma once

#include "chartcsv.h"
#include "dailyrange.h"
#include "lookups.h"
#include "model/entryscan.h"
#include "seriesvisibility.h"
#include "stackedbars.h"
#include "viztypes.h"

#include <QList>
#include <QString>

// The local day of the earliest entry's start, or today without entries.
QDate earliestDateOrToday(const EntryScan& entries, QDate today);

enum class DailyChartKind { stackedHours, proportions };

// Everything one redraw of a daily chart shows.
struct DailyChartContent {
    DayRangeView range;
    QList<DayStack> stacks;  // as drawn: without the series hidden in the legend
    StackedBarChartData chart;
    QList<LegendItem> legend;
    QString rangeText;  // "2025-03-01 → 2025-03-07"
    QString pagedNote;  // empty unless the range is paged
};

// The state and the recompute of the daily stacked-hours and daily
// proportions screens, without widgets.
class DailyChartModel {
public:
    DailyChartModel(DailyChartKind kind, QDate today) : m_kind(kind), m_range(today) {}

    DailyChartKind kind() const { return m_kind; }
    DailyRange& range() { return m_range; }
    const DailyRange& range() const { return m_range; }
    VizDetailLevel level = VizDetailLevel::task;
    bool includeNotClassified = true;
    SeriesVisibility series;

    // Clamps the range to the data and today, then aggregates every entry.
    DailyChartContent compute(const EntryScan& entries, const TaskList& tasks, QDate today);
    // The earliest day, as the paging buttons need it.
    static QDate earliest(const EntryScan& entries, QDate today) { return earliestDateOrToday(entries, today); }

    // The numbers of what a compute drew, one CSV row per day and segment.
    static ChartCsv csv(const DailyChartContent& content) { return dailyChartCsv(content.stacks); }

private:
    DailyChartKind m_kind;
    DailyRange m_range;
};
