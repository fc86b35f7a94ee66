/*
 * Turns the entries and the overview's state into the content of one redraw. The window is settled
 * first, because that call also clamps the anchor which the range text reads later. The legend is
 * taken from the unfiltered stacks and then decides which hidden series are removed from them. One
 * pass over the remaining stacks builds the bars and gathers the hours from which the average and
 * the axis maximum are worked out.
 */
#include "overviewchart.h"

#include "aggregation.h"
#include "chartnavigation.h"
#include "chartrules.h"
#include "dailychartmodel.h"
#include "model/datetext.h"
#include "vizdates.h"

#include <QtMath>

OverviewContent computeOverview(OverviewPeriodsState& state, const EntryScan& entries, const TaskList& tasks,
                                const QDateTime& now, double scale, const SeriesVisibility& series) {
    OverviewContent out;
    const QDate today = localDateOf(now);
    out.window = state.window(now, localMidnight(earliestDateOrToday(entries, today)));
    const Lookups lookups = Lookups::fromTasks(tasks);
    const QList<PeriodStack> all = buildPeriodStacks(entries, state.level, state.includeNotClassified, lookups,
                                                     state.period, out.window.start, out.window.endExclusive);
    out.legend = legendFrom(all);
    // Filtering comes after the legend is built, so a hidden series keeps its chip and can be
    // switched on again.
    out.stacks = series.apply(all, out.legend);
    // The whole period before the first bar, for the first bar's comparison.
    const QDateTime firstStart = periodStartOf(out.window.start, state.period);
    // Filtered against the same legend as the drawn stacks, so both sides of the first comparison
    // leave out the same series. If a weekly custom range starts on Wednesday 19 March 2025,
    // firstStart is Monday 17 March and this covers 10 to 16 March.
    const QList<PeriodStack> before =
        series.apply(buildPeriodStacks(entries, state.level, state.includeNotClassified, lookups, state.period,
                                       movePeriods(firstStart, -1, state.period), firstStart),
                     out.legend);
    const bool custom = state.preset == OverviewRangePreset::custom && state.custom;
    out.rangeText = custom
                        ? dateKey(state.custom->first) + QStringLiteral(" \u2192 ") + dateKey(state.custom->last)
                        : dateKey(out.window.start) + QStringLiteral(" \u2192 ") + dateKey(state.anchorEndPeriodStart);

    const bool hours = state.metric == OverviewMetric::hours;
    const QString unit = periodUnit(state.period);
    StackedBarChartData& chart = out.chart;
    chart.bars.reserve(out.stacks.size());
    QList<double> totals;
    totals.reserve(out.stacks.size());
    double previous = before.isEmpty() ? 0 : before.first().totalMinutes;
    int firstCounted = 0;
    for (const PeriodStack& s : out.stacks) {
        ChartBar bar = hours ? hoursBar(s.segments, s.totalMinutes) : proportionBar(s.segments, s.totalMinutes);
        bar.label = overviewBottomLabel(s);
        const QString comparison = comparisonText(s.totalMinutes, previous, unit);
        bar.tooltip = tooltipForPeriod(s, state.metric);
        // A period without time has an empty tooltip and must keep it, or the chart would pop up a
        // box holding just the comparison.
        if (!bar.tooltip.isEmpty()) bar.tooltip += QLatin1Char('\n') + comparison;
        bar.announcement = barAnnouncement(s.label(), s.totalMinutes, comparison);
        chart.bars.append(std::move(bar));
        totals.append(s.totalMinutes / 60.0);
        // Read after the append, so it is the index following this bar: when bars 0 and 1 lie
        // before the earliest entry's period, it ends at 2 and the average starts there.
        if (s.periodStart < out.window.earliestStart) firstCounted = int(totals.size());
        previous = s.totalMinutes;
    }
    out.averageHours = averageOfShown(totals, firstCounted);
    chart.maxY = hours ? niceMaxY(totals) : 100;
    chart.yInterval = hours ? periodHoursInterval(chart.maxY) : 20;
    chart.yFormat = hours ? BarAxisFormat::hours : BarAxisFormat::percent;
    chart.leftReserved = qRound(72 * scale);
    chart.bottomReserved = qRound(56 * scale);
    // The average is in hours, so it has no place on the percent axis.
    if (hours && state.showAverage && out.averageHours > 0) {
        chart.referenceValue = out.averageHours;
        chart.referenceLabel = QStringLiteral("Average %1 h").arg(QString::number(out.averageHours, 'f', 1));
    }
    return out;
}

QString tooltipForPeriod(const PeriodStack& stack, OverviewMetric metric) {
    return stackTooltip(stack.label(), stack.segments, stack.totalMinutes,
                        metric == OverviewMetric::hours ? QStringLiteral("h") : QStringLiteral("h (100%)"));
}
