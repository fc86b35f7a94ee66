#pragma once
// The seeded entries the report and screen benchmarks share: 100,000 entries
// (or the count --entries asks for, see benchdefaults.h) over five years per
// 100,000, mostly working hours, some crossing midnight, about half with a
// sub-task, in start order like a store filled as time went by. The span grows
// with the count, so that a day, a week or a year holds as many entries at
// every size and only what reads all of them grows.
#include "benchdefaults.h"
#include "model/appointmentmodel.h"
#include "model/recordlists.h"
#include "model/recordtypes.h"
#include "model/storenames.h"
#include "model/taskcategory.h"
#include "raw_data/taskdefaults.h"
#include "store/storemanager.h"
#include "viz/lookups.h"

#include <QDate>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTime>
#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace seeded {
inline const QDate lastDay(2026, 12, 31);
// 1,826 days (2022-01-01 on) per 100,000 entries.
inline QDate firstDay() {
    const qint64 days = std::max<qint64>(1, qint64(1826) * bench::entryCount() / 100000);
    return lastDay.addDays(1 - days);
}

struct Data {
    TaskList tasks;
    EntryList entries;
    Lookups lookups;
};

inline const Data& data() {
    static const Data d = [] {
        Data out;
        out.tasks = TaskDefaults::build();
        out.lookups = Lookups::fromTasks(out.tasks);
        std::mt19937_64 rng(20261215);
        auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const QDate first = firstDay();
        const int days = int(first.daysTo(lastDay)) + 1;
        const int count = bench::entryCount();
        std::vector<std::pair<qint64, std::shared_ptr<AppointmentModel>>> made;
        made.reserve(size_t(count));
        out.entries.reserve(count);
        for (int i = 0; i < count; ++i) {
            const QDate day = first.addDays(uniform(0, days - 1));
            const bool late = uniform(1, 100) <= 3;
            const QDateTime start(
                day, late ? QTime(23, uniform(0, 59)) : QTime(uniform(7, 18), uniform(0, 59), uniform(0, 59)));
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

// The same entries in a time-entry store (keys 0, 1, … in start order), held
// in columns as the screens read them, beside a "taskCategories" store of the
// tasks; in a temporary folder for the program's life.
inline StoreManager& entryStores() {
    struct Holder {
        QTemporaryDir dir;
        StoreManager manager{dir.path()};
        Holder() {
            registerRecordTypes(manager.registry());
            auto tasks = manager.openTyped<TaskCategory>(storenames::TaskCategories);
            for (const auto& t : data().tasks) tasks.add(t);
            Store& store = manager.open(storenames::AppointmentsBox);
            std::vector<Store::Pair> batch;
            batch.reserve(50000);
            for (const auto& e : data().entries) {
                batch.emplace_back(StoreKey(qint64(batch.size()) + store.length()), Value(e));
                if (batch.size() == 50000) {
                    store.putAll(batch);
                    batch.clear();
                }
            }
            store.putAll(batch);
        }
    };
    static Holder holder;
    return holder.manager;
}

inline const Store& entryStore() { return entryStores().open(storenames::AppointmentsBox); }

// The main of a program that measures over the seeded entries: they are made
// before the first measurement, so none pays for them.
inline int runBenchmarks(int argc, char** argv) {
    bench::initialize(&argc, argv);
    entryStore();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
}  // namespace seeded
