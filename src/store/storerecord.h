#pragma once

#include "storekey.h"

#include <QString>
#include <memory>

class Store;

// Base of the records kept in typed stores. A record remembers the store and
// key it was added to or read from, so it can be saved back in place.
class StoreRecord : public std::enable_shared_from_this<StoreRecord> {
public:
    virtual ~StoreRecord() = default;

    // The record's type name as used in error messages.
    virtual QString typeName() const = 0;

    Store* store() const { return m_store; }
    const StoreKey& key() const { return m_key; }
    bool isInStore() const { return m_store != nullptr; }

    // Puts this record again under its own key. Fails with "This object is
    // currently not in a box." when it belongs to no store.
    void save();
    // Deletes this record's key from its store (same failure).
    void deleteFromStore();

private:
    friend class Store;
    Store* m_store = nullptr;
    StoreKey m_key;
};
