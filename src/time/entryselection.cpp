/*
 * Holds the task, sub-task, activity and times being edited and keeps them consistent as the user
 * changes them. The task list is sorted once at construction, and lookups and choices work on that
 * copy. Choosing a task resets what depended on the previous one, and setting either time can push
 * the end forward. For display an unknown task id falls back to the first task; for saving it does
 * not.
 */
#include "entryselection.h"

#include "model/sortorder.h"
#include "model/taskcategory.h"
#include "platform/localzone.h"

#include <algorithm>

EntrySelection::EntrySelection(const TaskList& tasks) : m_tasks(sortedTasks(tasks)) {}

TaskList EntrySelection::sortedTasks(const TaskList& tasks) { return sortedBySortOrder(tasks); }

QList<SubTaskItem> EntrySelection::sortedSubTasks(const TaskCategory& task) { return sortedBySortOrder(task.subTasks); }

QList<ActivityTag> EntrySelection::sortedActivities(const TaskCategory& task) {
    return sortedBySortOrder(task.activities);
}

std::shared_ptr<TaskCategory> EntrySelection::selectedTask() const {
    if (!taskId) return nullptr;
    if (auto t = timeentry::findTaskById(m_tasks, *taskId)) return t;
    return m_tasks.isEmpty() ? nullptr : m_tasks.first();
}

void EntrySelection::refresh() { activityId = timeentry::activityOrTaskDefault(activityId, selectedTask().get()); }

std::optional<QString> EntrySelection::activityForSaving() const {
    // Looks the id up directly rather than through selectedTask(), so the default activity of a
    // fallback task is not saved with a different task id.
    const auto task = taskId ? timeentry::findTaskById(m_tasks, *taskId) : nullptr;
    return timeentry::activityOrTaskDefault(activityId, task.get());
}

void EntrySelection::copyChoiceTo(TimeEntryWorkingSet& ws) const {
    ws.taskId = taskId;
    ws.subTaskId = subTaskId;
    ws.activityId = activityForSaving();
}

QList<SubTaskItem> EntrySelection::subTaskChoices() const {
    const auto task = selectedTask();
    return task ? sortedSubTasks(*task) : QList<SubTaskItem>{};
}

QList<ActivityTag> EntrySelection::quickChips() const {
    const auto task = selectedTask();
    return task ? task->quickActivities() : QList<ActivityTag>{};
}

QList<ActivityTag> EntrySelection::activityChoices() const {
    const auto task = selectedTask();
    return task ? sortedActivities(*task) : QList<ActivityTag>{};
}

void EntrySelection::chooseTask(const QString& id) {
    taskId = id;
    // The old sub-task belongs to the previous task. An unknown id leaves the activity an empty
    // string, not unset.
    subTaskId.reset();
    const auto task = timeentry::findTaskById(m_tasks, id);
    activityId = task ? task->defaultActivityId() : QString();
}

void EntrySelection::chooseSubTask(const QString& id) { subTaskId = id; }

void EntrySelection::chooseActivity(const QString& id) { activityId = id; }

bool EntrySelection::setStartTime(QTime time) {
    start = localDateTime(start.date(), QTime(time.hour(), time.minute()));
    return keepEndAfterStart();
}

bool EntrySelection::setEndTime(QTime time) {
    end = localDateTime(end.date(), QTime(time.hour(), time.minute()));
    return keepEndAfterStart();
}

bool EntrySelection::keepEndAfterStart() {
    // An equal end also moves: start 10:00 and end 10:00 give 10:30. From 23:45 the end lands at
    // 0:15 on the next day, and a later setEndTime() keeps that date.
    if (end > start) return false;
    end = start.addSecs(30 * 60);
    return true;
}
