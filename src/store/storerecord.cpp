/*
 * Saves a record to, or deletes it from, the store it remembers; without one, both throw before
 * touching anything.
 */
#include "storerecord.h"

#include "apperror.h"
#include "store.h"

void StoreRecord::save() {
    if (!m_store) throw AppError(QStringLiteral("This object is currently not in a box."));
    m_store->put(m_key, Value(shared_from_this()));
}

void StoreRecord::deleteFromStore() {
    if (!m_store) throw AppError(QStringLiteral("This object is currently not in a box."));
    m_store->remove(m_key);
}
