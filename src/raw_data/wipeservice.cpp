#include "wipeservice.h"

#include "model/appointmentmodel.h"
#include "model/taskcategory.h"
#include "store/storemanager.h"
#include "storesnapshot.h"
#include "taskdefaults.h"

int WipeService::wipeAll(StoreManager& stores) {
    OpenStores open = OpenStores::open(stores);
    open.entries.clear();
    open.todos.clear();
    open.meetings.clear();
    open.tasks.clear();
    const int seeded = seedDefaultTasks(open.tasks);
    open.tasks.flush();
    return seeded;
}

int WipeService::seedDefaultTasks(const TypedStore<TaskCategory>& tasks) {
    if (tasks.isNotEmpty()) return 0;
    const auto defaults = TaskDefaults::build();
    for (const auto& t : defaults) tasks.add(t);
    return int(defaults.size());
}
