#pragma once

// The store of demo time entries that the store and start-up benchmarks
// measure (100,000 unless --entries asks for another count, see
// benchdefaults.h): the demo catalogue and its entries, written in batches of
// 50,000 frames. Returns the entries written, key i holding entries[i].
#include "benchdefaults.h"
#include "cli/demodata.h"
#include "model/recordtypes.h"
#include "model/storenames.h"
#include "store/storemanager.h"

#include <QDate>
#include <QString>
#include <vector>

namespace seeded {
// The demo's entries, oldest first, over as many days as the count needs:
// 30,000 days give a little over 100,000, so that count keeps the store of
// earlier runs; a larger one reaches further back in time at the same
// number of entries a day.
inline std::vector<std::shared_ptr<AppointmentModel>> demoEntries(
    const std::vector<std::shared_ptr<TaskCategory>>& tasks, int count) {
    int days = 30000;
    for (;;) {
        DemoData demo(42);
        demo.catalogue();  // the entries follow the catalogue's draws, as before
        auto entries = demo.entries(tasks, QDate(2026, 3, 7), days);
        if (entries.size() >= size_t(count)) {
            entries.resize(size_t(count));
            return entries;
        }
        days = int(qint64(days) * count / qint64(std::max<size_t>(entries.size(), 1)) * 21 / 20 + 1);
    }
}

inline std::vector<std::shared_ptr<AppointmentModel>> writeAppointmentStore(const QString& directory) {
    const int count = bench::entryCount();
    DemoData demo(42);
    const auto tasks = demo.catalogue();
    auto entries = demoEntries(tasks, count);
    StoreManager manager(directory);
    registerRecordTypes(manager.registry());
    auto taskStore = manager.openTyped<TaskCategory>(storenames::TaskCategories);
    for (const auto& t : tasks) taskStore.add(t);
    Store& store = manager.open(storenames::AppointmentsBox);
    std::vector<Store::Pair> batch;
    batch.reserve(50000);
    for (int i = 0; i < count; ++i) {
        batch.emplace_back(StoreKey(i), Value(entries[size_t(i)]));
        if (batch.size() == 50000 || i == count - 1) {
            store.putAll(batch);
            batch.clear();
        }
    }
    return entries;
}
}  // namespace seeded
