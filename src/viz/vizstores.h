#pragma once

#include "lookups.h"
#include "model/entryscan.h"

class Store;
class StoreManager;

// Every task and every time entry, as the visualisation screens read them on
// each redraw.
struct VizRecords {
    TaskList tasks;
    EntryList entries;
};

// Every task and a scan of every time entry, what the visualisation screens
// compute from on each redraw. The scan reads the store in place, making no
// record: use it before the store changes.
struct VizScan {
    TaskList tasks;
    EntryScan entries;
};

// The time-entry store ("appointmentsBox"), opened when it is not open yet.
Store& entryStore(StoreManager& stores);
// All records of "taskCategories" and "appointmentsBox" in store order.
VizRecords readVizRecords(StoreManager& stores);
VizScan readVizScan(StoreManager& stores);
