#pragma once

#include <QList>
#include <memory>

class TaskCategory;

// The built-in catalogue the wipe seeds: Teaching, Research, Supervision and
// Media with their sub-tasks and activities, new objects on every call.
class TaskDefaults {
public:
    static QList<std::shared_ptr<TaskCategory>> build();
};
