#pragma once

#include "chartcsv.h"
#include "lookups.h"
#include "model/entryscan.h"
#include "overviewperiodsstate.h"
#include "seriesvisibility.h"
#include "stackedbars.h"

#include <QDateTime>
#include <QList>
#include <QString>

// Everything one redraw of the weekly and monthly overview shows.
struct OverviewContent {
    OverviewWindow window;
    QList<PeriodStack> stacks;  // as drawn: without the series hidden in the legend
    StackedBarChartData chart;
    QList<LegendItem> legend;
    QString rangeText;        // first period start " → " last period start; a custom range's days
    double averageHours = 0;  // of the shown bars from the earliest entry's period on
};

// Clamps the state's anchor and aggregates every entry into the window's
// periods; scale is the text scale of the window width (it widens the room
// kept for the axis labels).
// series are the legend's hidden series.
OverviewContent computeOverview(OverviewPeriodsState& state, const EntryScan& entries, const TaskList& tasks,
                                const QDateTime& now, double scale = 1.0,
                                const SeriesVisibility& series = SeriesVisibility());

// "2025-03-17\nTotal: 3.25h\n" and the segment lines; the total line ends
// with "h (100%)" for the proportion metric. Empty for a period without time.
QString tooltipForPeriod(const PeriodStack& stack, OverviewMetric metric);
