#include "model/appointmentmodel.h"
#include "model/storenames.h"
#include "store/spanindex.h"
#include "support/describeentries.h"
#include "support/registeredstores.h"

#include <sys/stat.h>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {
constexpr qint64 Minute = 60'000;
constexpr qint64 Base = 1'767'225'600'000;  // 2026-01-01 00:00 UTC
// Enough entries for a store file past the size from which reads use an index.
constexpr int Entries = 24'000;

Value entry(qint64 startMin, qint64 lengthMin, int n) {
    return Value(std::make_shared<AppointmentModel>(
        Instant(Base + startMin * Minute), Instant(Base + (startMin + lengthMin) * Minute),
        QStringLiteral("task%1").arg(n % 7),
        n % 3 ? std::optional<QString>(QStringLiteral("sub%1").arg(n % 5)) : std::nullopt,
        QStringLiteral("act%1").arg(n % 4),
        n % 11 == 0 ? std::optional<QString>(QStringLiteral("note %1").arg(n)) : std::nullopt));
}

ino_t inodeOf(const QString& path) {
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

void flipByte(const QString& path, qint64 at) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(at));
    char c = 0;
    QVERIFY(f.getChar(&c));
    QVERIFY(f.seek(at));
    QVERIFY(f.putChar(char(c ^ 0x10)));
}

// Spans over the entries: a day, a week, all of them, an edge, an empty one.
const QList<MsSpan> Spans{{Base + 1440 * Minute * 3, Base + 1440 * Minute * 4},
                          {Base + 1440 * Minute * 20, Base + 1440 * Minute * 27},
                          {Base - 1440 * Minute, Base + 1440 * Minute * 400},
                          {Base, Base + 30 * Minute},
                          {Base + 5 * Minute, Base + 5 * Minute}};
}  // namespace

class TestSpanIndex : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RegisteredStores> m_stores;

    Store& entries() { return m_stores->open(storenames::AppointmentsBox); }
    QString indexPath() { return spanindex::pathFor(entries().filePath()); }
    QStringList readSpan(MsSpan span) {
        return describeEntries(
            *Store::readFile(entries().filePath(), storenames::AppointmentsBox, m_stores->registry(), span));
    }
    // What a read of the whole file holds within the span.
    QStringList wholeFileWithin(MsSpan span) {
        return describeEntries(
            *Store::readFile(entries().filePath(), storenames::AppointmentsBox, m_stores->registry()), span);
    }
    // Entries spread over a year, some an hour long and some a week, and two
    // records the columns do not hold.
    void fill() {
        std::vector<Store::Pair> batch;
        for (int i = 0; i < Entries; ++i)
            batch.emplace_back(StoreKey(qint64(i)), entry(i * 37, i % 97 ? 60 : 10080, i));
        batch.emplace_back(StoreKey(QStringLiteral("odd")), Value(qint64(7)));
        batch.emplace_back(StoreKey(qint64(Entries)), Value(QStringLiteral("not an entry")));
        entries().putAll(batch);
    }

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_stores = std::make_unique<RegisteredStores>(m_dir->path());
    }
    void cleanup() { m_stores.reset(); }

    // The first read for a span writes the index; later ones use it and read
    // what was appended since: every change after it (entries moved into and
    // out of a span, removed, added, records the columns do not hold) shows.
    void readsThroughTheIndexMatchTheStore() {
        fill();
        QVERIFY(entries().writeOffset() > spanindex::MinFileSize);
        QVERIFY(!QFile::exists(indexPath()));
        QCOMPARE(readSpan(Spans[0]), describeEntries(entries(), Spans[0]));
        QVERIFY(QFile::exists(indexPath()));
        const ino_t written = inodeOf(indexPath());
        for (const MsSpan& span : Spans) QCOMPARE(readSpan(span), describeEntries(entries(), span));

        quint32 state = 99;
        auto rnd = [&](quint32 n) {
            state = state * 1664525u + 1013904223u;
            return (state >> 8) % n;
        };
        for (int step = 0; step < 400; ++step) {
            const quint32 op = rnd(10);
            const qint64 key = rnd(Entries + 20);
            if (op < 5) {
                entries().put(key, entry(rnd(400 * 1440), rnd(3) ? 30 : 2 * 1440, int(rnd(1000))));
            } else if (op < 8) {
                entries().remove(key);
            } else if (op < 9) {
                entries().add(entry(rnd(400 * 1440), 45, int(rnd(1000))));
            } else {
                entries().put(QStringLiteral("odd%1").arg(rnd(3)), Value(qint64(rnd(9))));
            }
            if (step % 40 == 39)
                for (const MsSpan& span : Spans) QCOMPARE(readSpan(span), describeEntries(entries(), span));
        }
        // Still the same index: what was appended was read on top of it.
        QCOMPARE(inodeOf(indexPath()), written);

        // A compaction rewrites the file; the index of the old one goes.
        entries().compact();
        QVERIFY(!QFile::exists(indexPath()));
        for (const MsSpan& span : Spans) QCOMPARE(readSpan(span), describeEntries(entries(), span));
        QVERIFY(QFile::exists(indexPath()));
    }

    // An index that does not match its store file is not used (and is
    // written anew); what is read is what the whole file holds.
    void mismatchedIndexIsNotUsed_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("index head damaged") << "head";
        QTest::newRow("index rows damaged") << "rows";
        QTest::newRow("index cut short") << "short";
        QTest::newRow("store file replaced") << "replaced";
        QTest::newRow("store file changed before the indexed end") << "rewritten";
        QTest::newRow("store file cut before the indexed end") << "cut";
        QTest::newRow("much appended since") << "appended";
    }
    void mismatchedIndexIsNotUsed() {
        QFETCH(QString, change);
        fill();
        readSpan(Spans[0]);
        const QString index = indexPath();
        const QString file = entries().filePath();
        const qint64 size = entries().writeOffset();
        const ino_t written = inodeOf(index);
        if (change == "head") {
            flipByte(index, 40);
        } else if (change == "rows") {
            // In the first block of rows, which the spans at the start read.
            flipByte(index, QFileInfo(index).size() - qint64(Entries) * 20 + 30);
        } else if (change == "short") {
            QVERIFY(QFile::resize(index, QFileInfo(index).size() - 10));
        } else if (change == "appended") {
            std::vector<Store::Pair> batch;
            for (int i = 0; i < Entries; ++i) batch.emplace_back(StoreKey(qint64(i)), entry(i * 41, 20, i + 1));
            entries().putAll(batch);
        } else {
            m_stores.reset();
            if (change == "replaced") {
                // The same bytes under a new file: a restore of a copy.
                QVERIFY(QFile::copy(file, file + ".copy"));
                QVERIFY(QFile::remove(file));
                QVERIFY(QFile::rename(file + ".copy", file));
            } else if (change == "rewritten") {
                flipByte(file, size - 200);
            } else {
                QVERIFY(QFile::resize(file, size - 150));
            }
            m_stores = std::make_unique<RegisteredStores>(m_dir->path());
        }
        for (const MsSpan& span : Spans) QCOMPARE(readSpan(span), wholeFileWithin(span));
        if (change != "rewritten" && change != "cut") QVERIFY(inodeOf(index) != written);
    }

    // A file with damage in it is read whole each time: the damage is told
    // by every read, and no index stands for it.
    void damagedStoreFileGetsNoIndex() {
        fill();
        const QString file = entries().filePath();
        m_stores.reset();
        flipByte(file, 5000);
        m_stores = std::make_unique<RegisteredStores>(m_dir->path());
        const auto read = Store::readFile(file, storenames::AppointmentsBox, m_stores->registry(), Spans[2]);
        QCOMPARE(read->skippedDamage().size(), size_t(1));
        QVERIFY(!QFile::exists(spanindex::pathFor(file)));
    }

    // Replacing every store (a restore, a wipe) removes the index with the
    // file it described: it holds the times of the old entries.
    void replacingTheStoresRemovesTheIndex() {
        fill();
        readSpan(Spans[0]);
        QVERIFY(QFile::exists(indexPath()));
        m_stores->replaceAll({{storenames::AppointmentsBox, {}}});
        QVERIFY(!QFile::exists(indexPath()));
        QCOMPARE(readSpan(Spans[2]), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestSpanIndex)
#include "tst_spanindex.moc"
