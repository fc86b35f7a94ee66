#pragma once

#include "store.h"
#include "typedstore.h"
#include "typeregistry.h"

#include <QString>
#include <map>
#include <memory>

// The record store of one directory: the registered record types and every
// store opened by name. Stores stay open until the manager is destroyed.
class StoreManager {
public:
    // Prepares the directory (trailing separator removed, created with its
    // parents when missing).
    explicit StoreManager(const QString& directory);
    ~StoreManager();
    StoreManager(const StoreManager&) = delete;
    StoreManager& operator=(const StoreManager&) = delete;

    const QString& directory() const { return m_directory; }
    TypeRegistry& registry() { return m_registry; }
    const TypeRegistry& registry() const { return m_registry; }

    // Opens the store (or returns the open one); the name is not case-sensitive.
    Store& open(const QString& name);
    // Opens a store whose values must all be records of type T.
    template <class T>
    TypedStore<T> openTyped(const QString& name) {
        Store& s = open(name);
        s.forEach([&](const StoreKey& k, const Value& v) {
            if (!v.isRecord() || !dynamic_cast<const T*>(v.toRecord().get()))
                throw AppError(QStringLiteral("Store \"%1\" holds %2 under key %3 where a record of its type belongs.")
                                   .arg(s.name(), recordfield::withArticle(v.kindName()), k.toString()));
        });
        return TypedStore<T>(&s);
    }
    // The open store of that name; a store that is not open is an error.
    Store& store(const QString& name) const;
    template <class T>
    TypedStore<T> typed(const QString& name) const {
        return TypedStore<T>(&store(name));
    }
    bool isOpen(const QString& name) const;
    void closeAll();

private:
    QString m_directory;
    TypeRegistry m_registry;
    std::map<QString, std::unique_ptr<Store>> m_stores;
};
