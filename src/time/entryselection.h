#pragma once

#include "timeentryservice.h"

#include "model/activitytag.h"
#include "model/subtaskitem.h"

#include <QDateTime>
#include <QList>
#include <QTime>

#include <memory>
#include <optional>

// The values a task dialog (task picker, manual entry, edit entry) works on:
// a private copy of the chosen ids and times, with the rules for choosing a
// task, a sub-task, an activity and the start and end times.
class EntrySelection {
public:
    explicit EntrySelection(const TaskList& tasks);

    static TaskList sortedTasks(const TaskList& tasks);
    static QList<SubTaskItem> sortedSubTasks(const TaskCategory& task);
    static QList<ActivityTag> sortedActivities(const TaskCategory& task);

    const TaskList& tasks() const { return m_tasks; }

    // The task the dialog shows choices of: none without a task id; else the
    // task with that id, or the first task when none has it.
    std::shared_ptr<TaskCategory> selectedTask() const;
    // Run before each draw: a selected task fills in an empty activity with
    // its default activity.
    void refresh();

    QList<SubTaskItem> subTaskChoices() const;
    QList<ActivityTag> quickChips() const;
    QList<ActivityTag> activityChoices() const;

    void chooseTask(const QString& taskId);
    void chooseSubTask(const QString& subTaskId);
    void chooseActivity(const QString& activityId);

    // A picked time of day: on the start's (end's) date, seconds dropped; an
    // end that is not after the start becomes start + 30 minutes. True when
    // that rule moved the end, which the dialog then says.
    bool setStartTime(QTime time);
    bool setEndTime(QTime time);

    // The activity to save: the chosen one, or the chosen task's default.
    std::optional<QString> activityForSaving() const;
    // The chosen task, sub-task and activity (as saved) into the calendar's
    // working set.
    void copyChoiceTo(TimeEntryWorkingSet& ws) const;

    QDateTime start;
    QDateTime end;
    std::optional<QString> taskId;
    std::optional<QString> subTaskId;
    std::optional<QString> activityId;

private:
    bool keepEndAfterStart();
    TaskList m_tasks;
};
