#include "vizstores.h"

#include "model/appointmentmodel.h"
#include "model/taskcategory.h"
#include "store/storemanager.h"

namespace {
const QString TaskStoreName = QStringLiteral("taskCategories");
const QString EntryStoreName = QStringLiteral("appointmentsBox");
}  // namespace

Store& entryStore(StoreManager& stores) { return stores.open(EntryStoreName); }

VizRecords readVizRecords(StoreManager& stores) {
    VizRecords data;
    data.tasks = TypedStore<TaskCategory>(&stores.open(TaskStoreName)).values();
    data.entries = TypedStore<AppointmentModel>(&stores.open(EntryStoreName)).values();
    return data;
}
