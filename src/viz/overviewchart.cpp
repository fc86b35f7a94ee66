#include "overviewchart.h"

#include "aggregation.h"
#include "chartrules.h"
#include "dailychartmodel.h"
#include "model/datetext.h"
#include "vizdates.h"

#include <QtMath>

OverviewContent computeOverview(OverviewPeriodsState& state, const EntryList& entries, const TaskList& tasks,
                                const QDateTime& now, double scale) {
    OverviewContent out;
    const QDate today = localDateOf(now);
    out.window = state.window(now, localMidnight(earliestDateOrToday(entries, today)));
    const Lookups lookups = Lookups::fromTasks(tasks);
    out.stacks = buildPeriodStacks(entries, state.level, state.includeNotClassified, lookups, state.period,
                                   out.window.start, out.window.endExclusive);
    out.legend = legendFrom(out.stacks);
    out.rangeText = dateKey(out.window.start) + QStringLiteral(" \u2192 ") + dateKey(state.anchorEndPeriodStart);

    const bool hours = state.metric == OverviewMetric::hours;
    StackedBarChartData& chart = out.chart;
    chart.bars.reserve(out.stacks.size());
    QList<double> totals;
    totals.reserve(out.stacks.size());
    for (const PeriodStack& s : out.stacks) {
        ChartBar bar = hours ? hoursBar(s.segments, s.totalMinutes) : proportionBar(s.segments, s.totalMinutes);
        bar.label = overviewBottomLabel(s);
        bar.tooltip = tooltipForPeriod(s, state.metric);
        chart.bars.append(std::move(bar));
        totals.append(s.totalMinutes / 60.0);
    }
    chart.maxY = hours ? niceMaxY(totals) : 100;
    chart.yInterval = hours ? periodHoursInterval(chart.maxY) : 20;
    chart.yFormat = hours ? BarAxisFormat::hours : BarAxisFormat::percent;
    chart.leftReserved = qRound(72 * scale);
    chart.bottomReserved = qRound(56 * scale);
    return out;
}

QString tooltipForPeriod(const PeriodStack& stack, OverviewMetric metric) {
    return stackTooltip(stack.label(), stack.segments, stack.totalMinutes,
                        metric == OverviewMetric::hours ? QStringLiteral("h") : QStringLiteral("h (100%)"));
}
