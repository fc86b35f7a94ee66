#pragma once

// The store of 100,000 demo time entries that the store and start-up
// benchmarks measure: the demo catalogue and its entries, written in batches
// of 1,000 frames. Returns the entries written, key i holding entries[i].
#include "cli/demodata.h"
#include "model/recordtypes.h"
#include "model/storenames.h"
#include "store/storemanager.h"

#include <QDate>
#include <QString>
#include <vector>

namespace seeded {
inline constexpr int StoreEntryCount = 100000;

inline std::vector<std::shared_ptr<AppointmentModel>> writeAppointmentStore(const QString& directory) {
    DemoData demo(42);
    const auto tasks = demo.catalogue();
    auto entries = demo.entries(tasks, QDate(2026, 3, 7), 30000);
    entries.resize(StoreEntryCount);
    StoreManager manager(directory);
    registerRecordTypes(manager.registry());
    auto taskStore = manager.openTyped<TaskCategory>(storenames::TaskCategories);
    for (const auto& t : tasks) taskStore.add(t);
    Store& store = manager.open(storenames::AppointmentsBox);
    std::vector<Store::Pair> batch;
    for (int i = 0; i < StoreEntryCount; ++i) {
        batch.emplace_back(StoreKey(i), Value(entries[size_t(i)]));
        if (batch.size() == 1000 || i == StoreEntryCount - 1) {
            store.putAll(batch);
            batch.clear();
        }
    }
    return entries;
}
}  // namespace seeded
