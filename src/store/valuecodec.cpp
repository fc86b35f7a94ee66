/*
 * Turns store keys and values into tagged bytes and back. On writing, writeValue counts the depth
 * and writeNested puts out the tag and content, going back to writeValue for nested values;
 * readValue and readTyped mirror this. Records pass through the adapters of the TypeRegistry,
 * except that a RawRecord is written from its own fields and raw reading builds one instead of
 * calling the adapter. The reader moves m_p towards m_end and calls need() before it touches
 * bytes. Both halves must agree on the layout, so a change to one needs the same change in the
 * other.
 */
#include "valuecodec.h"

#include "textpool.h"

#include "apperror.h"
#include "storerecord.h"
#include "typeregistry.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <cmath>
#include <cstring>

using namespace valuetags;

namespace {
[[noreturn]] void notEnoughBytes() { throw AppError(QStringLiteral("Not enough bytes available.")); }
}  // namespace

QString decodeUtf8Strict(const char* data, qint64 n) {
    const auto* u = reinterpret_cast<const unsigned char*>(data);
    // Pure ASCII, the empty text included, skips the decoder: bytes below 0x80 mean the same in
    // Latin-1 and UTF-8.
    qint64 i = 0;
    while (i < n && u[i] < 0x80) ++i;
    if (i == n) return QString::fromLatin1(data, n);
    // Stateless makes a sequence cut off at the end an error instead of holding it back for a
    // further call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = decoder.decode(QByteArrayView(data, n));
    if (decoder.hasError()) throw AppError(QStringLiteral("Invalid UTF-8 text: malformed byte sequence."));
    return s;
}

// ---------------------------------------------------------------- writing

void ValueWriter::writeKey(const StoreKey& key) {
    // A key the frame cannot hold is refused rather than cut: a cut key would
    // be a different key after a reopen, or break a UTF-8 sequence and make
    // the whole store unreadable.
    if (key.isInt()) {
        if (key.toInt() < 0 || key.toInt() > 0xFFFFFFFFLL)
            throw AppError(QStringLiteral("Integer keys must lie between 0 and 4294967295, not %1.").arg(key.toInt()));
        // Kind byte 0 is followed by four bytes of number, so an integer key takes five bytes in
        // all.
        m_out.appendByte(0);
        m_out.appendU32(quint32(key.toInt()));
    } else {
        const QByteArray bytes = key.toText().toUtf8();
        // The length has a single byte and counts UTF-8 bytes, not characters: 128 times "é" makes
        // 256 bytes and is refused.
        if (bytes.size() > 255)
            throw AppError(QStringLiteral("Text keys may take at most 255 bytes of UTF-8, not %1.").arg(bytes.size()));
        m_out.appendByte(1);
        m_out.appendByte(quint8(bytes.size()));
        m_out.append(bytes.constData(), bytes.size() & 0xFF);
    }
}

void ValueWriter::writeText(const QString& text) {
    // The length written is that of the UTF-8 form: "é" counts as 2.
    const QByteArray bytes = text.toUtf8();
    m_out.appendU32(quint32(bytes.size()));
    m_out.append(bytes.constData(), bytes.size());
}

void ValueWriter::writeValue(const Value& v) {
    // The bound also keeps a value built in memory from exhausting the stack.
    if (m_depth >= MaxValueDepth)
        throw AppError(QStringLiteral("Cannot write a value nested more than %1 levels deep.").arg(MaxValueDepth));
    // Depth counts the writeValue calls now on the stack, so siblings do not add up. It is
    // restored on failure too, or later writes with this writer would start too deep. Bytes put
    // out before the failure are not taken back here.
    ++m_depth;
    try {
        writeNested(v);
    } catch (...) {
        --m_depth;
        throw;
    }
    --m_depth;
}

void ValueWriter::writeNested(const Value& v) {
    using K = Value::Kind;
    switch (v.kind()) {
    case K::Null: m_out.appendByte(TagNull); return;
    case K::Int:
        m_out.appendByte(TagInt);
        // Integers are stored as 8-byte doubles, which hold whole numbers exactly up to 2^53 in
        // size; the reader turns them back with intFromDouble.
        m_out.appendF64(double(v.toInt()));
        return;
    case K::Real:
        m_out.appendByte(TagReal);
        m_out.appendF64(v.toReal());
        return;
    case K::Bool:
        m_out.appendByte(TagBool);
        m_out.appendByte(v.toBool() ? 1 : 0);
        return;
    case K::Text:
        m_out.appendByte(TagText);
        writeText(v.toText());
        return;
    case K::Bytes:
        m_out.appendByte(TagBytes);
        m_out.appendU32(quint32(v.toBytes().size()));
        m_out.append(v.toBytes().constData(), v.toBytes().size());
        return;
    case K::IntList:
        m_out.appendByte(TagIntList);
        m_out.appendU32(quint32(v.toIntList().size()));
        for (qint64 i : v.toIntList()) m_out.appendF64(double(i));
        return;
    case K::RealList:
        m_out.appendByte(TagRealList);
        m_out.appendU32(quint32(v.toRealList().size()));
        for (double d : v.toRealList()) m_out.appendF64(d);
        return;
    case K::BoolList:
        m_out.appendByte(TagBoolList);
        m_out.appendU32(quint32(v.toBoolList().size()));
        for (bool b : v.toBoolList()) m_out.appendByte(b ? 1 : 0);
        return;
    case K::TextList:
        m_out.appendByte(TagTextList);
        m_out.appendU32(quint32(v.toTextList().size()));
        for (const QString& s : v.toTextList()) writeText(s);
        return;
    case K::List:
        m_out.appendByte(TagList);
        m_out.appendU32(quint32(v.toList().size()));
        // Elements go through writeValue, not writeNested, so that each level is counted against
        // the bound.
        for (const Value& e : v.toList()) writeValue(e);
        return;
    case K::Map:
        m_out.appendByte(TagMap);
        m_out.appendU32(quint32(v.toMap().size()));
        for (const auto& [k, e] : v.toMap()) {
            writeValue(k);
            writeValue(e);
        }
        return;
    case K::RefList: {
        const StoreRefList& refs = v.toRefList();
        const QByteArray name = refs.store.toLatin1();
        m_out.appendByte(TagRefList);
        // The key count comes before the store name, and readTyped relies on that order.
        m_out.appendU32(quint32(refs.keys.size()));
        m_out.appendByte(quint8(name.size()));
        m_out.append(name.constData(), name.size() & 0xFF);
        for (const StoreKey& k : refs.keys) writeKey(k);
        return;
    }
    case K::DateTime: {
        const StoreDateTime& dt = v.toStoreDateTime();
        // The tag tells the reader whether a UTC byte follows the milliseconds, so tag and byte
        // must depend on the same flag.
        m_out.appendByte(dt.hasZoneFlag ? TagDateTime : TagLocalDateTime);
        m_out.appendF64(double(dt.value.ms));
        if (dt.hasZoneFlag) m_out.appendByte(dt.value.utc ? 1 : 0);
        return;
    }
    case K::BigInt: {
        const QByteArray digits = v.bigIntDigits().toLatin1();
        m_out.appendByte(TagBigInt);
        m_out.appendByte(quint8(digits.size()));
        m_out.append(digits.constData(), digits.size() & 0xFF);
        return;
    }
    case K::Record: {
        const auto& rec = v.toRecord();
        // A raw record carries its own type number and fields, so it is written back without
        // asking the registry for an adapter.
        if (auto raw = std::dynamic_pointer_cast<RawRecord>(rec)) {
            m_out.appendByte(quint8(FirstRecordTag + raw->typeId));
            m_out.appendByte(quint8(raw->fields.all().size()));
            for (const auto& [n, fv] : raw->fields.all()) {
                m_out.appendByte(quint8(n));
                writeValue(fv);
            }
            return;
        }
        // A null record pointer finds no adapter either and is reported below as type "Null".
        const RecordAdapter* adapter = rec ? m_registry.adapterFor(*rec) : nullptr;
        if (!adapter)
            throw AppError(QStringLiteral("Cannot write, unknown type: %1. Did you forget to register an adapter?")
                               .arg(rec ? rec->typeName() : QStringLiteral("Null")));
        const RecordFields fields = adapter->write(*rec);
        // The number is the adapter's: a subtype written through the adapter of its base type is
        // read back by that adapter.
        m_out.appendByte(quint8(FirstRecordTag + adapter->typeId()));
        m_out.appendByte(quint8(fields.all().size()));
        for (const auto& [n, fv] : fields.all()) {
            m_out.appendByte(quint8(n));
            writeValue(fv);
        }
        return;
    }
    }
}

// ---------------------------------------------------------------- reading

void ValueReader::need(qint64 n) const {
    // Comparing with the bytes left avoids forming a pointer past the end, as m_p + n could.
    if (n < 0 || m_end - m_p < n) notEnoughBytes();
}

quint8 ValueReader::u8() {
    need(1);
    return quint8(*m_p++);
}

quint32 ValueReader::u32() {
    need(4);
    const auto* u = reinterpret_cast<const unsigned char*>(m_p);
    m_p += 4;
    // The lowest byte comes first: 01 02 00 00 gives 1 + 2 * 256 = 513.
    return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}

double ValueReader::f64() {
    need(8);
    quint64 bits = 0;
    const auto* u = reinterpret_cast<const unsigned char*>(m_p);
    // Bytes are taken from the last to the first, so the lowest byte comes first in the file
    // whatever the machine's own order. The bits are then copied into the double, as a pointer
    // cast would break the aliasing rules.
    for (int i = 7; i >= 0; --i) bits = bits << 8 | u[i];
    m_p += 8;
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

qint64 ValueReader::intFromDouble(double d) {
    // Truncation toward zero; a value no integer can hold is a damaged value.
    if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
        throw AppError(QStringLiteral("Cannot read an integer from %1.").arg(d));
    // The range test must stay ahead of this cast, which is undefined for values a qint64 cannot
    // hold. The fraction is dropped: -2.7 becomes -2.
    return qint64(d);
}

QString ValueReader::utf8(qint64 n) {
    need(n);
    // The pool is optional; with or without it, malformed text throws before m_p moves on.
    QString s = m_pool ? m_pool->text(m_p, n) : decodeUtf8Strict(m_p, n);
    m_p += n;
    return s;
}

StoreKey ValueReader::readKey() {
    const quint8 kind = u8();
    // The kind bytes are those of writeKey; any other value means that the reader is not standing
    // at a key.
    if (kind == 0) return StoreKey(qint64(u32()));
    if (kind == 1) {
        const quint8 k = u8();
        return StoreKey(utf8(k));
    }
    throw AppError(QStringLiteral("Unsupported key type. Frame might be corrupted."));
}

Value ValueReader::readValue() {
    // Lists, maps and records nest; a bound keeps a hostile file from
    // exhausting the stack.
    if (m_depth >= MaxValueDepth)
        throw AppError(QStringLiteral("Cannot read a value nested more than %1 levels deep.").arg(MaxValueDepth));
    ++m_depth;
    Value v = readTyped(u8());
    --m_depth;
    return v;
}

Value ValueReader::readTyped(int tag) {
    switch (tag) {
    case TagNull: return {};
    case TagInt: return Value(intFromDouble(f64()));
    case TagReal: return Value(f64());
    case TagBool: return Value(u8() != 0);
    case TagText: {
        const quint32 n = u32();
        return Value(utf8(n));
    }
    case TagBytes: {
        const quint32 n = u32();
        // The check comes before the copy, so a damaged length neither allocates nor reads past
        // the end.
        need(n);
        QByteArray b(m_p, qsizetype(n));
        m_p += n;
        return Value(std::move(b));
    }
    case TagIntList: {
        const quint32 n = u32();
        // The count is widened before it is multiplied: in 32 bits, 536870912 * 8 would wrap to 0
        // and pass. Checking before reserve keeps a damaged count from asking for more elements
        // than the bytes left could hold.
        need(qint64(n) * 8);
        QList<qint64> l;
        l.reserve(n);
        for (quint32 i = 0; i < n; ++i) l.append(intFromDouble(f64()));
        return Value(std::move(l));
    }
    case TagRealList: {
        const quint32 n = u32();
        need(qint64(n) * 8);
        QList<double> l;
        l.reserve(n);
        for (quint32 i = 0; i < n; ++i) l.append(f64());
        return Value(std::move(l));
    }
    case TagBoolList: {
        const quint32 n = u32();
        need(n);
        QList<bool> l;
        l.reserve(n);
        for (quint32 i = 0; i < n; ++i) l.append(u8() != 0);
        return Value(std::move(l));
    }
    case TagTextList: {
        const quint32 n = u32();
        // Each text takes at least the four bytes of its length, even when empty.
        need(qint64(n) * 4);
        QStringList l;
        l.reserve(n);
        for (quint32 i = 0; i < n; ++i) {
            const quint32 len = u32();
            l.append(utf8(len));
        }
        return Value(std::move(l));
    }
    case TagList: {
        const quint32 n = u32();
        need(n);  // every element takes at least its tag byte
        ValueList l;
        l.reserve(n);
        for (quint32 i = 0; i < n; ++i) l.push_back(readValue());
        return Value(std::move(l));
    }
    case TagMap: {
        const quint32 n = u32();
        // Each pair takes at least two tag bytes, one for the key and one for the value.
        need(qint64(n) * 2);
        ValueMap m;
        m.reserve(n);
        for (quint32 i = 0; i < n; ++i) {
            // Key and value are read in separate statements because C++ does not fix the order in
            // which arguments of one call are evaluated.
            Value k = readValue();
            Value v = readValue();
            m.emplace_back(std::move(k), std::move(v));
        }
        return Value(std::move(m));
    }
    case TagRefList: {
        const quint32 n = u32();
        const quint8 m = u8();
        need(m);
        StoreRefList refs;
        refs.store = QString::fromLatin1(m_p, m);
        m_p += m;
        // The shortest key is an empty text: a kind byte and a zero length, two bytes.
        need(qint64(n) * 2);
        refs.keys.reserve(n);
        for (quint32 i = 0; i < n; ++i) refs.keys.push_back(readKey());
        return Value(std::move(refs));
    }
    case TagLocalDateTime: return Value(StoreDateTime{Instant(intFromDouble(f64())), false});
    case TagBigInt: {
        const quint8 m = u8();
        need(m);
        const QString digits = QString::fromLatin1(m_p, m);
        m_p += m;
        // Built once and reused. At least one digit is needed: "-12" passes, while "+12" and the
        // empty text are refused.
        static const QRegularExpression number(QStringLiteral("^-?[0-9]+$"));
        if (!number.match(digits).hasMatch())
            throw AppError(QStringLiteral("Cannot read a big integer from \"%1\".").arg(digits));
        return Value::bigInt(digits);
    }
    case TagDateTime: {
        // Read before the flag in its own statement, as the bytes lie in that order.
        const qint64 ms = intFromDouble(f64());
        const bool utc = u8() != 0;
        return Value(StoreDateTime{Instant(ms, utc), true});
    }
    default: break;
    }
    // Tags below FirstRecordTag that matched no case end up without an adapter, and so in the same
    // error as an unregistered type.
    const RecordAdapter* adapter = tag >= FirstRecordTag ? m_registry.adapterForTypeId(tag - FirstRecordTag) : nullptr;
    if (!adapter)
        throw AppError(
            QStringLiteral("Cannot read, unknown typeId: %1. Did you forget to register an adapter?").arg(tag));
    const quint8 count = u8();
    RecordFields fields;
    for (int i = 0; i < count; ++i) {
        const quint8 number = u8();
        // A number that occurs twice keeps its later value, so a raw record built from these
        // fields holds it once.
        fields.set(number, readValue());
    }
    // Raw reading skips the adapter's own checks of required fields and kinds, though the type
    // must still be registered to get this far.
    if (m_raw) return Value(std::make_shared<RawRecord>(tag - FirstRecordTag, std::move(fields)));
    return Value(adapter->read(fields));
}
