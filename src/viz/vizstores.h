#pragma once

#include "lookups.h"

class Store;
class StoreManager;

// Every task and every time entry, as the visualisation screens read them on
// each redraw.
struct VizRecords {
    TaskList tasks;
    EntryList entries;
};

// The time-entry store ("appointmentsBox"), opened when it is not open yet.
Store& entryStore(StoreManager& stores);
// All records of "taskCategories" and "appointmentsBox" in store order.
VizRecords readVizRecords(StoreManager& stores);
