#include "dailychartmodel.h"

#include "aggregation.h"
#include "chartrules.h"
#include "model/datetext.h"
#include "vizdates.h"

QDate earliestDateOrToday(const EntryList& entries, QDate today) {
    std::optional<Instant> earliest;
    for (const auto& e : entries)
        if (e && (!earliest || e->startTime < *earliest)) earliest = e->startTime;
    return earliest ? LocalTime::system().dateOf(*earliest) : today;
}

DailyChartContent DailyChartModel::compute(const EntryList& entries, const TaskList& tasks, QDate today) {
    DailyChartContent out;
    out.range = m_range.resolve(earliestDateOrToday(entries, today), today);
    const Lookups lookups = Lookups::fromTasks(tasks);
    out.stacks = buildDailyStacks(entries, level, includeNotClassified, lookups, localMidnight(out.range.first),
                                  localMidnight(out.range.last.addDays(1)));
    out.legend = legendFrom(out.stacks);
    out.rangeText = dateKey(out.range.first) + QStringLiteral(" \u2192 ") + dateKey(out.range.last);
    if (out.range.paged) out.pagedNote = QStringLiteral("Paged view: showing %1 days at a time.").arg(out.range.days);

    StackedBarChartData& chart = out.chart;
    chart.bars.reserve(out.stacks.size());
    QList<double> totals;
    for (const DayStack& s : out.stacks) {
        ChartBar bar = m_kind == DailyChartKind::proportions ? proportionBar(s.segments, s.totalMinutes)
                                                             : hoursBar(s.segments, s.totalMinutes);
        bar.label = dayAxisLabel(localDateOf(s.day));
        bar.tooltip = tooltipForDay(s);
        chart.bars.append(std::move(bar));
        totals.append(s.totalMinutes / 60.0);
    }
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
