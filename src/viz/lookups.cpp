/*
 * Resolves task, sub-task and activity ids to names through one hash of shared task pointers; both
 * name lookups go through task(), so an unknown task id ends in their fallback value.
 */
#include "lookups.h"

Lookups Lookups::fromTasks(const TaskList& tasks) {
    Lookups l;
    l.tasksById.reserve(tasks.size());
    for (const auto& t : tasks)
        if (t) l.tasksById.insert(t->id, t);
    return l;
}

const TaskCategory* Lookups::task(const QString& taskId) const {
    auto it = tasksById.constFind(taskId);
    // The raw pointer carries no ownership: it stays valid while this map, or another owner, still
    // holds the task.
    return it == tasksById.constEnd() ? nullptr : it->get();
}

std::optional<QString> Lookups::subTaskName(const QString& taskId, const std::optional<QString>& subTaskId) const {
    if (!subTaskId) return std::nullopt;
    const TaskCategory* t = task(taskId);
    if (!t) return std::nullopt;
    for (const SubTaskItem& s : t->subTasks)
        if (s.id == *subTaskId) return s.name;
    return std::nullopt;
}

QString Lookups::activityLabel(const QString& taskId, const std::optional<QString>& activityId) const {
    const TaskCategory* t = activityId ? task(taskId) : nullptr;
    if (t) {
        for (const ActivityTag& a : t->activities)
            if (a.id == *activityId) return a.label;
    }
    return TaskCategory::NotClassified;
}
