// One full recompute of each visualisation screen's model (range, stacks,
// bars, legend, axis maximum and every tooltip text, or the calendar's
// items) over 100,000 entries spread across five years, against the floor of
// one pass that only reads every entry's start and end.
// Run: build/bench/bench_vizscreens
#include "viz/calendarhistory.h"
#include "viz/dailychartmodel.h"
#include "raw_data/taskdefaults.h"
#include "viz/vizdates.h"

#include <benchmark/benchmark.h>

#include <QTime>
#include <algorithm>
#include <random>

namespace {
const QDate lastDay(2026, 12, 31);
const QDate firstDay = lastDay.addYears(-5).addDays(1);

struct Data {
    TaskList tasks;
    EntryList entries;
};

// The same seeded entries as the report benchmark: mostly working hours,
// some crossing midnight, about half with a sub-task, in start order.
const Data& data() {
    static const Data d = [] {
        Data out;
        out.tasks = TaskDefaults::build();
        std::mt19937_64 rng(20261215);
        auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const int days = int(firstDay.daysTo(lastDay)) + 1;
        std::vector<std::pair<qint64, std::shared_ptr<AppointmentModel>>> made;
        made.reserve(100000);
        for (int i = 0; i < 100000; ++i) {
            const QDate day = firstDay.addDays(uniform(0, days - 1));
            const bool late = uniform(1, 100) <= 3;
            const QDateTime start(day, late ? QTime(23, uniform(0, 59)) : QTime(uniform(7, 18), uniform(0, 59), uniform(0, 59)));
            const QDateTime end = start.addSecs(60 * uniform(5, 240) + uniform(0, 59));
            const TaskCategory& task = *out.tasks[uniform(0, int(out.tasks.size()) - 1)];
            std::optional<QString> sub;
            if (uniform(0, 1)) sub = task.subTasks[uniform(0, int(task.subTasks.size()) - 1)].id;
            const QString activity = task.activities[uniform(0, int(task.activities.size()) - 1)].id;
            made.emplace_back(start.toMSecsSinceEpoch(),
                              std::make_shared<AppointmentModel>(start, end, task.id, sub, activity));
        }
        std::stable_sort(made.begin(), made.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [ms, e] : made) out.entries.append(std::move(e));
        return out;
    }();
    return d;
}

void BM_Floor_ReadStartAndEnd(benchmark::State& state) {
    const Data& d = data();
    for (auto _ : state) {
        qint64 sum = 0;
        for (const auto& e : d.entries) sum += e->startTime.toMSecsSinceEpoch() + e->endTime.toMSecsSinceEpoch();
        benchmark::DoNotOptimize(sum);
    }
}

// Arguments: chart kind (0 stacked hours, 1 proportions), paged (0 the
// default last 7 days, 1 all time with 90-day pages, on the newest page).
void BM_DailyChartRecompute(benchmark::State& state) {
    const Data& d = data();
    const auto kind = state.range(0) ? DailyChartKind::proportions : DailyChartKind::stackedHours;
    DailyChartModel model(kind, lastDay);
    model.level = VizDetailLevel::taskSubtaskActivity;
    if (state.range(1)) {
        model.range().choosePreset(ChartRangePreset::allTime, lastDay);
        model.range().chooseWindow(AllTimeWindow::days90);
    }
    for (auto _ : state) benchmark::DoNotOptimize(model.compute(d.entries, d.tasks, lastDay));
}

void BM_CalendarHistoryItems(benchmark::State& state) {
    const Data& d = data();
    for (auto _ : state) {
        const QDate earliest = earliestDateOrToday(d.entries, lastDay);
        benchmark::DoNotOptimize(buildDataSourceForRange(d.entries, d.tasks, localMidnight(earliest),
                                                         localMidnight(lastDay.addDays(1))));
    }
}
}  // namespace

BENCHMARK(BM_Floor_ReadStartAndEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DailyChartRecompute)
    ->ArgNames({"proportions", "paged90"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalendarHistoryItems)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
