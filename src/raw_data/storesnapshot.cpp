#include "storesnapshot.h"

#include "model/storenames.h"
#include "store/storemanager.h"

StoreSnapshot StoreSnapshot::fromStores(StoreManager& stores, bool withTodosAndMeetings) {
    StoreSnapshot s;
    s.tasks = stores.openTyped<TaskCategory>(storenames::TaskCategories).values();
    s.entries = stores.openTyped<AppointmentModel>(storenames::AppointmentsBox).values();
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
