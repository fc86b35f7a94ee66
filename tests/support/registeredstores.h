#pragma once

#include "model/recordtypes.h"
#include "store/storemanager.h"

// The stores of a folder with the four record types registered, as the
// application and the command line open them.
struct RegisteredStores : StoreManager {
    explicit RegisteredStores(const QString& folder) : StoreManager(folder) { registerRecordTypes(registry()); }
};
