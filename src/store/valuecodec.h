#pragma once

#include "bytebuffer.h"
#include "value.h"

// The byte in front of each encoded value that says what follows; a record's
// is FirstRecordTag plus its type's number.
namespace valuetags {
enum Tag : quint8 {
    TagNull = 0,
    TagInt = 1,
    TagReal = 2,
    TagBool = 3,
    TagText = 4,
    TagBytes = 5,
    TagIntList = 6,
    TagRealList = 7,
    TagBoolList = 8,
    TagTextList = 9,
    TagList = 10,
    TagMap = 11,
    TagRefList = 12,
    TagLocalDateTime = 16,
    TagBigInt = 17,
    TagDateTime = 18,
    FirstRecordTag = 32
};
}  // namespace valuetags

class TextPool;
class TypeRegistry;

// How deeply values may nest in a frame, counting the frame's value itself as
// level 1 and each list element, map key or value and record field one level
// below its container. Reading stops deeper than this, so writing refuses it.
inline constexpr int MaxValueDepth = 200;

// Writes tagged values (and keys) into a batch buffer.
class ValueWriter {
public:
    ValueWriter(ByteBuffer& out, const TypeRegistry& registry) : m_out(out), m_registry(registry) {}
    void writeKey(const StoreKey& key);
    // Fails for a value nested deeper than MaxValueDepth.
    void writeValue(const Value& value);

private:
    void writeNested(const Value& value);
    void writeText(const QString& text);
    ByteBuffer& m_out;
    const TypeRegistry& m_registry;
    int m_depth = 0;
};

// Reads tagged values from a bounded byte range. Fails with the store's
// decoding errors; it never reads past its end.
class ValueReader {
public:
    // With rawRecords set, records of registered types are returned as
    // RawRecord (type number and fields as stored) instead of through their
    // adapter. Texts come from pool when given, shared with equal ones.
    ValueReader(const char* data, qint64 size, const TypeRegistry& registry, bool rawRecords = false,
                TextPool* pool = nullptr)
        : m_p(data), m_end(data + size), m_registry(registry), m_raw(rawRecords), m_pool(pool) {}

    StoreKey readKey();
    Value readValue();
    qint64 remaining() const { return m_end - m_p; }

private:
    void need(qint64 n) const;
    quint8 u8();
    quint32 u32();
    double f64();
    qint64 intFromDouble(double d);
    QString utf8(qint64 n);
    Value readTyped(int tag);

    const char* m_p;
    const char* m_end;
    int m_depth = 0;
    const TypeRegistry& m_registry;
    bool m_raw;
    TextPool* m_pool;
};

// Strict UTF-8 decoding: malformed input is an error, never a replacement.
QString decodeUtf8Strict(const char* data, qint64 n);
