/*
 * Gives typed access to a store by handing calls on to the Store it points to. The view does not
 * own that store, which must outlive it. Records go in wrapped in a Value and come out through a
 * dynamic cast, so a value that is not a T record comes out as a null pointer. A default-made view
 * has no store, and only isValid() may be called on it.
 */
#pragma once

#include "store.h"

#include <QList>
#include <memory>

// A view of a store whose values are all records of type T.
template <class T>
class TypedStore {
public:
    TypedStore() = default;
    explicit TypedStore(Store* store) : m_store(store) {}

    Store& raw() const { return *m_store; }
    bool isValid() const { return m_store != nullptr; }
    int length() const { return m_store->length(); }
    bool isEmpty() const { return m_store->isEmpty(); }
    bool isNotEmpty() const { return m_store->isNotEmpty(); }

    std::shared_ptr<T> get(const StoreKey& key) const { return m_store->get(key).template toRecordOf<T>(); }
    QList<std::shared_ptr<T>> values() const {
        QList<std::shared_ptr<T>> out;
        out.reserve(m_store->length());
        // Records kept in columns arrive as row numbers and are fetched through columnRecord; the
        // other values arrive as key and Value.
        m_store->forEachMerged(
            [&](EntryColumns::Row r) { out.append(std::dynamic_pointer_cast<T>(m_store->columnRecord(r))); },
            [&](const StoreKey&, const Value& v) { out.append(v.template toRecordOf<T>()); });
        return out;
    }
    std::vector<std::pair<StoreKey, std::shared_ptr<T>>> entries() const {
        std::vector<std::pair<StoreKey, std::shared_ptr<T>>> out;
        out.reserve(size_t(m_store->length()));
        m_store->forEach(
            [&out](const StoreKey& k, const Value& v) { out.emplace_back(k, v.template toRecordOf<T>()); });
        return out;
    }
    // Const covers the view's pointer, not the store, so const methods can change records.
    qint64 add(const std::shared_ptr<T>& record) const { return m_store->add(Value(record)); }
    void put(const StoreKey& key, const std::shared_ptr<T>& record) const { m_store->put(key, Value(record)); }
    void remove(const StoreKey& key) const { m_store->remove(key); }
    int clear() const { return m_store->clear(); }
    void flush() const { m_store->flush(); }

private:
    Store* m_store = nullptr;
};
