#pragma once

#include "store/typedstore.h"
#include "taskcategory.h"

// The catalogue's sort-order repair, run by every screen that opens the task
// catalogue for ordering (the day calendar, the task settings). Task orders
// that are not 0 to n - 1, each present and none repeated, are renumbered in
// key order (not in the order the broken values suggest), each such task
// repaired as at construction (sub-tasks and activities numbered by
// position); otherwise sub-task or activity orders that are not a valid order
// (a missing one counting as its position) are renumbered by position. Each change is written on a copy, so
// a failed write leaves the stored object as the file has it. Returns whether
// anything was written. Throws AppError.
bool repairTaskSortOrders(const TypedStore<TaskCategory>& store);
