// The aggregation and the exports over 100,000 entries spread across five
// years (--entries=N for another count, over five years per 100,000),
// against the floor of one pass that only reads every entry's start and end.
// Run: build/bench/bench_reports [--entries=N]
#include "raw_data/csvexportservice.h"
#include "raw_data/rawbackupservice.h"
#include "raw_data/taskdefaults.h"
#include "viz/aggregation.h"
#include "viz/cumulativehoursmodel.h"
#include "viz/overviewchart.h"
#include "viz/overviewperiodsstate.h"
#include "viz/overviewtotalsstate.h"
#include "viz/windowtotals.h"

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

// Start of the day in local time. The range ends below are the midnight after the last day wanted,
// so that day is covered whole.
QDateTime midnight(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

// Walks the record objects themselves, while the aggregations below build a column scan in every
// iteration and pay for it in their time.
void BM_Floor_ReadStartAndEnd(benchmark::State& state) {
    const Data& d = data();
    for (auto _ : state) {
        // Milliseconds since 1970 are about 1.8e12 at the end of 2026, so 100,000 entries with two
        // times each add up to at most about 3.6e17, well inside a qint64.
        qint64 sum = 0;
        for (const auto& e : d.entries) sum += e->startTime.ms + e->endTime.ms;
        // Without a use of the sum the compiler could drop the whole loop over the entries.
        benchmark::DoNotOptimize(sum);
    }
}

// Both end days count, hence 89 and not 90: with a last day of 2026-12-31 the range runs from
// 2026-10-03 to midnight of 2027-01-01, which is 90 days.
void BM_DailyStacks_90Days(benchmark::State& state) {
    const Data& d = data();
    for (auto _ : state)
        benchmark::DoNotOptimize(buildDailyStacks(scan(), VizDetailLevel::taskSubtaskActivity, true, d.lookups,
                                                  midnight(lastDay.addDays(-89)), midnight(lastDay.addDays(1))));
}

void BM_PeriodStacks_52Weeks(benchmark::State& state) {
    const Data& d = data();
    // Qt numbers Monday as 1, so a Monday goes back 0 days. Thursday 2026-12-31 (4) goes back 3,
    // to 2026-12-28; 51 weeks earlier is 2026-01-05, and with the current week that makes 52 whole
    // weeks.
    const QDate monday = lastDay.addDays(-(lastDay.dayOfWeek() - 1));
    for (auto _ : state)
        benchmark::DoNotOptimize(buildPeriodStacks(scan(), VizDetailLevel::taskSubtask, true, d.lookups,
                                                   VizPeriod::week, midnight(monday.addDays(-7 * 51)),
                                                   midnight(monday.addDays(7))));
}

void BM_PeriodStacks_52Months(benchmark::State& state) {
    const Data& d = data();
    // Counting from the 1st keeps addMonths from clamping to a shorter month's last day. From
    // 2026-12-01, 51 months back is 2022-09-01, and the end is 2027-01-01: 52 whole months.
    const QDate first(lastDay.year(), lastDay.month(), 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(buildPeriodStacks(scan(), VizDetailLevel::taskSubtask, true, d.lookups,
                                                   VizPeriod::month, midnight(first.addMonths(-51)),
                                                   midnight(first.addMonths(1))));
}

// 364 days back plus the last day itself: 2026-01-01 to 2026-12-31, 365 days.
void BM_WindowTotals_Year(benchmark::State& state) {
    const Data& d = data();
    for (auto _ : state)
        benchmark::DoNotOptimize(buildWindowTotals(scan(), VizDetailLevel::taskSubtaskActivity, false, d.lookups,
                                                   midnight(lastDay.addDays(-364)), midnight(lastDay.addDays(1)), 10));
}

// One full recompute of a summary screen's content, as its redraw does it
// (the widgets' drawing aside).
const QDateTime screenNow(lastDay, QTime(17, 0));

// Argument 0 takes weeks, any other value months.
void BM_Screen_Overview52(benchmark::State& state) {
    const Data& d = data();
    const VizPeriod period = state.range(0) ? VizPeriod::month : VizPeriod::week;
    state.SetLabel(period == VizPeriod::month ? "52 months" : "52 weeks");
    for (auto _ : state) {
        // The calls below change the state, so each iteration starts from a new one and does the
        // same work.
        OverviewPeriodsState s(screenNow);
        s.choosePeriod(period, screenNow);
        s.choosePreset(OverviewRangePreset::allTimePaged, screenNow);
        // Set after both choose calls, so that nothing they do to the state can replace it.
        s.periodWindow = PeriodWindow::p52;
        benchmark::DoNotOptimize(computeOverview(s, scan(), d.tasks, screenNow));
    }
}

// The argument goes straight to chooseView, and the label is picked from the same number.
void BM_Screen_CumulativeYear(benchmark::State& state) {
    const Data& d = data();
    const int view = int(state.range(0));
    state.SetLabel(view == 0 ? "view 0, overall" : "view 1, tasks");
    for (auto _ : state) {
        CumulativeHoursModel m(screenNow);
        m.chooseView(view);
        // Ends at 17:00 on the last day, not at the next midnight as in the year of window totals,
        // so the span is 364 days and 17 hours.
        m.chooseRange(DateRange{midnight(lastDay.addDays(-364)), screenNow});
        m.loadAndBuild(d.tasks, scan());
        benchmark::DoNotOptimize(m.visibleLines());
    }
}

void BM_Screen_WorkloadAllTime(benchmark::State& state) {
    const Data& d = data();
    for (auto _ : state) {
        OverviewTotalsState s(screenNow);
        // One scan serves both the preset and the computation; calling scan() twice would count
        // its cost twice.
        const EntryScan entries = scan();
        s.applyPreset(OverviewTotalsState::Preset::allTime, entries, screenNow);
        benchmark::DoNotOptimize(s.compute(entries, Lookups::fromTasks(d.tasks)));
    }
}

void BM_Csv(benchmark::State& state) {
    const Data& d = data();
    // Benchmark arguments are plain integers, so the registration casts each CsvKind to int and
    // this casts it back.
    const auto kind = CsvKind(state.range(0));
    state.SetLabel(CsvExportService::baseName(kind).toStdString());
    for (auto _ : state) benchmark::DoNotOptimize(CsvReports::buildCsv(kind, d.tasks, scan()));
}

// A sink that only looks at each block, as a disk that costs nothing.
class DiscardingSink final : public ByteSink {
    // Private here, yet reachable through the virtual call in ByteSink. Marking both arguments as
    // used keeps the compiler from discarding the work that produced them.
    void deliver(const char* data, qsizetype size) override {
        benchmark::DoNotOptimize(data);
        benchmark::DoNotOptimize(size);
    }
};

// The backup of the seeded entries: 0 made whole as bytes, 1 streamed.
void BM_Backup(benchmark::State& state) {
    const Data& d = data();
    // Filled before the loop, so the time covers only the making of the backup.
    StoreSnapshot content;
    content.tasks = d.tasks;
    content.entries = d.entries;
    const QDateTime now(lastDay, QTime(12, 0));
    const bool streamed = state.range(0) == 1;
    state.SetLabel(streamed ? "streamed" : "bytes");
    for (auto _ : state) {
        if (streamed) {
            DiscardingSink sink;
            // prepareBackup returns a callable, and the output is produced when that is called
            // with the sink. The flush belongs to the measured work.
            RawBackupService::prepareBackup(content, now)(sink);
            sink.flush();
        } else {
            benchmark::DoNotOptimize(RawBackupService::buildBackup(content, now));
        }
    }
}
}  // namespace

BENCHMARK(BM_Floor_ReadStartAndEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DailyStacks_90Days)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeriodStacks_52Weeks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeriodStacks_52Months)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowTotals_Year)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screen_Overview52)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screen_CumulativeYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screen_WorkloadAllTime)->Unit(benchmark::kMillisecond);
// One run for each kind listed, labelled with the export's base name.
BENCHMARK(BM_Csv)
    ->Arg(int(CsvKind::taskLookup))
    ->Arg(int(CsvKind::rawTimeLog))
    ->Arg(int(CsvKind::weeklyTotals))
    ->Arg(int(CsvKind::dailyTotalsDetailed))
    ->Arg(int(CsvKind::dailyTotalsByTask))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Backup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The BENCHMARK lines register during static initialisation, before main starts, so the list is
// complete by this call.
int main(int argc, char** argv) { return seeded::runBenchmarks(argc, argv); }
