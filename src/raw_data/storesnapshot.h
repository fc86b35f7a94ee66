#pragma once

#include "model/appointmentmodel.h"
#include "model/entryscan.h"
#include "model/recordlists.h"
#include "model/taskcategory.h"
#include "store/store.h"
#include "store/storekey.h"
#include "store/storemanager.h"
#include "store/typedstore.h"
#include "store/value.h"

#include <QList>
#include <memory>
#include <utility>
#include <vector>

using KeyedValues = std::vector<std::pair<StoreKey, Value>>;

// The content of the four stores as plain lists, in store key order. The
// report and backup builders take this, so they work the same on open stores
// and on files read without a lock.
struct StoreSnapshot {
    TaskList tasks;
    EntryList entries;
    KeyedValues todos;
    KeyedValues meetings;
    // Store files read without opening the stores keep their time entries in
    // this closed store's columns, and `entries` stays empty.
    std::shared_ptr<const Store> entryStore;

    // The time entries, from the store read or else from `entries`; valid
    // while the snapshot lives.
    EntryScan entryScan() const { return entryStore ? EntryScan(*entryStore) : EntryScan(entries); }
    int entryCount() const { return entryStore ? entryStore->length() : int(entries.size()); }

    // Opens the two typed stores (and, when asked, "todoItems" and
    // "meetingItems") through the manager and copies their values.
    static StoreSnapshot fromStores(StoreManager& stores, bool withTodosAndMeetings);

    // The four stores' whole new content, as StoreManager::replaceAll takes
    // it: tasks and time entries under automatic keys 0, 1, 2, ... in list
    // order, to-dos and meetings under their keys.
    std::vector<StoreManager::Content> storeContents() const;
};

// All four stores, opened (or taken open) through the manager.
struct OpenStores {
    TypedStore<TaskCategory> tasks;
    TypedStore<AppointmentModel> entries;
    Store& todos;
    Store& meetings;

    static OpenStores open(StoreManager& stores);
};
