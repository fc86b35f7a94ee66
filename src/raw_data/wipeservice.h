#pragma once

class StoreManager;

// Empties the four stores and seeds the built-in catalogue again.
class WipeService {
public:
    // Replaces the content of the four stores, all or nothing: the task store
    // then holds the TaskDefaults under keys 0 to 3 and the other three are
    // empty (StoreManager::replaceAll). Returns the number of tasks seeded.
    // A failure, or a crash, leaves every store as it was.
    static int wipeAll(StoreManager& stores);
};
