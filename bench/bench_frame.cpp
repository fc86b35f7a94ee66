// The work a screen does beyond its paint, on a store of 1,000,000 seeded time
// entries (--entries=N for another count), to set against one 16 ms frame:
//   - opening the day calendar on today: the window's state, the entries of
//     the shown day and one either side (timeentry::loadDays), their items and
//     the day's layout;
//   - an edit of one of today's entries, and a delete with its undo: the store
//     write, the one item the calendar changes and the day laid out again;
//   - opening each chart screen as it opens (its default span and settings),
//     and the workload summary over all time: the scan of the store and the
//     screen's computation; for the calendar history also its items and the
//     layout of the week it opens on.
// "Today" is the last seeded day, 2026-12-31, at 17:00.
//
//   bench_frame [--entries=N] [Google Benchmark flags]
#include "model/storenames.h"
#include "model/undohistory.h"
#include "platform/clock.h"
#include "platform/localzone.h"
#include "time/daywindowstate.h"
#include "time/timeentryservice.h"
#include "ui/calendar/calendarlayoutcache.h"
#include "viz/calendarhistory.h"
#include "viz/cumulativehoursmodel.h"
#include "viz/dailychartmodel.h"
#include "viz/lookups.h"
#include "viz/overviewchart.h"
#include "viz/overviewperiodsstate.h"
#include "viz/overviewtotalsstate.h"
#include "viz/vizstores.h"

#include "seededentries.h"

#include "benchdefaults.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTime>

namespace {
const QDateTime screenNow(seeded::lastDay, QTime(17, 0));
const QDate today = seeded::lastDay;

// The calendar view's shortest tile, in pixels (CalendarView's floor): the
// layout stretches shorter items to it.
constexpr double MinTileHeight = 18.0;

StoreManager& stores() { return seeded::entryStores(); }

// What the day calendar holds between frames: its working set and the
// layout its view keeps.
struct DayCalendar {
    ManualClock clock{screenNow};
    DayWindowState window{clock};
    TimeEntryWorkingSet ws;
    CalendarLayoutCache layout;
};

// The page's syncSource and its view's reset: every loaded entry becomes a
// calendar item, and the shown days are laid out as the paint asks for them.
void showItems(DayCalendar& c) {
    CalendarItems items;
    items.reserve(c.ws.appointments.size());
    for (const DisplayItemPtr& d : c.ws.appointments)
        items.append(CalendarItem{d->start, d->end, d->subject, d->color, d->id, d->notes});
    c.layout.setItems(items);
    const auto [first, last] = c.window.shownSpan();
    for (QDate d = first; d <= last; d = d.addDays(1)) benchmark::DoNotOptimize(c.layout.tilesFor(d));
}

// Loads the shown days with one either side, as the page does on every load.
void loadShownSpan(DayCalendar& c) {
    const auto [first, last] = c.window.shownSpan();
    timeentry::loadDays(stores(), c.ws, first.addDays(-1), last.addDays(1));
}

void open(DayCalendar& c) {
    c.window.open();
    const double pixelsPerHour = c.window.intervalHeight() * 60.0 / c.window.intervalMinutes();
    c.layout.setWindow(c.window.visibleStartHour(), c.window.visibleEndHour(), MinTileHeight / pixelsPerHour);
    loadShownSpan(c);
    showItems(c);
}

// One of today's stored entries: the key and the record.
std::pair<qint64, std::shared_ptr<AppointmentModel>> todaysEntry(const DayCalendar& c) {
    const auto entries = stores().typed<AppointmentModel>(storenames::AppointmentsBox);
    for (const DisplayItemPtr& d : c.ws.appointments)
        if (d->id && localDateOf(d->start.toDateTime()) == today) return {*d->id, entries.get(*d->id)};
    return {-1, nullptr};
}

void BM_DayCalendar_Open(benchmark::State& state) {
    qint64 items = 0;
    for (auto _ : state) {
        DayCalendar c;
        open(c);
        items = c.ws.appointments.size();
        c.window.close();
    }
    state.counters["items"] = double(items);
}

// Moves the entry's end by a minute and back, alternately, so the store keeps
// the same entries.
void BM_DayCalendar_Edit(benchmark::State& state) {
    DayCalendar c;
    open(c);
    const auto [key, entry] = todaysEntry(c);
    if (!entry) {
        state.SkipWithError("no entry today");
        return;
    }
    const QString id = QString::number(key);
    const QDateTime start = entry->startTime.toDateTime();
    const QDateTime end = entry->endTime.toDateTime();
    bool longer = false;
    for (auto _ : state) {
        longer = !longer;
        timeentry::updateAppointmentByIdAndRefresh(stores(), c.ws, id, start, longer ? end.addSecs(60) : end,
                                                   entry->taskId, entry->subTaskId, entry->activityId);
        showItems(c);
    }
    timeentry::updateAppointmentByIdAndRefresh(stores(), c.ws, id, start, end, entry->taskId, entry->subTaskId,
                                               entry->activityId);
    c.window.close();
}

// The delete as the page makes it undoable, then the undo and the reload of
// the shown days that follows it.
void BM_DayCalendar_DeleteAndUndo(benchmark::State& state) {
    DayCalendar c;
    open(c);
    const qint64 key = todaysEntry(c).first;
    if (key < 0) {
        state.SkipWithError("no entry today");
        return;
    }
    const QString id = QString::number(key);
    Store& entries = stores().open(storenames::AppointmentsBox);
    UndoHistory history;
    history.setWriter(entries.name(), undo::storeWriter(entries));
    for (auto _ : state) {
        std::optional<Value> before = undo::recordAt(entries, StoreKey(key));
        timeentry::deleteAppointmentByIdAndRefresh(stores(), c.ws, id);
        std::optional<Value> after = undo::recordAt(entries, StoreKey(key));
        history.push(RecordChange{entries.name(), StoreKey(key), std::move(before), std::move(after),
                                  QStringLiteral("Entry deleted.")});
        showItems(c);
        if (!history.undo()) state.SkipWithError("nothing to undo");
        loadShownSpan(c);
        showItems(c);
    }
    if (!entries.containsKey(key)) state.SkipWithError("the entry did not come back");
    c.window.close();
}

// Arguments: 0 stacked hours, 1 proportions; each opens on the last 7 days.
void BM_Chart_Daily(benchmark::State& state) {
    const auto kind = state.range(0) ? DailyChartKind::proportions : DailyChartKind::stackedHours;
    state.SetLabel(state.range(0) ? "proportions, last 7 days" : "hours, last 7 days");
    for (auto _ : state) {
        DailyChartModel model(kind, today);
        const VizScan records = readVizScan(stores());
        benchmark::DoNotOptimize(model.compute(records.entries, records.tasks, today));
    }
}

void BM_Chart_Overview(benchmark::State& state) {
    for (auto _ : state) {
        OverviewPeriodsState s(screenNow);
        const VizScan records = readVizScan(stores());
        benchmark::DoNotOptimize(computeOverview(s, records.entries, records.tasks, screenNow));
    }
}

void BM_Chart_Cumulative(benchmark::State& state) {
    for (auto _ : state) {
        CumulativeHoursModel m(screenNow);
        m.beginLoad();
        const VizScan records = readVizScan(stores());
        m.loadAndBuild(records.tasks, records.entries);
        benchmark::DoNotOptimize(m.visibleLines());
    }
}

// Arguments: 0 as it opens (the last 28 days), 1 after choosing "all time".
void BM_Chart_WorkloadSummary(benchmark::State& state) {
    const bool allTime = state.range(0) != 0;
    state.SetLabel(allTime ? "all time" : "last 28 days");
    for (auto _ : state) {
        OverviewTotalsState s(screenNow);
        const VizScan records = readVizScan(stores());
        if (allTime) s.applyPreset(OverviewTotalsState::Preset::allTime, records.entries, screenNow);
        benchmark::DoNotOptimize(s.compute(records.entries, Lookups::fromTasks(records.tasks)));
    }
}

// The history opens on the week of today (Monday to Sunday, 6:00 to 21:00,
// an hour per 60 pixels): its bounds need the earliest entry, and only the
// week's entries become items, which the view indexes and lays out.
void BM_Chart_CalendarHistory(benchmark::State& state) {
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    qint64 items = 0;
    for (auto _ : state) {
        const VizScan records = readVizScan(stores());
        const QDate earliest = earliestDateOrToday(records.entries, today);
        benchmark::DoNotOptimize(historyBounds(earliest, today));
        const QList<HistoryItem> history =
            buildShownItems(records.entries, records.tasks, monday, monday.addDays(6), earliest, today);
        CalendarItems calendarItems;
        calendarItems.reserve(history.size());
        for (const HistoryItem& h : history)
            calendarItems.append(CalendarItem{h.start, h.end, h.subject, h.color, std::nullopt, QString()});
        CalendarLayoutCache layout;
        layout.setWindow(dayTimeWindowStartHour(DayTimeWindow::sixToNine),
                         dayTimeWindowEndHour(DayTimeWindow::sixToNine), MinTileHeight / 60.0);
        layout.setItems(calendarItems);
        for (int i = 0; i < 7; ++i) benchmark::DoNotOptimize(layout.tilesFor(monday.addDays(i)));
        items = calendarItems.size();
    }
    state.counters["items"] = double(items);
}
}  // namespace

BENCHMARK(BM_DayCalendar_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayCalendar_Edit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayCalendar_DeleteAndUndo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chart_Daily)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chart_Overview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chart_Cumulative)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chart_WorkloadSummary)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chart_CalendarHistory)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    bench::takeEntryCount(&argc, argv, 1000000);
    pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    bench::initialize(&argc, argv, 1000000);
    stores();  // build the store outside the measurements
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
