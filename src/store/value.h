#pragma once

#include "storekey.h"

#include "platform/instant.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

class StoreRecord;
class Value;

using ValueList = std::vector<Value>;
using ValueMap = std::vector<std::pair<Value, Value>>;  // keeps iteration order

// A list of references into a store (read only; the program never writes one).
struct StoreRefList {
    QString store;
    std::vector<StoreKey> keys;
};

// A date-time as the store keeps it: whole milliseconds since the epoch and
// whether it is UTC. Tag 16 values carry no zone flag and read as local time.
struct StoreDateTime {
    Instant value;
    bool hasZoneFlag = true;
};

// One tagged value of the store format: every kind a frame, list, map or record
// field can hold.
class Value {
public:
    enum class Kind {
        Null,
        Int,
        Real,
        Bool,
        Text,
        Bytes,
        IntList,
        RealList,
        BoolList,
        TextList,
        List,
        Map,
        RefList,
        DateTime,
        BigInt,
        Record
    };

    Value() = default;
    Value(std::nullptr_t) {}                                                // NOLINT
    Value(qint64 v) : m_data(v) {}                                          // NOLINT
    Value(int v) : m_data(qint64(v)) {}                                     // NOLINT
    Value(quint32 v) : m_data(qint64(v)) {}                                 // NOLINT
    Value(double v) : m_data(v) {}                                          // NOLINT
    Value(bool v) : m_data(v) {}                                            // NOLINT
    Value(QString v) : m_data(std::move(v)) {}                              // NOLINT
    Value(const char* v) : m_data(QString::fromUtf8(v)) {}                  // NOLINT
    Value(QByteArray v) : m_data(std::move(v)) {}                           // NOLINT
    Value(QList<qint64> v) : m_data(std::move(v)) {}                        // NOLINT
    Value(QList<double> v) : m_data(std::move(v)) {}                        // NOLINT
    Value(QList<bool> v) : m_data(std::move(v)) {}                          // NOLINT
    Value(QStringList v) : m_data(std::move(v)) {}                          // NOLINT
    Value(ValueList v) : m_data(std::move(v)) {}                            // NOLINT
    Value(ValueMap v) : m_data(std::move(v)) {}                             // NOLINT
    Value(StoreRefList v) : m_data(std::move(v)) {}                         // NOLINT
    Value(Instant v) : m_data(StoreDateTime{v, true}) {}                    // NOLINT
    Value(const QDateTime& v) : m_data(StoreDateTime{Instant(v), true}) {}  // NOLINT
    Value(StoreDateTime v) : m_data(std::move(v)) {}                        // NOLINT
    Value(std::shared_ptr<StoreRecord> v);                                  // NOLINT
    template <class T, class = std::enable_if_t<std::is_base_of_v<StoreRecord, T>>>
    Value(std::shared_ptr<T> v) : Value(std::static_pointer_cast<StoreRecord>(std::move(v))) {}  // NOLINT

    static Value bigInt(QString digits);

    Kind kind() const { return Kind(m_data.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isInt() const { return kind() == Kind::Int; }
    bool isReal() const { return kind() == Kind::Real; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isText() const { return kind() == Kind::Text; }
    bool isMap() const { return kind() == Kind::Map; }
    bool isDateTime() const { return kind() == Kind::DateTime; }
    bool isRecord() const { return kind() == Kind::Record; }

    qint64 toInt() const { return std::get<qint64>(m_data); }
    double toReal() const { return std::get<double>(m_data); }
    bool toBool() const { return std::get<bool>(m_data); }
    const QString& toText() const { return std::get<QString>(m_data); }
    const QByteArray& toBytes() const { return std::get<QByteArray>(m_data); }
    const QList<qint64>& toIntList() const { return std::get<QList<qint64>>(m_data); }
    const QList<double>& toRealList() const { return std::get<QList<double>>(m_data); }
    const QList<bool>& toBoolList() const { return std::get<QList<bool>>(m_data); }
    const QStringList& toTextList() const { return std::get<QStringList>(m_data); }
    const ValueList& toList() const { return std::get<ValueList>(m_data); }
    const ValueMap& toMap() const { return std::get<ValueMap>(m_data); }
    const StoreRefList& toRefList() const { return std::get<StoreRefList>(m_data); }
    const StoreDateTime& toStoreDateTime() const { return std::get<StoreDateTime>(m_data); }
    Instant toInstant() const { return std::get<StoreDateTime>(m_data).value; }
    const QString& bigIntDigits() const { return std::get<BigIntDigits>(m_data).digits; }
    const std::shared_ptr<StoreRecord>& toRecord() const { return std::get<std::shared_ptr<StoreRecord>>(m_data); }
    template <class T>
    std::shared_ptr<T> toRecordOf() const {
        return isRecord() ? std::dynamic_pointer_cast<T>(toRecord()) : nullptr;
    }

    // Look up a text key of a map value; Null when absent or not a map.
    Value mapValue(const QString& key) const;

    // A short name of the kind, for error messages.
    QString kindName() const;

private:
    struct BigIntDigits {
        QString digits;
    };
    std::variant<std::monostate, qint64, double, bool, QString, QByteArray, QList<qint64>, QList<double>, QList<bool>,
                 QStringList, ValueList, ValueMap, StoreRefList, StoreDateTime, BigIntDigits,
                 std::shared_ptr<StoreRecord>>
        m_data;
};
