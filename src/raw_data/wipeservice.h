#pragma once

class StoreManager;
template <class T>
class TypedStore;
class TaskCategory;

// Empties the four stores and seeds the built-in catalogue again.
class WipeService {
public:
    // Clears "appointmentsBox", "todoItems", "meetingItems" and
    // "taskCategories" in that order, seeds TaskDefaults into the empty task
    // store, flushes it and returns the number of tasks seeded. A failure ends
    // the wipe at that step; stores cleared before it stay cleared.
    static int wipeAll(StoreManager& stores);

private:
    static int seedDefaultTasks(const TypedStore<TaskCategory>& tasks);
};
