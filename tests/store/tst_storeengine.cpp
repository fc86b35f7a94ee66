/*
 * Tests the store engine on real files: a test gets a fresh directory, writes through a store,
 * often edits or cuts the file while the store is closed, then opens it again and compares keys,
 * values, sizes and counters. The expectations rest on an append-only file: puts and removals add
 * frames at the end, opening replays them in order, and compaction keeps the newest frame of a
 * live key. Failed writes come from hooks set on the store, after which memory and file must both
 * be as before. The last test runs a long fixed sequence beside a plain map.
 */
#include "model/appointmentmodel.h"
#include "model/recordtypes.h"
#include "model/taskcategory.h"
#include "store/frame.h"
#include "store/storemanager.h"
#include "support/files.h"
#include "support/registeredstores.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The frames of a store file: their start offsets, up to the first damaged one.
QList<qint64> frameOffsets(const QByteArray& data, const TypeRegistry& registry) {
    QList<qint64> out;
    qint64 p = 0;
    while (p < data.size()) {
        auto f = decodeFrame(data.constData(), data.size(), p, registry);
        if (!f) break;
        out.append(p);
        // The length counts the whole frame, its own four length bytes and the four checksum bytes
        // included, so adding it leads to the start of the next frame.
        p += f->length;
    }
    return out;
}

QStringList keyTexts(const Store& s) {
    QStringList out;
    // The # marks integer keys, so that integer key 1 and text key "1" give different texts.
    for (const StoreKey& k : s.keys()) out << (k.isInt() ? QStringLiteral("#") : QString()) + k.toString();
    return out;
}

class Failure : public AppError {
public:
    Failure() : AppError(QStringLiteral("No space left on device")) {}
};
}  // namespace

// A fresh store directory per test; reopen() closes every store and opens the
// directory again, as a new run of the program would.
class TestStoreEngine : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir, so it is destroyed first and the stores close while their directory
    // still exists. cleanup() keeps the same order.
    std::unique_ptr<RegisteredStores> m_manager;

    Store& open(const QString& name = QStringLiteral("things")) { return m_manager->open(name); }
    Store& reopen(const QString& name = QStringLiteral("things")) {
        // The old stores must close before the new set opens the same files. Store references
        // obtained earlier dangle from here on, so tests go on with the returned one.
        m_manager.reset();
        m_manager = std::make_unique<RegisteredStores>(m_dir->path());
        return open(name);
    }
    QString path(const QString& file) const { return m_dir->filePath(file); }

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        // The path ends in a slash here but not in reopen(), so both spellings must lead to the
        // same files.
        m_manager = std::make_unique<RegisteredStores>(m_dir->path() + QStringLiteral("/"));
    }
    void cleanup() {
        m_manager.reset();
        m_dir.reset();
    }

    void newStoreIsEmptyFileNamedInLowerCase();
    void tornTailAtEveryOffset();
    void tornEntryTailAtEveryOffset();
    void damagedFrames_data();
    void damagedFrames();
    void undecodableFrameFailsTheOpen();
    void keyOrder();
    void automaticKeys();
    void batchesAndNotifications();
    void compactionTrigger();
    void compactionWithNoLiveEntries();
    void compactionCopiesFramesAcrossItsBuffer();
    void failedAppendRollsBack_data();
    void failedAppendRollsBack();
    void syncedWritesRollBackAFailedSync();
    void failedEntryAppendRollsBack_data() { failedAppendRollsBack_data(); }
    void failedEntryAppendRollsBack();
    void unregisteredTypeChangesNothing();
    void nestingLimitHoldsForWritesToo();
    void failedSyncKeepsTheOldFile();
    void failedFlushIsNeverRetried();
    void clear();
    void leftoverCompactionFile_data();
    void leftoverCompactionFile();
    void recordsRememberTheirStore();
    void closedStoreRefusesWrites();
    void randomOperationsMatchAModel();
};

void TestStoreEngine::newStoreIsEmptyFileNamedInLowerCase() {
    Store& s = open(QStringLiteral("taskCategories"));
    QVERIFY(QFile::exists(path("taskcategories.plum")));
    // A store file has no header: zero bytes make a valid empty store.
    QCOMPARE(QFileInfo(path("taskcategories.plum")).size(), 0);
    QVERIFY(QFile::exists(path("taskcategories.lock")));
    // Names are compared without regard to case, so another spelling gives the same Store object
    // and not a second one on the same file.
    QCOMPARE(&open(QStringLiteral("TASKCATEGORIES")), &s);
    QVERIFY(m_manager->isOpen(QStringLiteral("TaskCategories")));
    QVERIFY(!m_manager->isOpen(QStringLiteral("todoItems")));
}

void TestStoreEngine::tornTailAtEveryOffset() {
    Store& s = open();
    s.put(1, "one");
    s.put("k", ValueMap{{Value("a"), Value(2.5)}});
    s.put(2, ValueList{Value(1), Value("two")});
    const QByteArray full = readFile(s.filePath());
    const QList<qint64> offsets = frameOffsets(full, m_manager->registry());
    QCOMPARE(offsets.size(), 3);
    const qint64 lastStart = offsets.last();

    // The first cut leaves no byte of the last frame, and the last cut lacks a single byte of it.
    // The full length is left out, since the frame would then be whole.
    for (qint64 cut = lastStart; cut < full.size(); ++cut) {
        m_manager.reset();
        // Each round writes the file anew from the full bytes, with the store closed, so the
        // append of the round before does not carry over.
        writeFile(path("things.plum"), full.left(cut));
        Store& r = reopen();
        QCOMPARE(keyTexts(r), QStringList({"#1", "k"}));
        QCOMPARE(QFileInfo(r.filePath()).size(), lastStart);
        QCOMPARE(r.writeOffset(), lastStart);
        r.put(3, "three");  // a later append starts at the repaired end
        QCOMPARE(keyTexts(reopen()), QStringList({"#1", "#3", "k"}));
    }
}

// The same for time entries, which are decoded straight into columns: the
// torn frame never reaches them, and a later append lands after the repair.
void TestStoreEngine::tornEntryTailAtEveryOffset() {
    const QString name = QStringLiteral("appointmentsBox");
    auto entry = [](int hour) {
        return std::make_shared<AppointmentModel>(
            QDateTime(QDate(2026, 3, 7), QTime(hour, 0)), QDateTime(QDate(2026, 3, 7), QTime(hour, 30)),
            QStringLiteral("t1"), std::nullopt, QStringLiteral("a1"), QStringLiteral("note %1").arg(hour));
    };
    // Looks the store up through m_manager at call time, so it stays usable after reopen().
    // "(none)" tells a missing entry from one whose note is empty or absent.
    auto noteOf = [this, &name](int key) {
        const auto e = m_manager->openTyped<AppointmentModel>(name).get(key);
        return e ? e->note.value_or(QString()) : QStringLiteral("(none)");
    };
    Store& s = open(name);
    for (int i = 0; i < 3; ++i) s.put(i, Value(entry(9 + i)));
    const QByteArray full = readFile(s.filePath());
    const QList<qint64> offsets = frameOffsets(full, m_manager->registry());
    QCOMPARE(offsets.size(), 3);

    for (qint64 cut = offsets.last(); cut < full.size(); ++cut) {
        m_manager.reset();
        writeFile(path("appointmentsbox.plum"), full.left(cut));
        Store& r = reopen(name);
        QCOMPARE(keyTexts(r), QStringList({"#0", "#1"}));
        QCOMPARE(QFileInfo(r.filePath()).size(), offsets.last());
        QCOMPARE(noteOf(1), QStringLiteral("note 10"));
        // Hour 12 gives a note other than the lost entry's "note 11", so a stale row for key 2
        // would show.
        r.put(2, Value(entry(12)));
        QCOMPARE(keyTexts(reopen(name)), QStringList({"#0", "#1", "#2"}));
        QCOMPARE(noteOf(2), QStringLiteral("note 12"));
    }
}

void TestStoreEngine::damagedFrames_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QStringList>("keysAfter");
    QTest::newRow("zero-filled tail") << "zeros" << QStringList{"#1", "#2", "#3"};
    QTest::newRow("bit flipped in the last frame") << "flip-last" << QStringList{"#1", "#2"};
    // Damage with good frames after it costs only the damaged frame.
    QTest::newRow("bit flipped in the first frame") << "flip-first" << QStringList{"#2", "#3"};
    QTest::newRow("length below 8 before good frames") << "short-length" << QStringList{"#1", "#3"};
    QTest::newRow("zeros over a middle frame") << "zero-middle" << QStringList{"#1", "#3"};
}

void TestStoreEngine::damagedFrames() {
    QFETCH(QString, damage);
    QFETCH(QStringList, keysAfter);
    Store& s = open();
    s.put(1, "one");
    const qint64 second = s.writeOffset();
    s.put(2, "two");
    const qint64 third = s.writeOffset();
    s.put(3, "three");
    QByteArray data = readFile(s.filePath());
    const qint64 goodSize = data.size();
    m_manager.reset();

    // Damage with no good frame after it is cut off, so the file shrinks. Damage followed by good
    // frames stays in place and the size is unchanged, because cutting there would lose the good
    // frames too.
    qint64 expectedSize = 0;
    if (damage == "zeros") {
        data += QByteArray(100, 0);
        expectedSize = goodSize;
    } else if (damage == "flip-last") {
        // The last four bytes are the checksum, so the sixth from the end lies in the value and
        // the checksum no longer matches.
        data[data.size() - 6] = char(data[data.size() - 6] ^ 0x04);
        expectedSize = third;
    } else if (damage == "flip-first") {
        // Bytes 0 to 3 hold the length, byte 4 the key kind and bytes 5 to 8 the integer key.
        // Flipping a bit in byte 6 changes the key but leaves the length intact for finding the
        // next frame.
        data[6] = char(data[6] ^ 0x80);
        expectedSize = goodSize;
    } else if (damage == "zero-middle") {
        // The length field is wiped as well, so the reader has to find the third frame without
        // being told where it starts.
        data.replace(second, third - second, QByteArray(third - second, 0));
        expectedSize = goodSize;
    } else {
        // A length of 7 cannot hold even the four length bytes and the four checksum bytes.
        data.replace(second, 4, QByteArray("\x07\x00\x00\x00", 4));
        expectedSize = goodSize;
    }
    writeFile(path("things.plum"), data);
    Store& r = reopen();
    QCOMPARE(keyTexts(r), keysAfter);
    QCOMPARE(QFileInfo(r.filePath()).size(), expectedSize);
    QCOMPARE(r.deadEntries(), 0);
    r.put(4, "four");
    QCOMPARE(keyTexts(reopen()), keysAfter + QStringList{"#4"});
}

void TestStoreEngine::undecodableFrameFailsTheOpen() {
    Store& s = open();
    s.put(1, "one");
    QByteArray data = readFile(s.filePath());
    // Passes the length and checksum tests, but its key kind is 2.
    QByteArray bad = QByteArray::fromHex(
        "0e000000"
        "02"
        "01000000"
        "00");
    // The ten bytes above and this four-byte checksum make 14, the 0x0e in the length field. The
    // checksum is appended lowest byte first.
    const quint32 crc = crc32Of(bad.constData(), bad.size());
    for (int i = 0; i < 4; ++i) bad.append(char(crc >> (8 * i)));
    data += bad;
    m_manager.reset();
    writeFile(path("things.plum"), data);

    // Not reopen(), which would open the store outside the try block.
    m_manager = std::make_unique<RegisteredStores>(m_dir->path());
    try {
        open();
        QFAIL("the open should fail");
    } catch (const AppError& e) {
        QCOMPARE(e.message(), QStringLiteral("Unsupported key type. Frame might be corrupted."));
    }
    QVERIFY(!m_manager->isOpen(QStringLiteral("things")));
    QCOMPARE(readFile(path("things.plum")), data);  // not repaired
    QVERIFY(!QFile::exists(path("things.lock")));
    // The failed open left no lock behind: a second attempt fails the same way.
    try {
        open();
        QFAIL("the second open should fail");
    } catch (const AppError& e) {
        QCOMPARE(e.message(), QStringLiteral("Unsupported key type. Frame might be corrupted."));
    }
}

void TestStoreEngine::keyOrder() {
    Store& s = open();
    s.put(10, "x");
    s.put(2, "x");
    s.put("b", "x");
    s.put("a", "x");
    s.put("B", "x");
    s.put(QStringLiteral("é"), "x");
    // Integers come first in numeric order, where text order would put 10 before 2. Text follows
    // by character code and not by language rules: B is 66, a is 97, b is 98.
    const QStringList expected{"#2", "#10", "B", "a", "b", QStringLiteral("é")};
    QCOMPARE(keyTexts(s), expected);
    QCOMPARE(keyTexts(reopen()), expected);
    QCOMPARE(reopen().values().size(), 6);
    QCOMPARE(reopen().entries().front().first.toInt(), 2);
}

void TestStoreEngine::automaticKeys() {
    Store& s = open();
    QCOMPARE(s.add("a"), 0);
    QCOMPARE(s.add("b"), 1);
    s.put(5, "five");
    s.remove(5);
    QCOMPARE(s.autoIncrement(), 5);  // the next automatic key is 6

    Store& r = reopen();  // both frames of key 5 are replayed
    QCOMPARE(r.add("c"), 6);
    r.remove(6);
    // Compaction drops the frames of 5 and 6, leaving 0 and 1. The counter of the open store is
    // not kept in the file, so the next open finds 1 as the highest key and continues with 2.
    r.compact();
    Store& c = reopen();  // key 5 and 6 are gone from the file now
    QCOMPARE(c.add("d"), 2);
    c.put("text", "keys do not count");
    QCOMPARE(c.add("e"), 3);
}

void TestStoreEngine::batchesAndNotifications() {
    Store& s = open();
    QSignalSpy spy(&s, &Store::changed);
    s.putAll({{1, "a"}, {2, "b"}, {1, "c"}});  // a repeated key: the later value wins
    QCOMPARE(spy.count(), 3);
    QCOMPARE(s.get(1).toText(), QStringLiteral("c"));
    // The batch wrote a frame for each of its three pairs, and the one with "a" was replaced by
    // the one with "c".
    QCOMPARE(s.deadEntries(), 1);
    spy.clear();
    s.removeAll({1, 7, "nope"});  // only existing keys produce frames
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).toBool(), true);
    const qint64 size = s.writeOffset();
    s.removeAll({7});  // nothing to write
    QCOMPARE(s.writeOffset(), size);
    QCOMPARE(size, QFileInfo(s.filePath()).size());
    QCOMPARE(spy.count(), 1);
    Store& r = reopen();
    QCOMPARE(keyTexts(r), QStringList{"#2"});
    // Four frames are replayed: 1, 2, 1 again and the removal of 1. The two values of key 1 are
    // dead; the removal frame itself is not counted.
    QCOMPARE(r.deadEntries(), 2);
    QVERIFY(r.get(1).isNull());
}

void TestStoreEngine::compactionTrigger() {
    Store& s = open();
    // Keys written in descending order, so file order differs from key order.
    for (int k = 9; k >= 0; --k) s.put(k, QStringLiteral("value %1").arg(k));
    Store& r = reopen();
    QCOMPARE(r.deadEntries(), 0);
    // The first of these replaces the frame of key 3 from the loop above, so 60 updates give 60
    // dead entries, which is still not enough for a compaction. The put of update 61 below tips
    // it.
    for (int i = 1; i <= 60; ++i) r.put(3, QStringLiteral("update %1").arg(i));
    QCOMPARE(r.deadEntries(), 60);

    const QByteArray before = readFile(r.filePath());
    const QList<qint64> offsets = frameOffsets(before, m_manager->registry());
    QCOMPARE(offsets.size(), 70);
    const qint64 oldSize = before.size();

    r.put(3, QStringLiteral("update 61"));
    QCOMPARE(r.deadEntries(), 0);
    const QByteArray after = readFile(r.filePath());

    // One frame per live key, byte-identical, in the order of the old offsets:
    // keys 9..4, 2..0 as first written, then key 3's newest frame.
    QByteArray expected;
    for (int i = 0; i < 10; ++i) {
        if (i == 6) continue;  // key 3's first frame
        const qint64 end = offsets[i + 1];
        expected += before.mid(offsets[i], end - offsets[i]);
    }
    const Value latest("update 61");
    ByteBuffer buf;
    // The newest frame was written after the file was copied into before, so it is encoded again
    // here with the same registry.
    encodeFrame(buf, m_manager->registry(), StoreKey(3), &latest);
    expected += QByteArray(buf.data(), buf.size());
    QCOMPARE(after.toHex(), expected.toHex());
    QVERIFY(after.size() < oldSize);
    QVERIFY(!QFile::exists(path("things.plumc")));
    QCOMPARE(r.writeOffset(), qint64(after.size()));

    r.put(0, "after");  // appends land after the compacted frames
    Store& c = reopen();
    QCOMPARE(c.length(), 10);
    QCOMPARE(c.get(3).toText(), QStringLiteral("update 61"));
    QCOMPARE(c.get(0).toText(), QStringLiteral("after"));
    QCOMPARE(c.get(9).toText(), QStringLiteral("value 9"));
    QCOMPARE(c.deadEntries(), 1);
}

void TestStoreEngine::compactionWithNoLiveEntries() {
    Store& s = open();
    for (int i = 0; i < 30; ++i) {
        s.put(i, i);
        s.remove(i);
    }
    QCOMPARE(s.deadEntries(), 30);
    s.put(100, 1);
    s.remove(100);                               // 31 dead
    // The first put on 200 replaces nothing, so the 29 puts add 28 dead entries to the 31.
    for (int i = 0; i < 29; ++i) s.put(200, i);  // dead 59 with one live entry: ratio 59
    QCOMPARE(s.deadEntries(), 59);
    // Removing the last live entry brings the count to 60; compaction needs more than 60, whatever
    // the ratio.
    s.remove(200);  // 60: not yet
    QCOMPARE(s.deadEntries(), 60);
    s.put(300, 1);
    s.remove(300);  // 61 dead, no live entries: the ratio counts as infinite
    QCOMPARE(s.deadEntries(), 0);
    QCOMPARE(QFileInfo(s.filePath()).size(), 0);
    QCOMPARE(s.add("x"), 301);  // compaction keeps the counter while open
}

void TestStoreEngine::compactionCopiesFramesAcrossItsBuffer() {
    // Frames larger than the 64000-byte read buffer, and frames that straddle
    // its end, are copied whole.
    Store& s = open();
    // 150000 bytes take at least three fills of a 64000-byte buffer. The different first and last
    // bytes show whether both ends arrived.
    QByteArray big(150000, 'b');
    big[0] = 'B';
    big[big.size() - 1] = 'E';
    // Forty frames of a little over 3000 bytes pass the 64000 mark, and the growing lengths would
    // give away a frame copied under the wrong key.
    for (int i = 0; i < 40; ++i) s.put(i, QByteArray(3000 + i, char('a' + i % 26)));
    s.put(100, big);
    s.put(101, "after");
    // Removing the even keys leaves gaps between live frames that the copy has to jump. The 20 odd
    // keys with 100 and 101 make the 22 frames expected below. Twenty dead entries are too few to
    // start a compaction, hence the explicit call.
    for (int i = 0; i < 40; i += 2) s.remove(i);
    s.compact();
    QCOMPARE(s.deadEntries(), 0);
    const QList<qint64> offsets = frameOffsets(readFile(s.filePath()), m_manager->registry());
    QCOMPARE(offsets.size(), 22);
    QCOMPARE(s.writeOffset(), QFileInfo(s.filePath()).size());
    Store& r = reopen();
    QCOMPARE(r.length(), 22);
    QCOMPARE(r.get(100).toBytes(), big);
    QCOMPARE(r.get(39).toBytes(), QByteArray(3039, char('a' + 39 % 26)));
    QCOMPARE(r.get(101).toText(), QStringLiteral("after"));
}

void TestStoreEngine::failedAppendRollsBack_data() {
    QTest::addColumn<bool>("partialWrite");
    QTest::addColumn<bool>("deleteBatch");
    QTest::newRow("put, nothing written") << false << false;
    QTest::newRow("put, part of the batch written") << true << false;
    QTest::newRow("delete, part of the batch written") << true << true;
}

namespace {
// Makes every append fail before its bytes count; with partialWrite, after
// leaving the start of a frame in the file, as a crash mid-write would.
void failAppends(Store& s, bool partialWrite) {
    s.setAppendFaultForTesting([&s, partialWrite] {
        if (partialWrite) {
            // The stub goes in through a second file handle, so the store's own offset does not
            // take it into account. It announces 48 bytes (0x30) and supplies five.
            QFile f(s.filePath());
            if (f.open(QIODevice::Append)) f.write("\x30\x00\x00\x00\x00", 5);
        }
        throw Failure();
    });
}
}  // namespace

void TestStoreEngine::failedAppendRollsBack() {
    QFETCH(bool, partialWrite);
    QFETCH(bool, deleteBatch);
    Store& s = open();
    s.put(1, "a");
    s.put(1, "a2");
    s.put(4, "d");
    const qint64 offset = s.writeOffset();
    const QByteArray fileBefore = readFile(s.filePath());
    QSignalSpy spy(&s, &Store::changed);

    failAppends(s, partialWrite);
    if (deleteBatch)
        QVERIFY_THROWS_EXCEPTION(Failure, s.removeAll({1, 4}));
    else
        QVERIFY_THROWS_EXCEPTION(Failure, s.putAll({{1, "b"}, {9, "c"}}));

    QCOMPARE(s.get(1).toText(), QStringLiteral("a2"));
    QCOMPARE(s.get(4).toText(), QStringLiteral("d"));
    QVERIFY(!s.containsKey(9));
    QCOMPARE(s.length(), 2);
    QCOMPARE(s.writeOffset(), offset);
    // Key 9 of the failed put must not leave the counter at 9, or the add below would take 10
    // instead of 5.
    QCOMPARE(s.autoIncrement(), 4);
    QCOMPARE(s.deadEntries(), 1);
    QCOMPARE(readFile(s.filePath()), fileBefore);
    // Applied, then restored: each key reported twice, the second time with
    // its restored state (a key that did not exist before is reported deleted).
    QCOMPARE(spy.count(), 4);
    if (deleteBatch) {
        QCOMPARE(spy.at(2).at(1).toBool(), false);
        QCOMPARE(spy.at(3).at(1).toBool(), false);
    } else {
        QCOMPARE(spy.at(2).at(0).value<StoreKey>().toInt(), 1);
        QCOMPARE(spy.at(2).at(1).toBool(), false);
        QCOMPARE(spy.at(3).at(0).value<StoreKey>().toInt(), 9);
        QCOMPARE(spy.at(3).at(1).toBool(), true);
    }

    s.setAppendFaultForTesting({});
    QCOMPARE(s.add("e"), 5);
    Store& r = reopen();
    QCOMPARE(keyTexts(r), QStringList({"#1", "#4", "#5"}));
    QCOMPARE(r.get(1).toText(), QStringLiteral("a2"));
}

// With each write synced (as the app writes), every batch is forced to disk
// once, and a batch whose sync fails is rolled back as a failed append is:
// the bytes it wrote are cut off and the index is as before.
void TestStoreEngine::syncedWritesRollBackAFailedSync() {
    m_manager->setSyncEachWrite(true);
    Store& s = open();
    int syncs = 0;
    s.setSyncFaultForTesting([&syncs] { ++syncs; });
    s.put(1, "a");
    s.putAll({{2, "b"}, {3, "c"}});
    s.remove(3);
    // One sync for the put, one for the batch of two and one for the removal: the pairs of a batch
    // share a sync.
    QCOMPARE(syncs, 3);
    const QByteArray fileBefore = readFile(s.filePath());

    s.setSyncFaultForTesting([] { throw Failure(); });
    // Both failed calls must leave nothing behind: key 1 keeps "a", and no entry appears under the
    // key that add would have chosen.
    QVERIFY_THROWS_EXCEPTION(Failure, s.put(1, "a2"));
    QVERIFY_THROWS_EXCEPTION(Failure, s.add("d"));
    QCOMPARE(s.get(1).toText(), QStringLiteral("a"));
    QCOMPARE(s.length(), 2);
    QCOMPARE(s.writeOffset(), qint64(fileBefore.size()));
    QCOMPARE(readFile(s.filePath()), fileBefore);

    s.setSyncFaultForTesting({});
    s.put(4, "d");
    Store& r = reopen();
    QCOMPARE(keyTexts(r), QStringList({"#1", "#2", "#4"}));
    QCOMPARE(r.get(1).toText(), QStringLiteral("a"));
}

// The same for time entries held in columns: after a failed write the
// columns hold what the file holds, and the store goes on from there.
void TestStoreEngine::failedEntryAppendRollsBack() {
    QFETCH(bool, partialWrite);
    QFETCH(bool, deleteBatch);
    const QString name = QStringLiteral("appointmentsBox");
    auto entry = [](const QString& note) {
        return Value(std::make_shared<AppointmentModel>(
            QDateTime(QDate(2026, 3, 7), QTime(9, 0)), QDateTime(QDate(2026, 3, 7), QTime(10, 0)), QStringLiteral("t1"),
            std::nullopt, QStringLiteral("a1"), note));
    };
    auto noteOf = [this, &name](int key) {
        const auto e = m_manager->openTyped<AppointmentModel>(name).get(key);
        return e ? e->note.value_or(QString()) : QStringLiteral("(none)");
    };
    Store& s = open(name);
    s.put(1, entry(QStringLiteral("a")));
    s.put(1, entry(QStringLiteral("a2")));
    s.put(4, entry(QStringLiteral("d")));
    const QByteArray fileBefore = readFile(s.filePath());

    failAppends(s, partialWrite);
    if (deleteBatch)
        QVERIFY_THROWS_EXCEPTION(Failure, s.removeAll({1, 4}));
    else
        QVERIFY_THROWS_EXCEPTION(Failure, s.putAll({{1, entry(QStringLiteral("b"))}, {9, entry(QStringLiteral("c"))}}));

    QCOMPARE(noteOf(1), QStringLiteral("a2"));
    QCOMPARE(noteOf(4), QStringLiteral("d"));
    QCOMPARE(noteOf(9), QStringLiteral("(none)"));
    QCOMPARE(s.length(), 2);
    QCOMPARE(readFile(s.filePath()), fileBefore);

    s.setAppendFaultForTesting({});
    s.put(9, entry(QStringLiteral("c")));
    reopen(name);
    QCOMPARE(noteOf(1), QStringLiteral("a2"));
    QCOMPARE(noteOf(9), QStringLiteral("c"));
    QCOMPARE(m_manager->open(name).length(), 3);
}

void TestStoreEngine::unregisteredTypeChangesNothing() {
    class Stranger : public StoreRecord {
    public:
        QString typeName() const override { return QStringLiteral("Stranger"); }
    };
    Store& s = open();
    s.put(1, "a");
    QSignalSpy spy(&s, &Store::changed);
    auto stranger = std::make_shared<Stranger>();
    try {
        // The bad record comes second, after a good pair. That key 2 is absent afterwards, with no
        // notification sent, shows that the whole batch is encoded before any of it is applied.
        s.putAll({{2, "b"}, {1, Value(stranger)}});
        QFAIL("expected an error");
    } catch (const AppError& e) {
        QCOMPARE(e.message(),
                 QStringLiteral("Cannot write, unknown type: Stranger. Did you forget to register an adapter?"));
    }
    QCOMPARE(spy.count(), 0);
    QCOMPARE(keyTexts(s), QStringList{"#1"});
    QVERIFY(!stranger->isInStore());
    QCOMPARE(s.writeOffset(), QFileInfo(s.filePath()).size());
}

// The store never writes what it could not read back.
void TestStoreEngine::nestingLimitHoldsForWritesToo() {
    const auto nested = [](int levels) {
        Value v;
        // The innermost null value counts as level 1, so nested(200) is 199 lists around it and
        // nested(201) is 200 lists.
        for (int i = 1; i < levels; ++i) v = Value(ValueList{v});
        return v;
    };
    Store& s = open();
    s.put(1, "a");
    const qint64 offset = s.writeOffset();
    try {
        s.putAll({{2, "b"}, {3, nested(201)}});
        QFAIL("expected an error");
    } catch (const AppError& e) {
        QCOMPARE(e.message(), QStringLiteral("Cannot write a value nested more than 200 levels deep."));
    }
    QCOMPARE(keyTexts(s), QStringList{"#1"});
    QCOMPARE(s.writeOffset(), offset);
    // The largest allowed depth is written and then read back, so reading and writing share the
    // limit.
    s.put(4, nested(200));
    QCOMPARE(reopen().length(), 2);
}

void TestStoreEngine::failedSyncKeepsTheOldFile() {
    Store& s = open();
    for (int k = 0; k < 10; ++k) s.put(k, k);
    // Gives sixty dead entries beside ten live ones, so the next put starts a compaction.
    for (int i = 0; i < 60; ++i) s.put(0, i);
    const QByteArray before = readFile(s.filePath());
    // Single writes are not synced here, so the hook is reached by the compaction and not by the
    // put itself.
    s.setSyncFaultForTesting([] { throw Failure(); });
    QSignalSpy failed(&s, &Store::compactionFailed);

    // The batch itself is on disk, so the put succeeds; the failed compaction
    // is reported on its own.
    s.put(0, 60);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("No space left on device"));
    QCOMPARE(s.compactionError(), std::optional<QString>("No space left on device"));
    QCOMPARE(s.get(0).toInt(), 60);
    QCOMPARE(s.deadEntries(), 61);
    QVERIFY(!QFile::exists(path("things.plumc")));
    const QByteArray after = readFile(s.filePath());
    QVERIFY(after.startsWith(before));
    QCOMPARE(s.writeOffset(), qint64(after.size()));

    s.setSyncFaultForTesting({});
    s.put(0, 61);  // no further compaction while the store stays open
    QCOMPARE(s.deadEntries(), 62);
    QCOMPARE(failed.count(), 1);
    Store& r = reopen();
    QCOMPARE(r.get(0).toInt(), 61);
    QCOMPARE(r.length(), 10);
    // Opening counts the 62 dead entries again but does not compact, even though the count is past
    // the limit.
    QCOMPARE(r.deadEntries(), 62);
}

void TestStoreEngine::failedFlushIsNeverRetried() {
    Store& s = open();
    s.add("a");
    const QString error = QStringLiteral("Cannot flush things.plum: Input/output error");
    s.setSyncFaultForTesting([error] { throw AppError(error); });
    QVERIFY_THROWS_EXCEPTION(AppError, s.flush());

    // The device is fine again, but this handle may have lost pages: later
    // flushes keep reporting the failure instead of a false success.
    s.setSyncFaultForTesting({});
    try {
        s.flush();
        QFAIL("a flush after a failed one succeeded");
    } catch (const AppError& e) {
        QCOMPARE(e.message(), error);
    }

    Store& r = reopen();  // a new handle starts clean
    r.flush();
    QCOMPARE(r.get(0).toText(), QStringLiteral("a"));
}

void TestStoreEngine::clear() {
    Store& s = open();
    s.add("a");
    s.add("b");
    s.put("t", "c");
    // Leaves "b" under 1 and "c" under t, so clear() returns 2 and sends two notifications.
    s.remove(0);
    QSignalSpy spy(&s, &Store::changed);
    QCOMPARE(s.clear(), 2);
    QCOMPARE(spy.count(), 2);
    QVERIFY(s.isEmpty());
    QCOMPARE(QFileInfo(s.filePath()).size(), 0);
    QCOMPARE(s.writeOffset(), 0);
    QCOMPARE(s.deadEntries(), 0);
    // Clearing starts the counter over, unlike compaction, which keeps it while the store is open.
    QCOMPARE(s.add("again"), 0);
    QCOMPARE(keyTexts(reopen()), QStringList{"#0"});
}

void TestStoreEngine::leftoverCompactionFile_data() {
    QTest::addColumn<bool>("storeFileToo");
    QTest::newRow("store file and compaction file: the compaction file is dropped") << true;
    QTest::newRow("compaction file only: it becomes the store file") << false;
}

void TestStoreEngine::leftoverCompactionFile() {
    QFETCH(bool, storeFileToo);
    Store& s = open();
    s.put(1, "from the store file");
    const QByteArray storeBytes = readFile(s.filePath());
    s.put(1, "from the compaction file");
    // Everything after the first put's bytes is the second put's frame. With no header in a store
    // file, that frame alone is a complete file.
    const QByteArray compactedBytes = readFile(s.filePath()).mid(storeBytes.size());
    m_manager.reset();

    writeFile(path("things.plumc"), compactedBytes);
    if (storeFileToo)
        writeFile(path("things.plum"), storeBytes);
    else
        QVERIFY(QFile::remove(path("things.plum")));

    Store& r = reopen();
    QCOMPARE(r.get(1).toText(),
             storeFileToo ? QStringLiteral("from the store file") : QStringLiteral("from the compaction file"));
    QVERIFY(!QFile::exists(path("things.plumc")));
    QCOMPARE(readFile(path("things.plum")), storeFileToo ? storeBytes : compactedBytes);
}

void TestStoreEngine::recordsRememberTheirStore() {
    Store& s = open(QStringLiteral("taskCategories"));
    auto task = std::make_shared<TaskCategory>("Teaching");
    try {
        task->save();
        QFAIL("saving a record outside any store should fail");
    } catch (const AppError& e) {
        QCOMPARE(e.message(), QStringLiteral("This object is currently not in a box."));
    }
    // add() ties this very object to the store and its key, not a copy. That is what lets save()
    // write the changed name under the same key, with the length still 1.
    const qint64 key = s.add(task);
    QCOMPARE(task->store(), &s);
    QVERIFY(task->key() == StoreKey(key));
    task->name = QStringLiteral("Lecturing");
    task->save();
    QCOMPARE(s.length(), 1);
    QCOMPARE(s.get(key).toRecordOf<TaskCategory>(), task);  // the same shared object

    Store& r = reopen(QStringLiteral("taskCategories"));
    auto read = m_manager->typed<TaskCategory>(QStringLiteral("taskCategories")).get(key);
    QCOMPARE(read->name, QStringLiteral("Lecturing"));
    QCOMPARE(read->store(), &r);
    read->deleteFromStore();
    QVERIFY(r.isEmpty());
    // A deleted record no longer belongs to the store, so saving it cannot
    // bring the entry back.
    QVERIFY(!read->isInStore());
    QVERIFY_THROWS_EXCEPTION(AppError, read->save());
    QVERIFY(r.isEmpty());

    auto other = std::make_shared<TaskCategory>("Research");
    r.put(7, other);
    r.put(7, std::make_shared<TaskCategory>("Replacement"));
    QVERIFY(!other->isInStore());
    r.clear();
    QVERIFY(!m_manager->typed<TaskCategory>(QStringLiteral("taskCategories")).get(7));
}

void TestStoreEngine::closedStoreRefusesWrites() {
    Store& s = open();
    // close() leaves the Store object itself alive, so s can still be called and must refuse.
    s.close();
    try {
        s.put(1, "a");
        QFAIL("expected an error");
    } catch (const AppError& e) {
        QCOMPARE(e.message(), QStringLiteral("Box has already been closed."));
    }
    QVERIFY_THROWS_EXCEPTION(AppError, s.clear());
    QVERIFY(!QFile::exists(path("things.lock")));
}

void TestStoreEngine::randomOperationsMatchAModel() {
    // Puts, batches, deletes, adds, clears and compactions in a fixed
    // pseudo-random order, with reopens between them: the store must always
    // list exactly what a plain map says, in the same order.
    std::map<StoreKey, qint64> model;
    // Mirrors the store's automatic counter: the highest integer key so far, with -1 for none, so
    // that the first add gets 0.
    qint64 counter = -1;
    quint32 state = 12345;
    auto rnd = [&](quint32 n) {
        // The fixed start value makes each run the same, and rnd(n) gives 0 to n - 1. The
        // arithmetic wraps at 32 bits, and the lowest eight bits are dropped because they repeat
        // in short cycles in such a generator.
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    auto keyOf = [&]() -> StoreKey {
        // About one key in four is text, out of 12, and the rest are integers from 0 to 39. So few
        // keys make overwrites and hits on removal common.
        return rnd(4) == 0 ? StoreKey(QStringLiteral("k%1").arg(rnd(12))) : StoreKey(qint64(rnd(40)));
    };
    Store* s = &open();
    int compactions = 0;
    for (int step = 0; step < 4000; ++step) {
        const quint32 op = rnd(100);
        const int deadBefore = s->deadEntries();
        if (op < 45) {
            const StoreKey k = keyOf();
            s->put(k, qint64(step));
            model[k] = step;
            if (k.isInt()) counter = std::max(counter, k.toInt());
        } else if (op < 60) {
            std::vector<Store::Pair> batch;
            // Batches hold 0 to 4 pairs, so an empty one occurs too. A key drawn twice keeps the
            // later value, both in the store and in the map.
            for (quint32 i = rnd(5); i > 0; --i) {
                const StoreKey k = keyOf();
                batch.emplace_back(k, qint64(step * 10 + i));
                model[k] = step * 10 + i;
                if (k.isInt()) counter = std::max(counter, k.toInt());
            }
            s->putAll(batch);
        } else if (op < 85) {
            // Either key may be missing, or both may be the same; erasing a missing key leaves the
            // map unchanged, and removeAll has to agree.
            QList<StoreKey> keys{keyOf(), keyOf()};
            s->removeAll(keys);
            for (const StoreKey& k : keys) model.erase(k);
        } else if (op < 95) {
            QCOMPARE(s->add(qint64(-step)), counter + 1);
            model[StoreKey(++counter)] = -step;
        } else if (op < 97) {
            s->compact();
        } else if (op < 98) {
            QCOMPARE(s->clear(), int(model.size()));
            model.clear();
            counter = -1;
        } else {
            s = &reopen();
            // Automatic keys follow the highest integer key among the frames
            // on disk: never below a live key, never above the counter before.
            qint64 highestLive = -1;
            for (const auto& [k, v] : model)
                if (k.isInt()) highestLive = std::max(highestLive, k.toInt());
            QVERIFY(s->autoIncrement() >= highestLive);
            QVERIFY(s->autoIncrement() <= counter);
            // The counter can fall here: a removed highest key whose frames were compacted away is
            // not seen on opening. The model takes over the store's value so that later adds
            // agree.
            counter = s->autoIncrement();
        }
        // Explicit compactions, clears and reopens have op 95 and above, so a dead count that
        // drops below that comes from a compaction the store started itself.
        if (s->deadEntries() < deadBefore && op < 95) ++compactions;

        QCOMPARE(s->length(), int(model.size()));
        // The full listing is compared on every fiftieth step and after a reopen, when the order
        // has been rebuilt from the file; the length is checked on each step.
        if (step % 50 == 0 || op >= 98) {
            const auto entries = s->entries();
            QCOMPARE(entries.size(), model.size());
            auto m = model.begin();
            for (const auto& [k, v] : entries) {
                QVERIFY(k == m->first);
                QCOMPARE(v.toInt(), m->second);
                ++m;
            }
        }
    }
    // Without this the run could pass without having reached an automatic compaction.
    QVERIFY(compactions > 0);
    Store& r = reopen();
    QCOMPARE(r.length(), int(model.size()));
    for (const auto& [k, v] : model) QCOMPARE(r.get(k).toInt(), v);
}

QTEST_GUILESS_MAIN(TestStoreEngine)
#include "tst_storeengine.moc"
