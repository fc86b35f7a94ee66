/*
 * Pins the byte layout of a store frame by encoding and decoding small frames in memory, with no
 * store file involved. The small helpers at the top build frames with a correct length and
 * checksum, so a test can reach one chosen failure instead of being stopped by the checksum. Two
 * kinds of bad input are kept apart: a frame that fails its length or checksum gives an empty
 * result, while a well-formed frame with unreadable contents throws an AppError. Later tests cover
 * the parts beneath and around the frames: the adapter registry, the growing buffer, the checksum
 * and the search for the next good frame after damage.
 */
#include "model/activitytag.h"
#include "model/appointmentmodel.h"
#include "model/recordtypes.h"
#include "model/subtaskitem.h"
#include "model/taskcategory.h"
#include "store/apperror.h"
#include "store/bytebuffer.h"
#include "store/frame.h"
#include "store/typeregistry.h"

#include <zlib.h>
#include <QTest>
#include <random>

// Both types travel through QTest data columns, which hold their cells as QVariant; without these
// declarations addColumn and QFETCH would not compile for them.
Q_DECLARE_METATYPE(StoreKey)
Q_DECLARE_METATYPE(Value)

namespace {
QByteArray hex(const char* spaced) { return QByteArray::fromHex(QByteArray(spaced).replace(' ', "")); }

// Least significant byte first, as the frame's length, integer key and checksum are stored: 22
// becomes 16 00 00 00.
QByteArray u32(quint32 v) {
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i) b[i] = char(v >> (8 * i));
    return b;
}

// A frame around the given key and value bytes with a correct length and
// checksum, so only the decoding itself can fail.
QByteArray frameOf(const QByteArray& keyAndValue) {
    // The length counts the whole frame, its own four bytes and the four of the checksum included,
    // hence the 8: a five-byte integer key without a value gives 13.
    QByteArray f = u32(quint32(keyAndValue.size() + 8)) + keyAndValue;
    // The checksum covers the length field as well as the key and value, but not itself, so it
    // must be computed after the length is in place.
    return f + u32(crc32Of(f.constData(), f.size()));
}

// A null value pointer writes a deletion, which is a frame with nothing between key and checksum.
// The result is a deep copy, as the buffer's memory goes away on return.
QByteArray encode(const TypeRegistry& registry, const StoreKey& key, const Value* value) {
    ByteBuffer buf;
    encodeFrame(buf, registry, key, value);
    return QByteArray(buf.data(), buf.size());
}

// Gives the message of the AppError that decoding throws. A frame that decodes, or one turned down
// with an empty result, yields the marker text instead, so a missing exception shows up as a plain
// mismatch in the test output.
QString decodeError(const QByteArray& data, const TypeRegistry& registry) {
    try {
        decodeFrame(data.constData(), data.size(), 0, registry);
    } catch (const AppError& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

// A record type that registerRecordTypes gives no adapter, so writing one with the shared registry
// must fail. The registry test pairs it with Adapter99 in a registry of its own.
class Unregistered : public StoreRecord {
public:
    QString typeName() const override { return QStringLiteral("Unregistered"); }
};

// Takes its type number from the constructor, so one class can try numbers inside and outside the
// allowed range. It writes no fields, which leaves the tag as the interesting part of its frame.
class Adapter99 : public RecordAdapterFor<Unregistered> {
public:
    explicit Adapter99(int id) : m_id(id) {}
    int typeId() const override { return m_id; }
    RecordFields write(const StoreRecord&) const override { return {}; }
    std::shared_ptr<StoreRecord> read(const RecordFields&) const override { return std::make_shared<Unregistered>(); }
    int m_id;
};
}  // namespace

// The tests share one registry, filled before the first of them runs. The test that registers
// adapters itself uses a local registry, so its registrations cannot change what the others
// encode.
class TestFrameFormat : public QObject {
    Q_OBJECT
    TypeRegistry m_registry;

private slots:
    void initTestCase() { registerRecordTypes(m_registry); }

    void goldenFrames_data();
    void goldenFrames();
    void valueTagsRoundTrip_data();
    void valueTagsRoundTrip();
    void damagedFrames_data();
    void damagedFrames();
    void decodingErrors_data();
    void decodingErrors();
    void readerLeniency();
    void writerRefusals();
    void registryRules();
    void batchBufferGrowth();
    void checksumMatchesZlib();
    void goodFrameAfterDamage_data();
    void goodFrameAfterDamage();
    void damageSearchKeepsToItsBudget();
};

// Each row gives complete frame bytes to be matched in both directions. A change to any of them
// means that files already written would no longer be read or written the same way.
void TestFrameFormat::goldenFrames_data() {
    QTest::addColumn<StoreKey>("key");
    QTest::addColumn<Value>("value");
    QTest::addColumn<bool>("deletion");
    QTest::addColumn<QByteArray>("bytes");

    // The length 0x16 is 22: 4 for itself, 1 for the key kind, 4 for the key, 1 for the tag, 8 for
    // the number and 4 for the checksum. The integer is stored as a double, so 1 appears as 00 00
    // 00 00 00 00 F0 3F.
    QTest::newRow("integer 1") << StoreKey(0) << Value(1) << false
                               << hex("16 00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 F0 3F 13 F7 65 F2");
    QTest::newRow("deletion, integer key")
        << StoreKey(7) << Value() << true << hex("0D 00 00 00 00 07 00 00 00 40 CB 91 8A");
    // Key kind 1 is followed by a one-byte length and the UTF-8 bytes, while a text value has a
    // four-byte length. That makes 4 + 1 + 1 + 2 + 1 + 4 + 2 + 4 = 19 bytes, or 0x13.
    QTest::newRow("text key") << StoreKey("ab") << Value("hi") << false
                              << hex("13 00 00 00 01 02 61 62 04 02 00 00 00 68 69 46 76 AC BE");

    const qint64 ms = 1772874000123;  // written as local time: flag 0
    auto entry = std::make_shared<AppointmentModel>(QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime),
                                                    QDateTime::fromMSecsSinceEpoch(ms + 3600000, Qt::LocalTime), "t1",
                                                    std::nullopt, "a1");
    // After tag 0x21 comes the field count 6, then each field as its number, a value tag and the
    // value. The absent sub-task and note are still written, as 03 00 and 05 00, and count among
    // the six. Each date-time is tag 0x12, an 8-byte double of milliseconds and a zone flag.
    QTest::newRow("time entry, tag 33")
        << StoreKey(3) << Value(entry) << false
        << hex("39 00 00 00 00 03 00 00 00 21 06 00 12 00 B0 6F 66 78 CC 79 42 00 01 12 00 B0 57 D5 7B CC 79 42 00 02 "
               "04 02 00 00 00 74 31 03 00 04 04 02 00 00 00 61 31 05 00 87 B0 26 3E");

    auto task = std::make_shared<TaskCategory>("Teaching", "t1", std::nullopt,
                                               QList<SubTaskItem>{SubTaskItem("Lectures", "s1")},
                                               QList<ActivityTag>{ActivityTag("Not Classified", "a1")}, 2);
    // Nested records sit inside a list value (0A and a four-byte count) and start with their own
    // tag and field count, without a length or checksum of their own. Field numbers do not follow
    // the constructor's argument order: field 0 holds "t1", the second argument.
    QTest::newRow("task with sub-task and activity, tags 44/42/43")
        << StoreKey(0) << Value(task) << false
        << hex("92 00 00 00 00 00 00 00 00 2C 06 00 04 02 00 00 00 74 31 01 04 08 00 00 00 54 65 61 63 68 69 6E 67 02 "
               "01 00 00 E0 5F 91 E8 EF 41 03 0A 01 00 00 00 2A 03 00 04 02 00 00 00 73 31 01 04 08 00 00 00 4C 65 63 "
               "74 75 72 65 73 02 01 00 00 00 00 00 00 00 00 04 0A 01 00 00 00 2B 04 00 04 02 00 00 00 61 31 01 04 0E "
               "00 00 00 4E 6F 74 20 43 6C 61 73 73 69 66 69 65 64 02 03 01 03 01 00 00 00 00 00 00 00 00 05 01 00 00 "
               "00 00 00 00 00 40 3B 1B E2 3E");
}

void TestFrameFormat::goldenFrames() {
    QFETCH(StoreKey, key);
    QFETCH(Value, value);
    QFETCH(bool, deletion);
    QFETCH(QByteArray, bytes);

    const QByteArray written = encode(m_registry, key, deletion ? nullptr : &value);
    // Compared as spaced hex, so a failure prints bytes that can be held against the table above.
    QCOMPARE(written.toHex(' '), bytes.toHex(' '));

    // Decodes the bytes from the table, not those just written, so a mistake made alike by writer
    // and reader cannot cancel itself out.
    const auto frame = decodeFrame(bytes.constData(), bytes.size(), 0, m_registry);
    QVERIFY(frame.has_value());
    QVERIFY(frame->key == key);
    QCOMPARE(frame->length, quint32(bytes.size()));
    QCOMPARE(frame->deleted, deletion);
    if (!deletion) {  // what was read writes the same bytes again
        QCOMPARE(frame->value.kind(), value.kind());
        QCOMPARE(encode(m_registry, key, &frame->value).toHex(' '), bytes.toHex(' '));
    }
}

// The expected number is the tag byte that precedes the value. Lists of one element type have tags
// of their own (6 to 9), while a mixed list takes tag 10 and tags each element.
void TestFrameFormat::valueTagsRoundTrip_data() {
    QTest::addColumn<Value>("value");
    QTest::addColumn<int>("tag");

    QTest::newRow("null") << Value() << 0;
    QTest::newRow("negative integer") << Value(qint64(-42)) << 1;
    // Integers travel as doubles, and up to 2^53 each whole number has an exact double; beyond it
    // neighbouring integers start to share one.
    QTest::newRow("integer 2^53") << Value(qint64(1) << 53) << 1;
    QTest::newRow("real") << Value(2.5) << 2;
    QTest::newRow("boolean") << Value(true) << 3;
    QTest::newRow("text, non-ASCII") << Value(QStringLiteral("Grüße ✓ 😀")) << 4;
    // The explicit size keeps the zero byte at the front, where a plain C string would end at
    // once.
    QTest::newRow("byte list") << Value(QByteArray("\x00\x01\xff", 3)) << 5;
    QTest::newRow("integer list") << Value(QList<qint64>{1, -2, 3}) << 6;
    QTest::newRow("real list") << Value(QList<double>{0.5, -1.25}) << 7;
    QTest::newRow("boolean list") << Value(QList<bool>{true, false}) << 8;
    QTest::newRow("text list") << Value(QStringList{"a", "", "ü"}) << 9;
    QTest::newRow("list with absent element") << Value(ValueList{Value(1), Value(), Value("x")}) << 10;
    QTest::newRow("map") << Value(ValueMap{{Value("b"), Value(1)}, {Value("a"), Value(ValueList{})}}) << 11;
    QTest::newRow("references") << Value(StoreRefList{"todoitems", {StoreKey(4), StoreKey("k")}}) << 12;
    QTest::newRow("date-time without zone flag") << Value(StoreDateTime{Instant(1000), false}) << 16;
    QTest::newRow("big integer") << Value::bigInt("-123456789012345678901234567890") << 17;
    QTest::newRow("date-time UTC") << Value(QDateTime::fromMSecsSinceEpoch(1772874000123, Qt::UTC)) << 18;
}

void TestFrameFormat::valueTagsRoundTrip() {
    QFETCH(Value, value);
    QFETCH(int, tag);
    const QByteArray bytes = encode(m_registry, StoreKey(1), &value);
    QCOMPARE(int(quint8(bytes[9])), tag);  // after length, key kind and 4-byte key

    const auto frame = decodeFrame(bytes.constData(), bytes.size(), 0, m_registry);
    QVERIFY(frame && !frame->deleted);
    QCOMPARE(frame->value.kind(), value.kind());
    // Equal bytes stand in for equal values here, which also covers nested lists, maps and
    // references without comparing them element by element.
    QCOMPARE(encode(m_registry, StoreKey(1), &frame->value), bytes);
    if (tag == 18) QCOMPARE(frame->value.toInstant().toDateTime().timeSpec(), Qt::UTC);
}

// These inputs must be turned down by the length or checksum test, before any key or value is
// interpreted.
void TestFrameFormat::damagedFrames_data() {
    QTest::addColumn<QByteArray>("data");
    const Value one(1);
    const QByteArray good = encode(m_registry, StoreKey(0), &one);

    QTest::newRow("fewer than 4 bytes") << good.left(3);
    // The short length and three filler bytes make exactly 7 bytes, so a good frame begins just
    // where that length points. It must still not be returned, as decoding looks at the given
    // offset alone.
    QTest::newRow("length below 8, good frame after it") << u32(7) + QByteArray(3, 0) + good;
    QTest::newRow("length past the end") << good.left(good.size() - 1);
    QByteArray badCrc = good;
    badCrc[badCrc.size() - 1] = char(badCrc[badCrc.size() - 1] ^ 0x01);
    QTest::newRow("last checksum byte changed") << badCrc;
    QByteArray flipped = good;
    // Byte 12 lies inside the double, which starts at byte 10. The changed bytes still form a
    // valid number, so the checksum alone gives the damage away.
    flipped[12] = char(flipped[12] ^ 0x10);
    QTest::newRow("bit flipped in the value") << flipped;
    QTest::newRow("zero-filled") << QByteArray(32, 0);
}

void TestFrameFormat::damagedFrames() {
    QFETCH(QByteArray, data);
    QVERIFY(!decodeFrame(data.constData(), data.size(), 0, m_registry).has_value());
}

// The frames here have a correct length and checksum, so decoding gets as far as the contents and
// has to throw. The expected texts are compared in full.
void TestFrameFormat::decodingErrors_data() {
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QString>("message");

    QTest::newRow("key kind 2") << frameOf(hex("02 00 00 00 00 01 00 00 00 00 00 00 F0 3F"))
                                << "Unsupported key type. Frame might be corrupted.";
    // An integer key needs four bytes after its kind, and two are left. The checksum's four bytes
    // follow directly, so the reader's limit has to be the end of the value area, not the end of
    // the frame.
    QTest::newRow("integer key cut short") << frameOf(hex("00 01 00")) << "Not enough bytes available.";
    // The key claims 5 bytes and has 2. Counting the checksum there would be 6, so a reader that
    // ran on into it would not notice the shortage.
    QTest::newRow("text key longer than the frame") << frameOf(hex("01 05 61 62")) << "Not enough bytes available.";
    QTest::newRow("text value runs past the frame")
        << frameOf(hex("00 01 00 00 00 04 09 00 00 00 61 62")) << "Not enough bytes available.";
    // The count is 4294967295, but a single null element follows. The failure must come from
    // running out of bytes, not from trying to make room for that many elements.
    QTest::newRow("huge list count") << frameOf(hex("00 01 00 00 00 0A FF FF FF FF 00"))
                                     << "Not enough bytes available.";
    // 0x63 is 99, and the message names the tag byte as read, not the adapter's type number, which
    // lies 32 below the tag.
    QTest::newRow("unregistered tag") << frameOf(hex("00 01 00 00 00 63 00"))
                                      << "Cannot read, unknown typeId: 99. Did you forget to register an adapter?";
    QTest::newRow("unregistered tag 13") << frameOf(hex("00 01 00 00 00 0D"))
                                         << "Cannot read, unknown typeId: 13. Did you forget to register an adapter?";
    QTest::newRow("malformed UTF-8") << frameOf(hex("00 01 00 00 00 04 02 00 00 00 C3 28"))
                                     << "Invalid UTF-8 text: malformed byte sequence.";
    // C0 AF spells "/" in two bytes where one is enough. UTF-8 forbids such longer forms, so this
    // has to fail although the bit pattern could be unpacked.
    QTest::newRow("overlong UTF-8 in a text key")
        << frameOf(hex("01 02 C0 AF")) << "Invalid UTF-8 text: malformed byte sequence.";
    // The eight bytes are the double for positive infinity, which has no integer value to truncate
    // to.
    QTest::newRow("integer that no 64-bit integer holds")
        << frameOf(hex("00 01 00 00 00 01 00 00 00 00 00 00 F0 7F")) << "Cannot read an integer from inf.";
    // Each round adds a list of one element that holds the next list, and the last one holds a
    // null. Reading recurses once per level, so without a depth limit a small file could exhaust
    // the stack.
    QByteArray deep = hex("00 01 00 00 00");
    for (int i = 0; i < 5000; ++i) deep += hex("0A 01 00 00 00");
    deep += hex("00");
    QTest::newRow("lists nested 5000 deep") << frameOf(deep) << "Cannot read a value nested more than 200 levels deep.";
}

void TestFrameFormat::decodingErrors() {
    QFETCH(QByteArray, frame);
    QFETCH(QString, message);
    QCOMPARE(decodeError(frame, m_registry), message);
}

void TestFrameFormat::readerLeniency() {
    // Integers read by truncation toward zero; any non-zero byte is true;
    // bytes between the value and the checksum are skipped.
    QByteArray body = hex("00 01 00 00 00 0A 03 00 00 00 01") +
                      QByteArray::fromRawData("\x9a\x99\x99\x99\x99\x99\x05\xc0", 8) + hex("03 07 01") +
                      QByteArray::fromRawData("\x9a\x99\x99\x99\x99\x99\x05\x40", 8) + hex("EE EE");
    // After the key for integer 1 the body is a list of three: the integer tag with -2.7, the
    // boolean tag with byte 07, and the integer tag with 2.7. The two EE bytes at the end belong
    // to no value but are covered by the length and checksum.
    const QByteArray f = frameOf(body);
    const auto frame = decodeFrame(f.constData(), f.size(), 0, m_registry);
    QVERIFY(frame && !frame->deleted);
    const ValueList& l = frame->value.toList();
    QCOMPARE(l.size(), size_t(3));
    QCOMPARE(l[0].toInt(), qint64(-2));  // -2.7
    QCOMPARE(l[1].toBool(), true);
    QCOMPARE(l[2].toInt(), qint64(2));  // 2.7
    // The length still includes the two skipped bytes; a caller stepping on by it lands on the
    // next frame rather than inside this one.
    QCOMPARE(frame->length, quint32(f.size()));

    // A frame with nothing between key and checksum is a deletion, also for text keys.
    const QByteArray del = frameOf(hex("01 01 7A"));
    QCOMPARE(del.size(), 10 + 1);
    const auto d = decodeFrame(del.constData(), del.size(), 0, m_registry);
    QVERIFY(d && d->deleted && d->key == StoreKey("z"));
}

void TestFrameFormat::writerRefusals() {
    const Value v(1);
    // Returns the refusal's message, or an empty string when the frame was written.
    auto errorOf = [&](const StoreKey& key, const Value& value) -> QString {
        try {
            encode(m_registry, key, &value);
        } catch (const AppError& e) {
            return e.message();
        }
        return {};
    };
    // The limit comes from the one-byte length in front of a text key. It counts UTF-8 bytes, not
    // characters, so 128 characters of two bytes each are refused just like 256 plain ones.
    QCOMPARE(errorOf(StoreKey(QString(256, QLatin1Char('k'))), v),
             QStringLiteral("Text keys may take at most 255 bytes of UTF-8, not 256."));
    QCOMPARE(errorOf(StoreKey(QString(128, QChar(0xFC))), v),  // 128 two-byte characters
             QStringLiteral("Text keys may take at most 255 bytes of UTF-8, not 256."));
    // Integer keys are stored as four unsigned bytes, so -1 and 4294967296 would otherwise wrap
    // round to 4294967295 and 0 and hit another entry's key.
    QCOMPARE(errorOf(StoreKey(qint64(-1)), v),
             QStringLiteral("Integer keys must lie between 0 and 4294967295, not -1."));
    QCOMPARE(errorOf(StoreKey(qint64(4294967296)), v),
             QStringLiteral("Integer keys must lie between 0 and 4294967295, not 4294967296."));
    // The largest keys that still fit, 4294967295 and 255 bytes of text, must be accepted.
    QVERIFY(errorOf(StoreKey(qint64(4294967295)), v).isEmpty());
    QVERIFY(errorOf(StoreKey(QString(255, QLatin1Char('k'))), v).isEmpty());
    QCOMPARE(errorOf(StoreKey(1), Value(std::make_shared<Unregistered>())),
             QStringLiteral("Cannot write, unknown type: Unregistered. Did you forget to register an adapter?"));
}

void TestFrameFormat::registryRules() {
    TypeRegistry r;
    auto errorOf = [&](int id) -> QString {
        try {
            r.registerAdapter(std::make_unique<Adapter99>(id));
        } catch (const AppError& e) {
            return e.message();
        }
        return {};
    };
    // A record's tag is its type number plus 32 and has to fit in one byte: 223 gives 255, while
    // 224 would need 256.
    QCOMPARE(errorOf(224), QStringLiteral("TypeId 224 not allowed."));
    QCOMPARE(errorOf(-1), QStringLiteral("TypeId -1 not allowed."));
    QVERIFY(errorOf(223).isEmpty());
    QVERIFY(!errorOf(223).isEmpty());  // the number is taken
    QVERIFY(errorOf(0).isEmpty());

    // A record of type 223 is written with tag 255.
    const Value rec(std::make_shared<Unregistered>());
    ByteBuffer buf;
    // By now two adapters for the same record type are registered, 223 first and then 0. Tag 255
    // shows that the earlier one is used for writing.
    encodeFrame(buf, r, StoreKey(0), &rec);
    QCOMPARE(quint8(buf.data()[9]), quint8(255));
}

void TestFrameFormat::batchBufferGrowth() {
    ByteBuffer b;
    b.append("x", 1);
    // Even a single byte allocates 4096.
    QCOMPARE(b.capacity(), qint64(4096));
    b.append(QByteArray(4095, 'x').constData(), 4095);
    // 1 + 4095 bytes fill the buffer exactly, and a full buffer does not grow until another byte
    // arrives.
    QCOMPARE(b.capacity(), qint64(4096));
    b.append("y", 1);  // 4097 needed: the smallest power of two >= 8194
    QCOMPARE(b.capacity(), qint64(16384));
    QCOMPARE(b.size(), qint64(4097));
    // The byte that triggered the growth must land right after the old contents, at index 4096.
    QCOMPARE(b.data()[4096], 'y');
}

// The frame checksum folds 16-byte blocks and finishes with tables: every
// length around the block and table boundaries, at every alignment, and a long
// buffer must give what zlib gives.
void TestFrameFormat::checksumMatchesZlib() {
    // A fixed seed gives the same bytes on each run, so a failing length and offset can be
    // reproduced.
    std::mt19937 random(7);
    QByteArray bytes(1 << 20, Qt::Uninitialized);
    for (char& c : bytes) c = char(random());
    const auto* p = reinterpret_cast<const Bytef*>(bytes.constData());
    // Sixteen offsets cover each alignment relative to a 16-byte block, and lengths up to 300
    // cover empty input, tails shorter than a block and many whole blocks.
    for (int length = 0; length <= 300; ++length)
        for (int offset = 0; offset < 16; ++offset)
            QVERIFY2(crc32Of(bytes.constData() + offset, length) == quint32(crc32(0, p + offset, uInt(length))),
                     qPrintable(QStringLiteral("length %1 at offset %2").arg(length).arg(offset)));
    QCOMPARE(crc32Of(bytes.constData() + 3, bytes.size() - 3), quint32(crc32(0, p + 3, uInt(bytes.size() - 3))));
    QCOMPARE(crc32Of("123456789", 9), 0xCBF43926u);  // the published check value
}

void TestFrameFormat::goodFrameAfterDamage_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("found");
    // This is a deletion of integer key 1, 13 bytes long, the shortest frame an integer key
    // allows.
    const QByteArray good = frameOf(hex("00 01000000"));
    QByteArray bad = good;
    // Byte 5 is the lowest byte of the key, so the length stays plausible and the checksum is what
    // fails.
    bad[5] = char(bad[5] ^ 0x01);
    const QByteArray zeros(40, 0);
    QTest::newRow("after a damaged frame") << bad + good << 1 << 999 << int(bad.size());
    QTest::newRow("after zeros") << zeros + good + good << 1 << 999 << int(zeros.size());
    QTest::newRow("at the start, when asked from there") << good << 0 << 999 << 0;
    // The good frame at 0 lies before the starting point 1, so the second one, at 13, is the
    // answer.
    QTest::newRow("not before from") << good + good << 1 << 999 << int(good.size());
    QTest::newRow("none: damage to the end") << bad + zeros << 1 << 999 << -1;
    QTest::newRow("a frame cut off by the end") << zeros + good.left(good.size() - 1) << 0 << 999 << -1;
    // The end of the range is exclusive: the good frame starts at 40, and the search may try
    // starts up to 39.
    QTest::newRow("not at or after to") << zeros + good << 0 << int(zeros.size()) << -1;
    // Past the size limit: a frame too long to look for.
    QByteArray huge = u32(quint32(MaxFrameAfterDamage + 8)) + QByteArray(int(MaxFrameAfterDamage), 'x');
    huge += u32(crc32Of(huge.constData(), huge.size()));
    // The range ends at 41, so the long frame's start at 40 is tried while the small good frame
    // behind it is out of range. The long one is intact, and -1 shows that its size rules it out.
    QTest::newRow("longer than looked for") << zeros + huge + good << 0 << int(zeros.size()) + 1 << -1;
    // A frame whose key is of no known kind is taken for damage.
    QTest::newRow("unknown key kind") << frameOf(hex("02 01000000")) + good << 0 << 999 << 13;
}

// The checksummed bytes are counted off the budget; once it is spent the
// search gives up, even with a good frame further on.
void TestFrameFormat::damageSearchKeepsToItsBudget() {
    const QByteArray good = frameOf(hex("00 01000000"));
    QByteArray bad = good;
    bad[5] = char(bad[5] ^ 0x01);
    const QByteArray data = bad + bad + bad + good;
    // Each damaged frame has a believable length of 13 and costs that many bytes to check, so 39
    // is used up just before the good frame at offset 39.
    qint64 budget = 3 * bad.size();
    QCOMPARE(findGoodFrame(data.constData(), data.size(), 0, data.size(), &budget), qint64(-1));
    QCOMPARE(budget, qint64(0));
    // One byte left over is enough to check the whole 13-byte good frame: the budget must be above
    // zero when a check starts, but need not cover its length.
    budget = 3 * bad.size() + 1;
    QCOMPARE(findGoodFrame(data.constData(), data.size(), 0, data.size(), &budget), qint64(3 * bad.size()));
}

void TestFrameFormat::goodFrameAfterDamage() {
    QFETCH(QByteArray, data);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, found);
    // The search subtracts from the budget through the pointer, so each row starts with a fresh
    // full one.
    qint64 budget = DamageSearchBytes;
    QCOMPARE(findGoodFrame(data.constData(), data.size(), from, to, &budget), qint64(found));
}

QTEST_GUILESS_MAIN(TestFrameFormat)
#include "tst_frameformat.moc"
