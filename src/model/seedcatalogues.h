#pragma once

#include "recordlists.h"

// The three starter catalogues, each for the moment it is used. Every call
// builds new objects, so a caller may store them as they are.
namespace seedcatalogues {
// What the first start of the application stores when the task store is
// empty: four tasks, each with a quick list of activities.
TaskList atFirstStart();
// What task settings stores when it opens on an empty task store: the four
// task names alone, in order.
TaskList forTaskSettings();
// What the wipe of all data leaves behind: four tasks with sub-tasks and
// activities.
TaskList afterWipe();
}  // namespace seedcatalogues
