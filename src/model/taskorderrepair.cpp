/*
 * Checks the sort orders of the whole catalogue first and then rewrites the tasks that need it.
 * One bad task order makes every task be rewritten, whereas bad orders inside a task affect that
 * task alone.
 */
#include "taskorderrepair.h"

#include <QSet>

namespace {
// Orders are valid when each (a missing one counting as its position) lies in
// 0..n-1 and none repeats.
template <class T>
bool ordersValid(const QList<T>& items) {
    const int n = int(items.size());
    QSet<int> seen;
    for (int i = 0; i < n; ++i) {
        // A missing order takes its index: a missing one followed by 0 counts as 0, 0 and is
        // invalid.
        const int o = items[i].sortOrder.value_or(i);
        if (o < 0 || o >= n || seen.contains(o)) return false;
        seen.insert(o);
    }
    return true;
}

template <class T>
void renumber(QList<T>& items) {
    for (int i = 0; i < items.size(); ++i) items[i].sortOrder = i;
}
}  // namespace

bool repairTaskSortOrders(const TypedStore<TaskCategory>& store) {
    const auto entries = store.entries();
    const int n = int(entries.size());
    QSet<int> seen;
    bool healthy = true;
    for (const auto& [key, task] : entries) {
        const std::optional<int> o = task->sortOrder;
        // Unlike in ordersValid, a missing task order counts as broken. Orders 0, 2, 2 fail at the
        // third task and become 0, 1, 2.
        if (!o || *o < 0 || *o >= n || seen.contains(*o)) {
            healthy = false;
            break;
        }
        seen.insert(*o);
    }
    bool wrote = false;
    int i = 0;
    for (const auto& [key, task] : entries) {
        const int position = i++;
        const bool subTasksValid = ordersValid(task->subTasks);
        const bool activitiesValid = ordersValid(task->activities);
        if (healthy && subTasksValid && activitiesValid) continue;
        auto copy = std::make_shared<TaskCategory>(*task);
        if (!healthy) {
            copy->sortOrder = position;
            copy->repair();
        } else {
            if (!subTasksValid) renumber(copy->subTasks);
            if (!activitiesValid) renumber(copy->activities);
        }
        store.put(key, copy);
        wrote = true;
    }
    // One flush covers all the puts, and a healthy catalogue causes none.
    if (wrote) store.flush();
    return wrote;
}
