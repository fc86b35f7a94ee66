/*
 * Moves the four stores' content between the store manager and plain lists: fromStores copies it
 * out, and storeContents arranges it as replacement content for all four.
 */
#include "storesnapshot.h"

#include "model/storenames.h"
#include "store/storemanager.h"

StoreSnapshot StoreSnapshot::fromStores(StoreManager& stores, bool withTodosAndMeetings) {
    StoreSnapshot s;
    s.tasks = stores.openTyped<TaskCategory>(storenames::TaskCategories).values();
    s.entries = stores.openTyped<AppointmentModel>(storenames::AppointmentsBox).values();
    // Without the flag both lists stay empty, so such a snapshot must not go through
    // storeContents() to replaceAll: that would empty these two stores.
    if (withTodosAndMeetings) {
        s.todos = stores.open(storenames::TodoItems).entries();
        s.meetings = stores.open(storenames::MeetingItems).entries();
    }
    return s;
}

OpenStores OpenStores::open(StoreManager& stores) {
    return OpenStores{stores.openTyped<TaskCategory>(storenames::TaskCategories),
                      stores.openTyped<AppointmentModel>(storenames::AppointmentsBox),
                      stores.open(storenames::TodoItems), stores.open(storenames::MeetingItems)};
}

std::vector<StoreManager::Content> StoreSnapshot::storeContents() const {
    std::vector<StoreManager::Content> out(4);
    out[0].storeName = storenames::TaskCategories;
    for (const auto& t : tasks) out[0].pairs.emplace_back(StoreKey(qint64(out[0].pairs.size())), Value(t));
    out[1].storeName = storenames::AppointmentsBox;
    // Earlier keys are dropped: the new key is the number of entries added so far, so entries
    // stored under 3 and 7 become 0 and 1.
    auto addEntry = [&](const Value& e) { out[1].pairs.emplace_back(StoreKey(qint64(out[1].pairs.size())), e); };
    for (const auto& e : entries) addEntry(Value(e));
    if (entryStore) entryStore->forEach([&](const StoreKey&, const Value& e) { addEntry(e); });
    out[2].storeName = storenames::TodoItems;
    out[2].pairs = todos;
    out[3].storeName = storenames::MeetingItems;
    out[3].pairs = meetings;
    return out;
}
