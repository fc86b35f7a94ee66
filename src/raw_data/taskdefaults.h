#pragma once

#include <QList>
#include <memory>

class TaskCategory;

// The built-in catalogue the wipe seeds (seedcatalogues::afterWipe): new
// objects on every call.
class TaskDefaults {
public:
    static QList<std::shared_ptr<TaskCategory>> build();
};
