/*
 * Compares EntryScan with a plain pass over the same records. Random adds, edits and removals go
 * into a store, and after each round one scan is built from the store and one from its list of
 * records. Both are turned into lines of text and must equal the lines made directly from the
 * records, in the same order, for the whole store and for several time spans.
 */
#include "model/entryscan.h"
#include "model/recordtypes.h"
#include "model/storenames.h"
#include "store/storemanager.h"
#include "support/registeredstores.h"

#include <QTemporaryDir>
#include <QTest>

#include <random>

namespace {
constexpr qint64 Minute = 60'000;
constexpr qint64 Base = 1'767'225'600'000;  // 2026-01-01 00:00 UTC

using Span = QPair<qint64, qint64>;

// One entry as a scan sees it, every field spelled out.
QString describe(const EntryScan& scan, const EntryRow& e) {
    // Must keep the same layout as the overload below, as the two texts are compared directly. A
    // UTC time gets a Z, and a missing sub-task or note becomes a dash.
    return QStringLiteral("%1%2-%3%4 %5|%6|%7|%8")
        .arg(e.startMs)
        .arg(e.startUtc ? "Z" : "")
        .arg(e.endMs)
        .arg(e.endUtc ? "Z" : "")
        .arg(scan.id(e.task), e.subTask == EntryScan::NoId ? QStringLiteral("-") : scan.id(e.subTask),
             scan.id(e.activity), scan.note(e).value_or(QStringLiteral("-")));
}

QString describe(const AppointmentModel& e) {
    return QStringLiteral("%1%2-%3%4 %5|%6|%7|%8")
        .arg(e.startTime.ms)
        .arg(e.startTime.utc ? "Z" : "")
        .arg(e.endTime.ms)
        .arg(e.endTime.utc ? "Z" : "")
        .arg(e.taskId, e.subTaskId.value_or(QStringLiteral("-")), e.activityId, e.note.value_or(QStringLiteral("-")));
}

// Without a span it lists all entries, with one only those overlapping it, in the order the scan
// calls back.
QStringList scanned(const EntryScan& scan, std::optional<Span> span = std::nullopt) {
    QStringList out;
    const auto add = [&](const EntryRow& e) { out << describe(scan, e); };
    if (span)
        scan.forEachOverlapping(span->first, span->second, add);
    else
        scan.forEach(add);
    return out;
}

// The same from the records, in key order: what the scan must equal.
QStringList fromRecords(const EntryList& entries, std::optional<Span> span = std::nullopt) {
    QStringList out;
    for (const auto& e : entries) {
        if (!e) continue;
        // An entry that ends at or before its start counts as one millisecond long. With start
        // 1000 and end 400 it ends at 1001, so the span 1000 to 2000 holds it and 0 to 1000 does
        // not.
        const qint64 end = std::max(e->endTime.ms, e->startTime.ms + 1);
        // Spans are half open. The test that the span has a length is needed because an entry
        // running across an empty span would pass the other two conditions.
        if (span && !(span->first < span->second && e->startTime.ms < span->second && end > span->first)) continue;
        out << describe(*e);
    }
    return out;
}

// Equal texts share one number, different texts have different ones.
bool numbersMatchTexts(const EntryScan& scan) {
    // Tries all pairs, so it catches a text numbered twice as well as two numbers giving the same
    // text.
    for (quint32 a = 0; a < scan.idCount(); ++a)
        for (quint32 b = 0; b < scan.idCount(); ++b)
            if ((a == b) != (scan.id(a) == scan.id(b))) return false;
    return true;
}
}  // namespace

class TestEntryScan : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after the directory so that it is destroyed first, while its files still exist.
    std::unique_ptr<RegisteredStores> m_manager;

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_manager = std::make_unique<RegisteredStores>(m_dir->path());
    }
    // Closes the stores before the next init() replaces the directory under them.
    void cleanup() { m_manager.reset(); }

    void scanEqualsTheRecords_data();
    void scanEqualsTheRecords();
};

void TestEntryScan::scanEqualsTheRecords_data() {
    QTest::addColumn<QString>("storeName");
    QTest::addColumn<bool>("mixed");
    // The time-entry store keeps its entries in columns; another store keeps
    // the same records whole (the generic fallback).
    QTest::newRow("columns") << storenames::AppointmentsBox << false;
    QTest::newRow("columns with text keys and other values") << storenames::AppointmentsBox << true;
    QTest::newRow("generic") << QStringLiteral("mirror") << false;
    QTest::newRow("generic with text keys and other values") << QStringLiteral("mirror") << true;
}

void TestEntryScan::scanEqualsTheRecords() {
    QFETCH(QString, storeName);
    QFETCH(bool, mixed);
    Store& store = m_manager->open(storeName);
    // Makes sure the row really takes the path it is named for, columns or whole records.
    QCOMPARE(bool(store.columns()), storeName == storenames::AppointmentsBox);
    // Includes an id outside ASCII and an empty one. Activities are drawn from the first two, so
    // the same text turns up both as a task and as an activity.
    const QStringList tasks{QStringLiteral("t1"), QStringLiteral("t2"), QStringLiteral("Ünï"), QString()};
    // The seed is fixed, so a failure comes back when the same build runs again.
    std::mt19937 rng(7);
    const auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const auto make = [&] {
        // Starts fall on whole minutes within 20 days from Base, so the spans below can be set
        // against them.
        const qint64 start = Base + pick(60 * 24 * 20) * Minute;
        // Some end before they start or at their start: an instant.
        const qint64 end = start + (pick(10) == 0 ? -pick(3) : pick(600)) * Minute;
        std::optional<QString> sub;
        if (pick(2)) sub = QStringLiteral("s%1").arg(pick(3));
        std::optional<QString> note;
        if (pick(3) == 0) note = QStringLiteral("note %1").arg(pick(100));
        return std::make_shared<AppointmentModel>(Instant(start, pick(4) == 0), Instant(end, pick(4) == 0),
                                                  tasks[pick(tasks.size())], sub, tasks[pick(2)], note);
    };
    // Adds, then edits and removals, checking after each round.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 150; ++i) {
            // The first round only adds. Later ones remove, overwrite and add in about equal
            // parts. The key is not checked first, so a removal may find nothing and a put may
            // bring back a removed record.
            if (round > 0 && pick(3) == 0)
                store.remove(StoreKey(qint64(pick(150 * round))));
            else if (round > 0 && pick(2) == 0)
                store.put(StoreKey(qint64(pick(150 * round))), Value(make()));
            else
                store.add(Value(make()));
        }
        if (mixed) {
            store.put(StoreKey(QStringLiteral("k%1").arg(round)), Value(make()));
            // This value is no entry: it is null in the list of records and must not appear in a
            // scan.
            store.put(StoreKey(QStringLiteral("plain%1").arg(round)), Value(QStringLiteral("not an entry")));
        }
        const EntryList records = TypedStore<AppointmentModel>(&store).values();
        const EntryScan scan(store);
        const EntryScan listScan(records);
        QCOMPARE(scan.size(), int(fromRecords(records).size()));
        QCOMPARE(scanned(scan), fromRecords(records));
        QCOMPARE(scanned(listScan), fromRecords(records));
        QVERIFY(numbersMatchTexts(scan));
        QVERIFY(numbersMatchTexts(listScan));
        // Narrow spans take the index, wide ones a pass in key order.
        for (const Span& span :
             {Span{Base, Base + 30 * Minute}, Span{Base + 3 * 1440 * Minute, Base + 4 * 1440 * Minute},
              Span{Base - 1440 * Minute, Base + 30 * 1440 * Minute}, Span{Base + 5, Base + 5}}) {
            // Of the four spans, the third reaches past all entries on both sides and must give
            // the full list, while the last has no length and must give nothing.
            QCOMPARE(scanned(scan, span), fromRecords(records, span));
            QCOMPARE(scanned(listScan, span), fromRecords(records, span));
        }
        std::optional<qint64> least;  // the list holds null for a value that is no entry
        for (const auto& e : records)
            if (e) least = std::min(least.value_or(e->startTime.ms), e->startTime.ms);
        const auto earliest = scan.earliestStart();
        // Only the milliseconds are compared, as entries starting in the same minute can differ in
        // their UTC flag.
        QCOMPARE(earliest ? std::optional<qint64>(earliest->ms) : std::nullopt, least);
    }
}

QTEST_GUILESS_MAIN(TestEntryScan)
#include "tst_entryscan.moc"
