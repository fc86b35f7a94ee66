/*
 * Reads the task and time-entry stores for the charts, either wholly into records or with the
 * entries left in place behind a scan.
 */
#include "vizstores.h"

#include "model/appointmentmodel.h"
#include "model/storenames.h"
#include "model/taskcategory.h"
#include "store/storemanager.h"

Store& entryStore(StoreManager& stores) { return stores.open(storenames::AppointmentsBox); }

VizScan readVizScan(StoreManager& stores) {
    VizScan data;
    data.tasks = TypedStore<TaskCategory>(&stores.open(storenames::TaskCategories)).values();
    data.entries = EntryScan(stores.open(storenames::AppointmentsBox));
    return data;
}

// Builds a record for every entry, unlike readVizScan.
VizRecords readVizRecords(StoreManager& stores) {
    VizRecords data;
    data.tasks = TypedStore<TaskCategory>(&stores.open(storenames::TaskCategories)).values();
    data.entries = TypedStore<AppointmentModel>(&stores.open(storenames::AppointmentsBox)).values();
    return data;
}
