#pragma once
// The seeded entries the report and screen benchmarks share: 100,000 entries
// over five years, mostly working hours, some crossing midnight, about half
// with a sub-task, in start order like a store filled as time went by.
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
inline const QDate firstDay = lastDay.addYears(-5).addDays(1);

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
        const int days = int(firstDay.daysTo(lastDay)) + 1;
        std::vector<std::pair<qint64, std::shared_ptr<AppointmentModel>>> made;
        made.reserve(100000);
        for (int i = 0; i < 100000; ++i) {
            const QDate day = firstDay.addDays(uniform(0, days - 1));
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
// in columns as the screens read them; in a temporary folder for the
// program's life.
inline const Store& entryStore() {
    struct Holder {
        QTemporaryDir dir;
        StoreManager manager{dir.path()};
        Holder() {
            registerRecordTypes(manager.registry());
            Store& store = manager.open(storenames::AppointmentsBox);
            std::vector<Store::Pair> batch;
            for (const auto& e : data().entries) {
                batch.emplace_back(StoreKey(qint64(batch.size()) + store.length()), Value(e));
                if (batch.size() == 1000) {
                    store.putAll(batch);
                    batch.clear();
                }
            }
            store.putAll(batch);
        }
    };
    static Holder holder;
    return holder.manager.open(storenames::AppointmentsBox);
}
}  // namespace seeded
