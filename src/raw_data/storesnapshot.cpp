#include "storesnapshot.h"

#include "store/storemanager.h"

StoreSnapshot StoreSnapshot::fromStores(StoreManager& stores, bool withTodosAndMeetings) {
    StoreSnapshot s;
    s.tasks = stores.openTyped<TaskCategory>(QStringLiteral("taskCategories")).values();
    s.entries = stores.openTyped<AppointmentModel>(QStringLiteral("appointmentsBox")).values();
    if (withTodosAndMeetings) {
        s.todos = stores.open(QStringLiteral("todoItems")).entries();
        s.meetings = stores.open(QStringLiteral("meetingItems")).entries();
    }
    return s;
}

OpenStores OpenStores::open(StoreManager& stores) {
    return OpenStores{stores.openTyped<TaskCategory>(QStringLiteral("taskCategories")),
                      stores.openTyped<AppointmentModel>(QStringLiteral("appointmentsBox")),
                      stores.open(QStringLiteral("todoItems")), stores.open(QStringLiteral("meetingItems"))};
}
