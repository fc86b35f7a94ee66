#include "model/appointmentmodel.h"
#include "model/recordtypes.h"
#include "model/storenames.h"
#include "store/apperror.h"
#include "store/crc32.h"
#include "store/storemanager.h"
#include "store/typeregistry.h"
#include "store/valuecodec.h"
#include "support/describeentries.h"
#include "support/registeredstores.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <map>

namespace {
using EntryPtr = std::shared_ptr<AppointmentModel>;
using Spans = QList<QPair<int, int>>;

constexpr qint64 Minute = 60'000;
constexpr qint64 Base = 1'767'225'600'000;  // 2026-01-01 00:00 UTC

EntryPtr entry(qint64 startMin, qint64 endMin, const QString& task = QStringLiteral("t1"),
               std::optional<QString> sub = std::nullopt, std::optional<QString> note = std::nullopt) {
    return std::make_shared<AppointmentModel>(Instant(Base + startMin * Minute), Instant(Base + endMin * Minute), task,
                                              std::move(sub), QStringLiteral("a1"), std::move(note));
}

QByteArray fileOf(const Store& s) {
    QFile f(s.filePath());
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Keys of the overlap query answered by brute force over every entry.
QList<qint64> overlapByHand(const Store& s, qint64 from, qint64 to) {
    if (to <= from) return {};
    std::vector<std::pair<qint64, qint64>> hits;  // start, key
    s.forEach([&](const StoreKey& k, const Value& v) {
        auto e = v.toRecordOf<AppointmentModel>();
        if (!e || !k.isInt()) return;
        const qint64 end = std::max(e->endTime.ms, e->startTime.ms + 1);
        if (e->startTime.ms < to && end > from) hits.emplace_back(e->startTime.ms, k.toInt());
    });
    std::sort(hits.begin(), hits.end());
    QList<qint64> out;
    for (const auto& h : hits) out << h.second;
    return out;
}

// The key of the entry with the earliest start (the lowest key among equal
// starts), by the columns and by hand; -1 when there is none.
qint64 earliestKey(const Store& s) {
    const auto r = s.columns()->earliest();
    return r ? s.columns()->keyAt(*r) : -1;
}
qint64 earliestByHand(const Store& s) {
    std::optional<std::pair<qint64, qint64>> best;  // start, key
    s.forEach([&](const StoreKey& k, const Value& v) {
        auto e = v.toRecordOf<AppointmentModel>();
        if (e && k.isInt() && (!best || std::make_pair(e->startTime.ms, k.toInt()) < *best))
            best = std::make_pair(e->startTime.ms, k.toInt());
    });
    return best ? best->second : -1;
}

// Each store gets its own record objects, as two stores never share one.
Value copyOf(const Value& v) {
    if (auto e = v.toRecordOf<AppointmentModel>()) return Value(std::make_shared<AppointmentModel>(*e));
    return v;
}

// Frame bytes laid out by hand, to try field orders the program never writes.
QByteArray le32(quint32 v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = char(v >> (8 * i));
    return b;
}
QByteArray header(int number, quint8 tag) {
    QByteArray b;
    b.append(char(number));
    b.append(char(tag));
    return b;
}
QByteArray textField(int number, const QByteArray& utf8) {
    return header(number, valuetags::TagText) + le32(quint32(utf8.size())) + utf8;
}
QByteArray nullField(int number) { return header(number, valuetags::TagNull); }
QByteArray instantField(int number, qint64 minute) {
    const double ms = double(Base + minute * Minute);
    QByteArray b = header(number, valuetags::TagDateTime);
    b.append(reinterpret_cast<const char*>(&ms), 8);  // little-endian hosts only, as the tests run
    b.append(char(1));
    return b;
}
QByteArray entryFrame(quint32 key, int typeId, const QList<QByteArray>& fields) {
    QByteArray body = QByteArray(1, '\0') + le32(key) + header(valuetags::FirstRecordTag + typeId, 0);
    body[body.size() - 1] = char(fields.size());
    for (const QByteArray& f : fields) body += f;
    QByteArray frame = le32(quint32(4 + body.size() + 4)) + body;
    return frame + le32(crc32Of(frame.constData(), frame.size()));
}

QList<qint64> overlapOf(const Store& s, qint64 from, qint64 to) {
    QList<qint64> out;
    for (EntryColumns::Row r : s.columns()->overlapping(from, to)) out << s.columns()->keyAt(r);
    return out;
}
}  // namespace

// The time-entry store keeps its records in columns; everything the store
// promises must hold as it does for a store without them.
class TestEntryColumns : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RegisteredStores> m_manager;

    Store& reopen(const QString& name) {
        m_manager.reset();
        m_manager = std::make_unique<RegisteredStores>(m_dir->path());
        return m_manager->open(name);
    }

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_manager = std::make_unique<RegisteredStores>(m_dir->path());
    }
    void cleanup() { m_manager.reset(); }

    void overlapQueries_data();
    void overlapQueries();
    void recordsAreMadeOnDemandAndShared();
    void randomOperationsMatchTheGenericPath();
    void manyDistinctIdsKeepTheirTexts();
    void idsInAnyFieldLayoutReplayAsTheGenericPathReadsThem();
    void replayReadsFramesAcrossPieces();
    void replayPassesOverADamagedFrame_data();
    void replayPassesOverADamagedFrame();
};

void TestEntryColumns::overlapQueries_data() {
    // Entries as (start, end) in minutes, keys 0, 1, 2, … in that order.
    QTest::addColumn<Spans>("spans");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<qint64>>("keys");
    const Spans day{{0, 60}, {60, 90}, {120, 180}, {170, 300}, {500, 510}};
    QTest::newRow("touching ends do not overlap") << day << 60 << 120 << QList<qint64>{1};
    QTest::newRow("one minute inside two") << day << 175 << 176 << QList<qint64>{2, 3};
    QTest::newRow("everything") << day << -1000 << 1000 << QList<qint64>{0, 1, 2, 3, 4};
    QTest::newRow("a gap") << day << 310 << 500 << QList<qint64>{};
    QTest::newRow("empty window") << day << 130 << 130 << QList<qint64>{};
    // A long entry early on, short ones inside it: the long one still shows.
    QTest::newRow("inside a long entry") << Spans{{0, 1000}, {10, 20}, {30, 40}, {900, 950}} << 500 << 600
                                         << QList<qint64>{0};
    QTest::newRow("zero length is its start instant")
        << Spans{{100, 100}, {200, 150}} << 100 << 101 << QList<qint64>{0};
    QTest::newRow("equal starts by key") << Spans{{50, 70}, {50, 60}, {40, 55}} << 52 << 53 << QList<qint64>{2, 0, 1};
}

void TestEntryColumns::overlapQueries() {
    QFETCH(Spans, spans);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<qint64>, keys);
    Store& s = m_manager->open(storenames::AppointmentsBox);
    for (const auto& [a, b] : spans) s.add(entry(a, b));
    const qint64 f = Base + from * Minute, t = Base + to * Minute;
    QCOMPARE(overlapOf(s, f, t), keys);
    // The same after a reopen (columns filled from the file): the first
    // question is answered by one pass, the next ones by the index ...
    Store& r = reopen(storenames::AppointmentsBox);
    QCOMPARE(overlapOf(r, f, t), keys);
    QCOMPARE(overlapOf(r, f, t), keys);
    // ... and kept up to date by later changes: every entry moved a day on
    // and back again, one at a time, then the first one removed.
    for (int k = 0; k < spans.size(); ++k) r.put(k, entry(spans[k].first + 1440, spans[k].second + 1440));
    QCOMPARE(overlapOf(r, f, t), QList<qint64>{});
    for (int k = 0; k < spans.size(); ++k) r.put(k, entry(spans[k].first, spans[k].second));
    QCOMPARE(overlapOf(r, f, t), keys);
    r.remove(0);
    keys.removeAll(0);
    QCOMPARE(overlapOf(r, f, t), keys);
    QCOMPARE(overlapOf(r, f, t), overlapByHand(r, f, t));
}

void TestEntryColumns::recordsAreMadeOnDemandAndShared() {
    Store& s = m_manager->open(storenames::AppointmentsBox);
    QVERIFY(s.columns());
    QVERIFY(!m_manager->open(storenames::TaskCategories).columns());  // the other stores stay generic
    const EntryPtr first = entry(0, 30, "t1", QStringLiteral("s1"), QStringLiteral("ünïcode note"));
    s.add(first);
    s.add(entry(40, 50));
    QCOMPARE(s.get(0).toRecordOf<AppointmentModel>(), first);  // the object put is the one handed out

    Store& r = reopen(storenames::AppointmentsBox);
    const auto typed = m_manager->openTyped<AppointmentModel>(storenames::AppointmentsBox);
    const EntryPtr read = typed.get(0);
    QCOMPARE(read->subTaskId, std::optional<QString>(QStringLiteral("s1")));
    QCOMPARE(read->note, std::optional<QString>(QStringLiteral("ünïcode note")));
    QCOMPARE(typed.get(0), read);  // made once, shared while held
    QCOMPARE(read->store(), &r);

    // Changed and saved: the same object, the new fields in the columns.
    read->endTime = Instant(Base + 35 * Minute);
    read->note.reset();
    read->save();
    QCOMPARE(r.columns()->endMs(*r.columns()->rowOf(0)), Base + 35 * Minute);
    QCOMPARE(typed.get(0), read);

    // Replaced by another object, or removed: the old one leaves the store.
    const EntryPtr second = typed.get(1);
    r.put(1, entry(45, 55));
    QVERIFY(!second->isInStore());
    read->deleteFromStore();
    QVERIFY(!read->isInStore());
    QVERIFY(!r.containsKey(0));
    QCOMPARE(r.length(), 1);

    // A value that is not a time entry takes the generic path under its key.
    r.put(1, QStringLiteral("text"));
    QCOMPARE(r.get(1).toText(), QStringLiteral("text"));
    QCOMPARE(r.columns()->size(), 0);
    r.put(1, entry(1, 2));
    QCOMPARE(r.columns()->size(), 1);
    QCOMPARE(r.length(), 1);
    QCOMPARE(reopen(storenames::AppointmentsBox).get(1).toRecordOf<AppointmentModel>()->endTime.ms, Base + 2 * Minute);
}

void TestEntryColumns::randomOperationsMatchTheGenericPath() {
    // The same operations on the column store and on a generic store ("mirror")
    // must list the same entries and write byte-identical files, through puts,
    // batches, removals, clears, compactions and reopens.
    quint32 state = 4242;
    auto rnd = [&](quint32 n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    const QStringList ids{"t1", "t2", "t3", "s1", "s2", "é"};
    auto value = [&]() -> Value {
        if (rnd(10) == 0) return Value(qint64(rnd(100)));
        const qint64 start = rnd(2000);
        auto e = entry(start, start + rnd(300) - 20, ids[rnd(3)],
                       rnd(2) ? std::optional<QString>(ids[3 + rnd(3)]) : std::nullopt,
                       rnd(5) == 0 ? std::optional<QString>(QStringLiteral("note %1").arg(rnd(9))) : std::nullopt);
        e->startTime.utc = rnd(4) == 0;
        e->endTime.utc = rnd(3) == 0;
        return Value(e);
    };
    auto keyOf = [&]() -> StoreKey {
        return rnd(10) == 0 ? StoreKey(QStringLiteral("k%1").arg(rnd(3))) : StoreKey(qint64(rnd(60)));
    };
    const QString mirror = QStringLiteral("mirror");
    Store* a = &m_manager->open(storenames::AppointmentsBox);
    Store* b = &m_manager->open(mirror);
    QVERIFY(a->columns() && !b->columns());
    for (int step = 0; step < 3000; ++step) {
        const quint32 op = rnd(100);
        if (op < 40) {
            const StoreKey k = keyOf();
            const Value v = value();
            a->put(k, copyOf(v));
            b->put(k, v);
        } else if (op < 55) {
            std::vector<Store::Pair> batch;
            std::vector<Store::Pair> copies;
            for (quint32 i = rnd(5); i > 0; --i) batch.emplace_back(keyOf(), value());
            for (const auto& [k, v] : batch) copies.emplace_back(k, copyOf(v));
            a->putAll(copies);
            b->putAll(batch);
        } else if (op < 80) {
            const QList<StoreKey> keys{keyOf(), keyOf()};
            a->removeAll(keys);
            b->removeAll(keys);
        } else if (op < 93) {
            const Value v = value();
            QCOMPARE(a->add(copyOf(v)), b->add(v));
        } else if (op < 95) {
            a->compact();
            b->compact();
        } else if (op < 96) {
            QCOMPARE(a->clear(), b->clear());
        } else {
            a = &reopen(storenames::AppointmentsBox);
            b = &m_manager->open(mirror);
        }
        QCOMPARE(a->length(), b->length());
        QCOMPARE(a->deadEntries(), b->deadEntries());
        QCOMPARE(a->autoIncrement(), b->autoIncrement());
        if (step % 25 == 0 || op >= 93) {
            QCOMPARE(describeEntries(*a), describeEntries(*b));
            QCOMPARE(fileOf(*a), fileOf(*b));
            const qint64 from = Base + qint64(rnd(2400)) * Minute - 100 * Minute;
            const qint64 to = from + qint64(rnd(400)) * Minute;
            QCOMPARE(overlapOf(*a, from, to), overlapByHand(*a, from, to));
            QCOMPARE(earliestKey(*a), earliestByHand(*a));
            // A read for one span holds what overlaps it, through entries
            // moved into and out of it, removed and cleared.
            const MsSpan span{from, to};
            const auto read = Store::readFile(a->filePath(), storenames::AppointmentsBox, m_manager->registry(), span);
            QCOMPARE(describeEntries(*read), describeEntries(*a, span));
        }
    }
    a = &reopen(storenames::AppointmentsBox);
    b = &m_manager->open(mirror);
    QCOMPARE(describeEntries(*a), describeEntries(*b));
}

// Ids are interned in a table that grows as new texts arrive: thousands of
// distinct ones (and texts sharing long prefixes) must each come back as written,
// from the running store and after a replay.
void TestEntryColumns::manyDistinctIdsKeepTheirTexts() {
    Store& s = m_manager->open(storenames::AppointmentsBox);
    std::vector<Store::Pair> pairs;
    for (int i = 0; i < 5000; ++i) {
        const QString task = QStringLiteral("task-with-a-long-shared-prefix-%1").arg(i);
        pairs.emplace_back(StoreKey(i), Value(entry(i, i + 1, task, QStringLiteral("sub-%1").arg(i % 7))));
    }
    s.putAll(pairs);
    const QStringList written = describeEntries(s);
    QCOMPARE(written.size(), 5000);
    QVERIFY(written[4321].contains(QStringLiteral("|task-with-a-long-shared-prefix-4321|")) ||
            written[4321].contains(QStringLiteral(" task-with-a-long-shared-prefix-4321|")));
    QCOMPARE(describeEntries(reopen(storenames::AppointmentsBox)), written);
}

// Replay numbers an entry's three ids by the bytes that encode them when the
// fields come as the program writes them; any other layout (another order,
// a field repeated, the sub-task left out) must read as the generic decoder
// reads it, and equal ids must share one number however they were laid out.
void TestEntryColumns::idsInAnyFieldLayoutReplayAsTheGenericPathReadsThem() {
    const int typeId = m_manager->registry().entryLayoutFor(storenames::AppointmentsBox)->typeId;
    const QByteArray t1 = textField(2, "t1"), s1 = textField(3, "s1"), a1 = textField(4, "a1");
    const QByteArray t9 = textField(2, "t9"), from = instantField(0, 10), to = instantField(1, 20);
    const QList<QList<QByteArray>> layouts{
        {from, to, t1, s1, a1},                // 0: as written
        {from, to, t1, nullField(3), a1},      // 1: no sub-task
        {a1, s1, t1, to, from},                // 2: reversed, same ids as 0
        {from, to, t1, s1, a1, t9},            // 3: a later task wins
        {from, to, t1, a1},                    // 4: sub-task field left out, same ids as 1
        {from, to, t1, s1, a1},                // 5: the bytes of 0 again
        {t1, from, s1, to, a1},                // 6: interleaved, same ids as 0
        {from, to, t1, s1, a1, nullField(3)},  // 7: a later empty sub-task wins, same ids as 1
        {from, to, t9, s1, a1},                // 8: the ids 3 ended with
    };
    QByteArray file;
    for (int i = 0; i < layouts.size(); ++i) file += entryFrame(quint32(i), typeId, layouts[i]);
    const QString dir = m_dir->path();
    m_manager.reset();
    for (const QString& name : {QStringLiteral("appointmentsbox"), QStringLiteral("mirror")}) {
        QFile f(dir + QLatin1Char('/') + name + QStringLiteral(".plum"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(file), file.size());
    }
    Store& columns = reopen(storenames::AppointmentsBox);
    Store& mirror = m_manager->open(QStringLiteral("mirror"));
    QVERIFY(columns.columns() && !mirror.columns());
    QCOMPARE(columns.writeOffset(), qint64(file.size()));
    QCOMPARE(describeEntries(columns), describeEntries(mirror));
    QCOMPARE(describeEntries(columns).size(), layouts.size());
    const EntryColumns& c = *columns.columns();
    auto combo = [&](qint64 key) { return c.comboAt(*c.rowOf(key)); };
    QCOMPARE(combo(2), combo(0));
    QCOMPARE(combo(5), combo(0));
    QCOMPARE(combo(6), combo(0));
    QCOMPARE(combo(4), combo(1));
    QCOMPARE(combo(7), combo(1));
    QCOMPARE(combo(8), combo(3));
    QCOMPARE(c.comboCount(), 3u);

    // An id that is not UTF-8 fails the read, as the generic reader fails it,
    // also when a later copy of the field replaces it, and outside a span read.
    m_manager.reset();
    const QByteArray bad = "\xff";
    const QList<QList<QByteArray>> badLayouts{
        {from, to, textField(2, bad), s1, a1},
        {from, to, textField(2, bad), s1, a1, t1},
        {from, to, t1, textField(3, bad), a1, s1},
        {from, to, t1, textField(3, bad), a1, nullField(3)},
        {from, to, t1, s1, textField(4, bad), a1},
        {from, to, t1, s1, textField(4, "act\xc3(ivity long")},  // a broken pair within a longer id
    };
    const MsSpan elsewhere{Base + 1000 * Minute, Base + 2000 * Minute};
    for (const QList<QByteArray>& layout : badLayouts) {
        QFile f(dir + QStringLiteral("/appointmentsbox.plum"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file + entryFrame(9, typeId, layout));
        f.close();
        for (const std::optional<MsSpan>& span : {std::optional<MsSpan>(), std::optional<MsSpan>(elsewhere)})
            QVERIFY_THROWS_EXCEPTION(AppError, Store::readFile(f.fileName(), storenames::AppointmentsBox,
                                                               RegisteredStores(dir).registry(), span));
    }
    // Ids that are UTF-8 but not ASCII are taken, inside the span and outside it.
    QFile f(dir + QStringLiteral("/appointmentsbox.plum"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(file +
            entryFrame(9, typeId, {from, to, textField(2, "Caf\xc3\xa9 research"), s1, textField(4, "\xc3\xa9")}));
    f.close();
    const auto all = Store::readFile(f.fileName(), storenames::AppointmentsBox, RegisteredStores(dir).registry());
    QCOMPARE(describeEntries(*all).size(), layouts.size() + 1);
    QVERIFY(describeEntries(*all).last().contains(QString::fromUtf8("Caf\xc3\xa9 research")));
    const auto none =
        Store::readFile(f.fileName(), storenames::AppointmentsBox, RegisteredStores(dir).registry(), elsewhere);
    QCOMPARE(describeEntries(*none).size(), 0);
}

// The file is read in pieces: frames that straddle a piece's end, a frame far
// longer than a piece and values outside the columns must all come back, both
// when the store opens and when the file is only read.
void TestEntryColumns::replayReadsFramesAcrossPieces() {
    Store& s = m_manager->open(storenames::AppointmentsBox);
    std::vector<Store::Pair> pairs;
    for (int i = 0; i < 3000; ++i) {
        const int noteLength = i == 1500 ? 700'000 : (i * 37) % 1500;
        if (i % 500 == 7) {
            pairs.emplace_back(StoreKey(i), Value(QString(noteLength, QLatin1Char('g'))));  // not an entry
            continue;
        }
        pairs.emplace_back(StoreKey(i), Value(entry(i, i + 5, QStringLiteral("t%1").arg(i % 9), std::nullopt,
                                                    QString(noteLength, QChar(u'\u00e9')))));
    }
    s.putAll(pairs);
    QVERIFY(s.writeOffset() > 4 * 256 * 1024);
    const QStringList written = describeEntries(s);
    QCOMPARE(written.size(), 3000);
    TypeRegistry registry;
    registerRecordTypes(registry);
    const auto read = Store::readFile(s.filePath(), storenames::AppointmentsBox, registry);
    QCOMPARE(describeEntries(*read), written);
    QVERIFY(!read->isOpen());
    QVERIFY_THROWS_EXCEPTION(AppError, read->add(Value(entry(0, 1))));  // only reads
    QCOMPARE(describeEntries(reopen(storenames::AppointmentsBox)), written);
}

// The columns take frames straight from the file: whichever frame is damaged,
// the entries before it are read, none after it, and the opened store cuts
// the file where the damage starts.
void TestEntryColumns::replayPassesOverADamagedFrame_data() {
    QTest::addColumn<int>("damaged");
    QTest::addColumn<bool>("inLength");  // the length field, else a byte of the value
    for (const int k : {0, 1, 2, 3, 4, 5, 7, 10, 11}) {
        QTest::addRow("value of frame %d", k) << k << false;
        QTest::addRow("length of frame %d", k) << k << true;
    }
}

// One damaged frame costs that entry alone: the frames after it are found
// again (by its length, or by a search when the length itself is damaged) and
// the file is left as it is; only a damaged last frame is cut off.
void TestEntryColumns::replayPassesOverADamagedFrame() {
    QFETCH(int, damaged);
    QFETCH(bool, inLength);
    Store& s = m_manager->open(storenames::AppointmentsBox);
    QList<qint64> starts;
    for (int i = 0; i < 12; ++i) {
        starts << s.writeOffset();
        // Notes of a few lengths, so the frames differ in their 16-byte blocks.
        s.add(Value(entry(i, i + 5, QStringLiteral("t%1").arg(i % 3), std::nullopt,
                          i % 4 == 1 ? std::optional<QString>(QString(i * 7, QLatin1Char('n'))) : std::nullopt)));
    }
    const QStringList all = describeEntries(s);
    const QString path = s.filePath();
    m_manager.reset();

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    // Byte 13 is in the start instant: the value would still decode.
    const qint64 at = starts[damaged] + (inLength ? 1 : 13);
    f.seek(at);
    char byte = 0;
    f.getChar(&byte);
    f.seek(at);
    f.putChar(char(byte ^ (inLength ? 0x40 : 0x01)));
    f.close();

    QStringList kept = all;
    kept.removeAt(damaged);
    const qint64 size = QFileInfo(path).size();
    TypeRegistry registry;
    registerRecordTypes(registry);
    QCOMPARE(describeEntries(*Store::readFile(path, storenames::AppointmentsBox, registry)), kept);
    Store& r = reopen(storenames::AppointmentsBox);
    QCOMPARE(describeEntries(r), kept);
    QCOMPARE(QFileInfo(path).size(), damaged == starts.size() - 1 ? starts[damaged] : size);
    // What is written after the damage is read back after it.
    r.put(20, Value(entry(20, 25, QStringLiteral("t0"), std::nullopt, std::nullopt)));
    const QStringList withNew = describeEntries(r);
    QCOMPARE(withNew.size(), kept.size() + 1);
    QCOMPARE(describeEntries(reopen(storenames::AppointmentsBox)), withNew);
}

QTEST_GUILESS_MAIN(TestEntryColumns)
#include "tst_entrycolumns.moc"
