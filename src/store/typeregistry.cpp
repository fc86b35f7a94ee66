/*
 * Holds the numbered fields of a record and the tables that lead from type numbers, record objects
 * and store names to adapters and layouts. An adapter's read can take its fields through the
 * recordfield helpers, which look a number up with find, check the kind and throw an AppError
 * naming type and field. Registration fills two tables: m_adapters owns the adapters and keeps
 * their order, while m_byId points into them by number.
 */
#include "typeregistry.h"

#include "apperror.h"
#include "storerecord.h"

void RecordFields::set(int number, Value value) {
    for (auto& [n, v] : m_fields) {
        if (n == number) {
            v = std::move(value);
            return;
        }
    }
    m_fields.emplace_back(number, std::move(value));
}

// With pairs added by append, a number can occur twice, and the first one is returned. The pointer
// goes into m_fields, so a later set or append can invalidate it.
const Value* RecordFields::find(int number) const {
    for (const auto& [n, v] : m_fields)
        if (n == number) return &v;
    return nullptr;
}

void TypeRegistry::registerAdapter(std::unique_ptr<RecordAdapter> adapter) {
    const int id = adapter->typeId();
    // The upper bound fits both the 224 slots of m_byId and the one-byte tag: 223 + 32 = 255.
    if (id < 0 || id > 223) throw AppError(QStringLiteral("TypeId %1 not allowed.").arg(id));
    if (m_byId[id]) throw AppError(QStringLiteral("There is already a record type registered for typeId %1.").arg(id));
    // The plain pointer is taken before the move below, which leaves the unique_ptr empty.
    m_byId[id] = adapter.get();
    m_adapters.push_back(std::move(adapter));
}

void TypeRegistry::setEntryLayout(const QString& storeName, EntryLayout layout) {
    const QString name = storeName.toLower();
    for (auto& [n, l] : m_layouts)
        if (n == name) {
            // Assigned in place, so pointers handed out by entryLayoutFor then see the new layout;
            // adding a new name may move the layouts and invalidate them.
            l = std::move(layout);
            return;
        }
    m_layouts.emplace_back(name, std::move(layout));
}

const EntryLayout* TypeRegistry::entryLayoutFor(const QString& storeName) const {
    for (const auto& [n, l] : m_layouts)
        if (n.compare(storeName, Qt::CaseInsensitive) == 0) return &l;
    return nullptr;
}

bool TypeRegistry::isRegistered(int typeId) const { return adapterForTypeId(typeId) != nullptr; }

const RecordAdapter* TypeRegistry::adapterForTypeId(int typeId) const {
    return typeId >= 0 && typeId < 224 ? m_byId[typeId] : nullptr;
}

const RecordAdapter* TypeRegistry::adapterFor(const StoreRecord& record) const {
    // typeid of a polymorphic reference gives the object's real type. Exact matches go first, so a
    // base type registered earlier does not claim a subtype that has its own adapter.
    const std::type_index exact(typeid(record));
    for (const auto& a : m_adapters)
        if (a->type() == exact) return a.get();
    for (const auto& a : m_adapters)
        if (a->accepts(record)) return a.get();
    return nullptr;
}

namespace recordfield {
QString withArticle(const QString& kindName) {
    // The empty test must come first, as front() needs at least one character.
    const bool vowel = !kindName.isEmpty() && QStringLiteral("aeiouAEIOU").contains(kindName.front());
    return (vowel ? QStringLiteral("an ") : QStringLiteral("a ")) + kindName;
}

namespace {
[[noreturn]] void wrongKind(const Value& v, int number, const char* type, const char* name, const char* expected) {
    throw AppError(QStringLiteral("Cannot read %1: field %2 (%3) holds %4 where %5 belongs.")
                       .arg(QLatin1String(type))
                       .arg(number)
                       .arg(QLatin1String(name), withArticle(v.kindName()), withArticle(QLatin1String(expected))));
}
}  // namespace

const Value& required(const RecordFields& f, int number, const char* type, const char* name) {
    const Value* v = f.find(number);
    // A stored null counts as missing. The reference returned points into f and lives no longer
    // than its field.
    if (!v || v->isNull())
        throw AppError(QStringLiteral("Cannot read %1: field %2 (%3) is missing.")
                           .arg(QLatin1String(type))
                           .arg(number)
                           .arg(QLatin1String(name)));
    return *v;
}

QString text(const RecordFields& f, int number, const char* type, const char* name) {
    const Value& v = required(f, number, type, name);
    if (!v.isText()) wrongKind(v, number, type, name, "text");
    return v.toText();
}

std::optional<QString> optionalText(const RecordFields& f, int number, const char* type, const char* name) {
    const Value* v = f.find(number);
    // Absent and null both give no value, but a value of another kind still throws.
    if (!v || v->isNull()) return std::nullopt;
    if (!v->isText()) wrongKind(*v, number, type, name, "text");
    return v->toText();
}

std::optional<qint64> optionalInt(const RecordFields& f, int number, const char* type, const char* name) {
    const Value* v = f.find(number);
    if (!v || v->isNull()) return std::nullopt;
    // Real values are not converted: a field holding the real 3.0 is refused here.
    if (!v->isInt()) wrongKind(*v, number, type, name, "integer");
    return v->toInt();
}

bool boolean(const RecordFields& f, int number, const char* type, const char* name) {
    const Value& v = required(f, number, type, name);
    if (!v.isBool()) wrongKind(v, number, type, name, "boolean");
    return v.toBool();
}

Instant dateTime(const RecordFields& f, int number, const char* type, const char* name) {
    const Value& v = required(f, number, type, name);
    if (!v.isDateTime()) wrongKind(v, number, type, name, "date-time");
    return v.toInstant();
}
}  // namespace recordfield
