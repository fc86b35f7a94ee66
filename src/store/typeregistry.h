#pragma once

#include "entrycolumns.h"
#include "storerecord.h"
#include "value.h"

#include <QString>
#include <memory>
#include <optional>
#include <typeindex>
#include <utility>
#include <vector>

// The (field number, value) pairs of one record, in the order read or written.
class RecordFields {
public:
    // Sets a field; a number already present keeps the later value.
    void set(int number, Value value);
    // Adds a pair even when the number is present, as a foreign or damaged
    // file may hold it.
    void append(int number, Value value) { m_fields.emplace_back(number, std::move(value)); }
    const Value* find(int number) const;
    const std::vector<std::pair<int, Value>>& all() const { return m_fields; }

private:
    std::vector<std::pair<int, Value>> m_fields;
};

// Converts one record type to and from its numbered fields.
class RecordAdapter {
public:
    virtual ~RecordAdapter() = default;
    virtual int typeId() const = 0;
    virtual std::type_index type() const = 0;
    // Whether the record belongs to this type (exact type or a subtype).
    virtual bool accepts(const StoreRecord& record) const = 0;
    // Every field of the record, in field-number order.
    virtual RecordFields write(const StoreRecord& record) const = 0;
    // Builds the record; fails with an AppError when a required field is
    // missing or holds a value of another kind.
    virtual std::shared_ptr<StoreRecord> read(const RecordFields& fields) const = 0;
};

// Adapter helper for a concrete record type T.
template <class T>
class RecordAdapterFor : public RecordAdapter {
public:
    std::type_index type() const override { return typeid(T); }
    bool accepts(const StoreRecord& record) const override { return dynamic_cast<const T*>(&record) != nullptr; }
};

// A record decoded without its adapter: the type number and fields as stored.
class RawRecord : public StoreRecord {
public:
    RawRecord(int type, RecordFields stored) : typeId(type), fields(std::move(stored)) {}
    QString typeName() const override { return QStringLiteral("RawRecord"); }
    int typeId;
    RecordFields fields;
};

// The registered record types. Program type N is written with tag N + 32.
class TypeRegistry {
public:
    // Fails with "TypeId {n} not allowed." outside 0..223 and when the number
    // is already taken.
    void registerAdapter(std::unique_ptr<RecordAdapter> adapter);
    bool isRegistered(int typeId) const;
    const RecordAdapter* adapterForTypeId(int typeId) const;
    // The exact type's adapter, failing that the first registered one that
    // accepts the record; null when none does.
    const RecordAdapter* adapterFor(const StoreRecord& record) const;

    // The store of that name (not case-sensitive) keeps its records of the
    // layout's type in columns; its other values take the generic path.
    void setEntryLayout(const QString& storeName, EntryLayout layout);
    const EntryLayout* entryLayoutFor(const QString& storeName) const;

private:
    std::vector<std::pair<QString, EntryLayout>> m_layouts;  // lower-case store names
    std::vector<std::unique_ptr<RecordAdapter>> m_adapters;  // in registration order
    const RecordAdapter* m_byId[224] = {};
};

// Field helpers for adapters: the messages name the type and field.
namespace recordfield {
// "a text", "an integer": the kind name with its article, for messages.
QString withArticle(const QString& kindName);
const Value& required(const RecordFields& f, int number, const char* type, const char* name);
QString text(const RecordFields& f, int number, const char* type, const char* name);
std::optional<QString> optionalText(const RecordFields& f, int number, const char* type, const char* name);
std::optional<qint64> optionalInt(const RecordFields& f, int number, const char* type, const char* name);
bool boolean(const RecordFields& f, int number, const char* type, const char* name);
Instant dateTime(const RecordFields& f, int number, const char* type, const char* name);
}  // namespace recordfield
