// Searching the entries of the day calendar (Ctrl+F) on the seeded store of
// 100,000 entries: making the search (folding every entry's text once, what
// opening the search costs) and one keystroke's scan, for a word typed letter
// by letter, a word found in notes or nowhere, and two words.
#include "model/appointmentmodel.h"
#include "model/recordtypes.h"
#include "model/sortorder.h"
#include "model/storenames.h"
#include "model/taskcategory.h"
#include "platform/localzone.h"
#include "seededstore.h"
#include "store/storemanager.h"
#include "time/entrysearch.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <optional>

namespace {

struct Fixture {
    QTemporaryDir dir;
    TaskList tasks;
    EntrySearch::Entries entries;
    std::optional<EntrySearch> search;

    Fixture() {
        seeded::writeAppointmentStore(dir.path());
        StoreManager manager(dir.path());
        registerRecordTypes(manager.registry());
        tasks = sortedBySortOrder(manager.openTyped<TaskCategory>(storenames::TaskCategories).values());
        for (auto& [key, entry] : manager.openTyped<AppointmentModel>(storenames::AppointmentsBox).entries())
            entries.emplace_back(key.toInt(), std::move(entry));
        search.emplace(tasks, entries);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_MakeSearch(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        EntrySearch s(f.tasks, f.entries);
        benchmark::DoNotOptimize(s.size());
    }
    state.counters["entries"] = double(f.entries.size());
}

void BM_Keystroke(benchmark::State& state, const QString& query) {
    Fixture& f = fixture();
    int total = 0;
    for (auto _ : state) {
        const EntrySearch::Result r = f.search->find(query);
        total = r.total;
        benchmark::DoNotOptimize(r.rows.size());
    }
    state.counters["matches"] = total;
}

}  // namespace

int main(int argc, char** argv) {
    pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("BM_MakeSearch", BM_MakeSearch)->Unit(benchmark::kMillisecond)->MinTime(2);
    // The first task's name, typed one letter at a time (as each keystroke
    // searches again), then the same in capitals.
    const QString name = EntrySearch::fold(fixture().tasks.first()->name);
    QStringList queries;
    for (int n = 1; n <= qMin(5, int(name.size())); ++n) queries << name.left(n);
    queries << name.toUpper() << QStringLiteral("meeting") << QStringLiteral("zzzz") << name + QStringLiteral(" admin");
    for (const QString& q : queries) {
        const std::string label = ("BM_Keystroke/\"" + q + "\"").toStdString();
        benchmark::RegisterBenchmark(label.c_str(), [q](benchmark::State& state) {
            BM_Keystroke(state, q);
        })->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
