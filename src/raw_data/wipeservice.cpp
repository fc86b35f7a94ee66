#include "wipeservice.h"

#include "taskdefaults.h"
#include "model/appointmentmodel.h"
#include "model/taskcategory.h"
#include "store/storemanager.h"

int WipeService::wipeAll(StoreManager& stores) {
    auto tasks = stores.openTyped<TaskCategory>(QStringLiteral("taskCategories"));
    auto entries = stores.openTyped<AppointmentModel>(QStringLiteral("appointmentsBox"));
    Store& todos = stores.open(QStringLiteral("todoItems"));
    Store& meetings = stores.open(QStringLiteral("meetingItems"));
    entries.clear();
    todos.clear();
    meetings.clear();
    tasks.clear();
    const int seeded = seedDefaultTasks(tasks);
    tasks.flush();
    return seeded;
}

int WipeService::seedDefaultTasks(const TypedStore<TaskCategory>& tasks) {
    if (tasks.isNotEmpty()) return 0;
    const auto defaults = TaskDefaults::build();
    for (const auto& t : defaults) tasks.add(t);
    return int(defaults.size());
}
