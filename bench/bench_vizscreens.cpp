// One full recompute of each visualisation screen's model (range, stacks,
// bars, legend, axis maximum and every tooltip text, or the calendar's
// bounds and shown items) over 100,000 entries spread across five years
// (--entries=N for another count, over five years per 100,000), against the
// floor of one pass that only reads every entry's start and end.
// Run: build/bench/bench_vizscreens [--entries=N]
#include "raw_data/taskdefaults.h"
#include "viz/calendarhistory.h"
#include "viz/dailychartmodel.h"
#include "viz/vizdates.h"

#include "seededentries.h"

#include "benchdefaults.h"

#include <benchmark/benchmark.h>

#include <QTime>
#include <algorithm>
#include <random>

namespace {
using seeded::lastDay;
using Data = seeded::Data;
const Data& data() { return seeded::data(); }
// What a screen's redraw computes from: a scan of the store's columns.
EntryScan scan() { return EntryScan(seeded::entryStore()); }

void BM_Floor_ReadStartAndEnd(benchmark::State& state) {
    const Data& d = data();
    for (auto _ : state) {
        qint64 sum = 0;
        for (const auto& e : d.entries) sum += e->startTime.ms + e->endTime.ms;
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
    for (auto _ : state) benchmark::DoNotOptimize(model.compute(scan(), d.tasks, lastDay));
}

// What the calendar history computes when it opens or redraws: the earliest
// day for its bounds and the items of the week on screen (today's).
void BM_CalendarHistoryItems(benchmark::State& state) {
    const Data& d = data();
    const QDate monday = lastDay.addDays(1 - lastDay.dayOfWeek());
    for (auto _ : state) {
        const EntryScan entries = scan();
        const QDate earliest = earliestDateOrToday(entries, lastDay);
        benchmark::DoNotOptimize(buildShownItems(entries, d.tasks, monday, monday.addDays(6), earliest, lastDay));
    }
}

// The items of every entry from the earliest day to today, what the screen
// built on each redraw before it held only the shown week.
void BM_CalendarHistoryItemsAllDays(benchmark::State& state) {
    const Data& d = data();
    for (auto _ : state) {
        const EntryScan entries = scan();
        const QDate earliest = earliestDateOrToday(entries, lastDay);
        benchmark::DoNotOptimize(
            buildDataSourceForRange(entries, d.tasks, localMidnight(earliest), localMidnight(lastDay.addDays(1))));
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
BENCHMARK(BM_CalendarHistoryItemsAllDays)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) { return seeded::runBenchmarks(argc, argv); }
