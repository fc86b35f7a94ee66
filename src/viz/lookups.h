#pragma once

#include "model/appointmentmodel.h"
#include "model/recordlists.h"
#include "model/taskcategory.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

// Read-only view of the task catalogue for labelling segments.
class Lookups {
public:
    Lookups() = default;
    // Tasks in store order; a later task with the same id replaces an earlier
    // one. Null pointers are skipped.
    static Lookups fromTasks(const TaskList& tasks);

    QHash<QString, std::shared_ptr<const TaskCategory>> tasksById;

    const TaskCategory* task(const QString& taskId) const;
    // Name of the first sub-task with that id, or none.
    std::optional<QString> subTaskName(const QString& taskId, const std::optional<QString>& subTaskId) const;
    // Label of the first activity with that id; "Not Classified" when the task,
    // the id or the activity is missing.
    QString activityLabel(const QString& taskId, const std::optional<QString>& activityId) const;
};
