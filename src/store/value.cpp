/*
 * Builds record and big integer values, looks up text keys in maps and names kinds for messages.
 */
#include "value.h"

#include "storerecord.h"

Value::Value(std::shared_ptr<StoreRecord> v) : m_data(std::move(v)) {}

Value Value::bigInt(QString digits) {
    Value v;
    v.m_data = BigIntDigits{std::move(digits)};
    return v;
}

Value Value::mapValue(const QString& key) const {
    if (!isMap()) return {};
    // Entries are scanned in order, so the first of equal keys wins.
    for (const auto& [k, v] : toMap())
        if (k.isText() && k.toText() == key) return v;
    return {};
}

QString Value::kindName() const {
    // The order must match Value::Kind, whose number is the index below. A null record pointer
    // gets the plain name "record".
    static const char* names[] = {"null",           "integer",   "real",         "boolean",   "text", "byte list",
                                  "integer list",   "real list", "boolean list", "text list", "list", "map",
                                  "reference list", "date-time", "big integer",  "record"};
    if (isRecord() && toRecord()) return toRecord()->typeName();
    return QString::fromLatin1(names[int(kind())]);
}
