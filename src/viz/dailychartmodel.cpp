/*
 * Turns time entries into one redraw of a daily bar chart. compute resolves the range, stacks the
 * entries by day, takes the legend from the stacks, drops the hidden series and builds one bar
 * from each stack that remains. Resolving can move the anchor day kept in m_range, so compute
 * changes the model as well as reading it.
 */
#include "dailychartmodel.h"

#include "aggregation.h"
#include "chartnavigation.h"
#include "chartrules.h"
#include "model/datetext.h"
#include "vizdates.h"

QDate earliestDateOrToday(const EntryScan& entries, QDate today) {
    const std::optional<Instant> earliest = entries.earliestStart();
    return earliest ? LocalTime::system().dateOf(*earliest) : today;
}

DailyChartContent DailyChartModel::compute(const EntryScan& entries, const TaskList& tasks, QDate today) {
    DailyChartContent out;
    out.range = m_range.resolve(earliestDateOrToday(entries, today), today);
    const Lookups lookups = Lookups::fromTasks(tasks);
    // One day more at the front, so the first bar can say how it compares
    // with the day before it.
    QList<DayStack> all =
        buildDailyStacks(entries, level, includeNotClassified, lookups, localMidnight(out.range.first.addDays(-1)),
                         localMidnight(out.range.last.addDays(1)));
    // The extra front day comes off before the legend is built, so a series found only on that day
    // adds no legend item.
    const DayStack before = all.isEmpty() ? DayStack{} : all.takeFirst();
    out.legend = legendFrom(all);
    out.stacks = series.apply(all, out.legend);
    // The day before passes through the same series filter as the drawn days, so the first bar
    // compares like with like. value(0) falls back to a default stack if the result is empty.
    const double beforeMinutes = series.apply(QList<DayStack>{before}, out.legend).value(0).totalMinutes;
    out.rangeText = dateKey(out.range.first) + QStringLiteral(" \u2192 ") + dateKey(out.range.last);
    if (out.range.paged) out.pagedNote = QStringLiteral("Paged view: showing %1 days at a time.").arg(out.range.days);

    StackedBarChartData& chart = out.chart;
    chart.bars.reserve(out.stacks.size());
    QList<double> totals;
    double previous = beforeMinutes;
    for (const DayStack& s : out.stacks) {
        ChartBar bar = m_kind == DailyChartKind::proportions ? proportionBar(s.segments, s.totalMinutes)
                                                             : hoursBar(s.segments, s.totalMinutes);
        bar.label = dayAxisLabel(localDateOf(s.day));
        const QString comparison = comparisonText(s.totalMinutes, previous, QStringLiteral("day"));
        bar.tooltip = tooltipForDay(s);
        // An empty tooltip stays empty instead of showing the comparison alone.
        if (!bar.tooltip.isEmpty()) bar.tooltip += QLatin1Char('\n') + comparison;
        bar.announcement = barAnnouncement(dateKey(s.day), s.totalMinutes, comparison);
        chart.bars.append(std::move(bar));
        totals.append(s.totalMinutes / 60.0);
        previous = s.totalMinutes;
    }
    // Proportions use a fixed axis up to 100. The hours axis is worked out from the totals left
    // after hiding series, so it can change when the legend does.
    if (m_kind == DailyChartKind::proportions) {
        chart.maxY = 100;
        chart.yInterval = 20;
        chart.yFormat = BarAxisFormat::percent;
        chart.leftReserved = 48;
        chart.bottomReserved = 40;
    } else {
        chart.maxY = niceMaxY(totals);
        chart.yInterval = dailyHoursInterval(chart.maxY);
        chart.yFormat = BarAxisFormat::hours;
        chart.leftReserved = 52;
        chart.bottomReserved = 44;
    }
    return out;
}
