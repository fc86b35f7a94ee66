#pragma once

#include "lookups.h"
#include "overviewperiodsstate.h"
#include "stackedbars.h"

#include <QDateTime>
#include <QList>
#include <QString>

// Everything one redraw of the weekly and monthly overview shows.
struct OverviewContent {
    OverviewWindow window;
    QList<PeriodStack> stacks;
    StackedBarChartData chart;
    QList<LegendItem> legend;
    QString rangeText;  // first period start " → " last period start
};

// Clamps the state's anchor and aggregates every entry into the window's
// periods; scale is the text scale of the window width (it widens the room
// kept for the axis labels).
OverviewContent computeOverview(OverviewPeriodsState& state, const EntryList& entries, const TaskList& tasks,
                                const QDateTime& now, double scale = 1.0);

// "2025-03-17\nTotal: 3.25h\n" and the segment lines; the total line ends
// with "h (100%)" for the proportion metric. Empty for a period without time.
QString tooltipForPeriod(const PeriodStack& stack, OverviewMetric metric);
