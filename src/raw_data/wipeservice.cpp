/*
 * Builds a snapshot holding only the default tasks; its empty lists clear the other stores.
 */
#include "wipeservice.h"

#include "store/storemanager.h"
#include "storesnapshot.h"
#include "taskdefaults.h"

int WipeService::wipeAll(StoreManager& stores) {
    StoreSnapshot wiped;
    wiped.tasks = TaskDefaults::build();
    stores.replaceAll(wiped.storeContents());
    return int(wiped.tasks.size());
}
