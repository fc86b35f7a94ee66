#include "zonescope.h"

#include "platform/daypieces.h"
#include "platform/localtime.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <latch>
#include <thread>
#include <vector>

namespace {
qint64 utcMs(int y, int mo, int d, int h, int mi) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC).toMSecsSinceEpoch();
}

// The C library's own answer, one call per instant.
int cLibraryOffsetAt(qint64 ms) {
    const time_t t = time_t(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
    struct tm fields {};
    localtime_r(&t, &fields);
    return int(fields.tm_gmtoff);
}

// Where the zone table's pieces meet, its two ends included.
QList<qint64> pieceEdges() {
    QList<qint64> edges;
    for (qint64 at = LocalTime::TableFrom; at < LocalTime::TableTo; at += qint64(1) << LocalTime::PieceShift)
        edges.append(at);
    edges.append(LocalTime::TableTo);
    return edges;
}

// Instants on, and a millisecond and a second either side of, each mark.
QList<qint64> around(const QList<qint64>& marks) {
    QList<qint64> instants;
    for (const qint64 m : marks)
        for (const qint64 d : {-1000, -1, 0, 1, 999, 1000}) instants.append(m + d);
    return instants;
}

// A rule zone an hour ahead of UTC for 100 days a year, from the second that
// holds secs in every year, so its changes fall as near a piece's edge as wanted.
QByteArray zoneChangingAt(qint64 secs) {
    const QDateTime t = QDateTime::fromSecsSinceEpoch(secs, Qt::UTC);
    const QDate d = t.date();
    const int day = d.dayOfYear() - (QDate::isLeapYear(d.year()) && d.month() > 2 ? 1 : 0);  // Jn skips Feb 29
    return QStringLiteral("AAA0BBB-1,J%1/%2,J%3/0")
        .arg(day)
        .arg(t.time().toString(QStringLiteral("hh:mm:ss")))
        .arg((day + 99) % 365 + 1)
        .toLatin1();
}
}  // namespace

// The zone table must give what the C library gives through QDateTime, in
// zones with DST both ways, a skipped midnight, half-hour shifts and changes
// of standard offset.
class TestLocalTime : public QObject {
    Q_OBJECT
private slots:
    void agreesWithQDateTime_data() {
        QTest::addColumn<QByteArray>("zone");
        for (const char* z : {"Europe/London", "America/New_York", "America/Santiago", "America/Sao_Paulo",
                              "Pacific/Auckland", "Asia/Tehran", "Australia/Lord_Howe", "Europe/Moscow", "UTC"})
            QTest::newRow(z) << QByteArray(z);
    }
    void agreesWithQDateTime() {
        QFETCH(QByteArray, zone);
        ZoneScope scope(zone);
        const LocalTime& lt = LocalTime::system();
        QRandomGenerator rng(42);
        const qint64 from = QDateTime(QDate(1975, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
        const qint64 to = QDateTime(QDate(2045, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
        for (int i = 0; i < 20000; ++i) {
            const qint64 ms = from + qint64(rng.bounded(quint64(to - from)));
            const QDateTime t = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
            QVERIFY2(lt.offsetAt(ms) == t.offsetFromUtc(), qPrintable(t.toString(Qt::ISODate)));
            QCOMPARE(lt.dateOf(ms), t.date());
            QCOMPARE(lt.timeOf(ms), t.time());
            // Back from the wall clock: the same instant unless the reading
            // is the second of a repeated hour.
            const qint64 back = lt.toMs(t.date(), t.time());
            if (back != ms) {
                QVERIFY(back < ms);
                QCOMPARE(lt.dateOf(back), t.date());
                QCOMPARE(lt.timeOf(back), t.time());
            }
        }
    }

    // Spans in start order cut at local midnights with the kept day must give
    // the pieces a cut of each span on its own gives: around every change of
    // offset, and before and after the years the zone's table covers.
    void dayPiecesMatchThePlainCut_data() { agreesWithQDateTime_data(); }
    void dayPiecesMatchThePlainCut() {
        QFETCH(QByteArray, zone);
        ZoneScope scope(zone);
        const LocalTime& lt = LocalTime::system();
        QRandomGenerator rng(7);
        LocalDayPieces kept(lt);
        using Piece = std::tuple<QDate, qint64, qint64>;
        for (const int year : {1890, 1946, 1985, 2037, 2098}) {
            qint64 at = QDateTime(QDate(year, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
            for (int i = 0; i < 6000; ++i) {
                at += qint64(rng.bounded(30 * 60)) * 60'000 + rng.bounded(60'000);  // up to 30 hours on
                const qint64 to = at + (rng.bounded(4) == 0 ? qint64(rng.bounded(50 * 60)) * 60'000
                                                            : qint64(rng.bounded(4 * 3600'000)));
                QList<Piece> expected, got;
                forEachLocalDayPiece(lt, at, to, [&](const QDate& d, qint64 a, qint64 b) {
                    expected.append({d, a, b});
                });
                kept.forEach(at, to, [&](const QDate& d, qint64 a, qint64 b) { got.append({d, a, b}); });
                QVERIFY2(got == expected,
                         qPrintable(QDateTime::fromMSecsSinceEpoch(at, Qt::UTC).toString(Qt::ISODate)));
            }
        }
    }

    // Gaps take the offset before them; repeated readings are the first;
    // days start where their clocks begin.
    void wallClockRules_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QDateTime>("utc");
        const auto utc = [](int y, int mo, int d, int h, int mi) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
        };
        QTest::newRow("Berlin gap") << QByteArray("Europe/Berlin") << QDate(2026, 3, 29) << QTime(2, 30)
                                    << utc(2026, 3, 29, 1, 30);
        QTest::newRow("Berlin repeated hour")
            << QByteArray("Europe/Berlin") << QDate(2026, 10, 25) << QTime(2, 30) << utc(2026, 10, 25, 0, 30);
        QTest::newRow("New York gap") << QByteArray("America/New_York") << QDate(2026, 3, 8) << QTime(2, 15)
                                      << utc(2026, 3, 8, 7, 15);
        QTest::newRow("Santiago skipped midnight")
            << QByteArray("America/Santiago") << QDate(2026, 9, 6) << QTime(0, 0) << utc(2026, 9, 6, 4, 0);
        QTest::newRow("Santiago repeated midnight")
            << QByteArray("America/Santiago") << QDate(2026, 4, 4) << QTime(23, 30) << utc(2026, 4, 5, 2, 30);
        QTest::newRow("Tehran skipped midnight")
            << QByteArray("Asia/Tehran") << QDate(2021, 3, 22) << QTime(0, 0) << utc(2021, 3, 21, 20, 30);
        QTest::newRow("Auckland ordinary")
            << QByteArray("Pacific/Auckland") << QDate(2026, 1, 15) << QTime(9, 0) << utc(2026, 1, 14, 20, 0);
    }
    void wallClockRules() {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(QDateTime, utc);
        ZoneScope scope(zone);
        QCOMPARE(LocalTime::system().toMs(date, time), utc.toMSecsSinceEpoch());
        if (time == QTime(0, 0)) QCOMPARE(LocalTime::system().dayStart(date), utc.toMSecsSinceEpoch());
    }

    // The table is read piece by piece as instants are asked for: whatever the
    // order, on and either side of the pieces' edges and of changes next to
    // them, each answer is the C library's. change is an instant the row's
    // zone changes offset at, checked so the row aims where it says.
    void piecesAgreeWithTheCLibrary_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<qint64>("change");
        QTest::addColumn<QList<qint64>>("instants");
        const auto lateFirst = [](QList<qint64> instants) {
            std::sort(instants.begin(), instants.end(), std::greater<>());
            return instants;
        };
        const auto shuffled = [](QList<qint64> instants) {
            QRandomGenerator rng(11);
            std::shuffle(instants.begin(), instants.end(), rng);
            return instants;
        };
        // London's 2037 spring change follows an edge where the zone file's
        // explicit changes end; Santiago's of 2019 comes 12 hours after one.
        const qint64 london = utcMs(2037, 3, 29, 1, 0), santiago = utcMs(2019, 9, 8, 4, 0);
        QTest::newRow("London, last piece first")
            << QByteArray("Europe/London") << london << lateFirst(around(pieceEdges() << london));
        QTest::newRow("Santiago, shuffled")
            << QByteArray("America/Santiago") << santiago << shuffled(around(pieceEdges() << santiago));
        const qint64 edge = pieceEdges()[4];
        QVERIFY(edge % 1000 != 0);
        const qint64 edgeSecond = edge / 1000;
        for (const int d : {-1, 0, 1}) {
            const qint64 change = (edgeSecond + d) * 1000;
            QTest::addRow("change %d s from the second holding an edge", d)
                << zoneChangingAt(edgeSecond + d) << change << lateFirst(around(pieceEdges() << change));
        }
        QTest::newRow("changes on the table's ends")
            << QByteArray("AAA0BBB-1,J1/0,J100/0") << LocalTime::TableTo << lateFirst(around(pieceEdges()));
    }
    void piecesAgreeWithTheCLibrary() {
        QFETCH(QByteArray, zone);
        QFETCH(qint64, change);
        QFETCH(QList<qint64>, instants);
        ZoneScope scope(zone);
        QVERIFY(cLibraryOffsetAt(change - 1) != cLibraryOffsetAt(change));
        const LocalTime& lt = LocalTime::system();
        for (const qint64 ms : instants)
            QVERIFY2(lt.offsetAt(ms) == cLibraryOffsetAt(ms),
                     qPrintable(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs)));
    }

    // Threads that fill the pieces at once, each starting in other years and
    // then meeting the others' pieces, get the C library's answers.
    void threadsFillingPiecesAgree_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("London") << QByteArray("Europe/London");
        QTest::newRow("Lord Howe") << QByteArray("Australia/Lord_Howe");
    }
    void threadsFillingPiecesAgree() {
        QFETCH(QByteArray, zone);
        ZoneScope scope(zone);
        constexpr int Threads = 4;
        // Every 61 hours and a second across the table and a little past it.
        std::vector<qint64> instants;
        for (qint64 at = LocalTime::TableFrom - 86'400'000; at < LocalTime::TableTo + 86'400'000;
             at += 61 * 3'600'000 + 1000)
            instants.push_back(at);
        std::vector<int> expected;
        for (const qint64 ms : instants) expected.push_back(cLibraryOffsetAt(ms));
        const size_t n = instants.size();
        for (int round = 0; round < 8; ++round) {
            LocalTime::systemZoneChanged();
            const LocalTime& lt = LocalTime::system();
            std::vector<std::vector<int>> got(Threads);
            std::latch start(Threads);
            std::vector<std::thread> threads;
            for (int i = 0; i < Threads; ++i)
                threads.emplace_back([&, i] {
                    start.arrive_and_wait();
                    for (size_t j = 0; j < n; ++j) got[i].push_back(lt.offsetAt(instants[(j + i * n / Threads) % n]));
                });
            for (std::thread& t : threads) t.join();
            for (int i = 0; i < Threads; ++i)
                for (size_t j = 0; j < n; ++j) {
                    const size_t k = (j + i * n / Threads) % n;
                    QVERIFY2(got[i][j] == expected[k],
                             qPrintable(
                                 QStringLiteral("thread %1, round %2 at %3")
                                     .arg(i)
                                     .arg(round)
                                     .arg(QDateTime::fromMSecsSinceEpoch(instants[k], Qt::UTC).toString(Qt::ISODate))));
                }
        }
    }

    // A table in use stays whole when the zone is read again meanwhile: the
    // threads keep converting with the tables they were handed.
    void tablesInUseOutliveAZoneChange() {
        ZoneScope scope("Europe/London");
        std::vector<qint64> instants;
        for (qint64 at = LocalTime::TableFrom; at < LocalTime::TableTo; at += 400 * 86'400'000LL + 7)
            instants.push_back(at);
        std::vector<int> expected;
        for (const qint64 ms : instants) expected.push_back(cLibraryOffsetAt(ms));
        std::atomic<bool> stop{false};
        std::atomic<int> wrong{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < 2; ++i)
            threads.emplace_back([&] {
                while (!stop.load()) {
                    const LocalTime& lt = LocalTime::system();
                    for (size_t j = 0; j < instants.size(); ++j)
                        if (lt.offsetAt(instants[j]) != expected[j]) ++wrong;
                }
            });
        for (int i = 0; i < 300; ++i) {
            LocalTime::systemZoneChanged();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        stop = true;
        for (std::thread& t : threads) t.join();
        QCOMPARE(wrong.load(), 0);
    }

    // Times before 1970 and far ahead still convert (negative instants floor).
    void farInstants() {
        ZoneScope scope("America/New_York");
        const LocalTime& lt = LocalTime::system();
        const QDateTime old(QDate(1950, 6, 1), QTime(0, 0, 0, 1), Qt::UTC);
        QCOMPARE(lt.dateOf(old.toMSecsSinceEpoch()), QDate(1950, 5, 31));
        QCOMPARE(lt.timeOf(old.toMSecsSinceEpoch()), QDateTime::fromMSecsSinceEpoch(old.toMSecsSinceEpoch()).time());
        QCOMPARE(lt.dateOf(-1), QDate(1969, 12, 31));
        const qint64 future = QDateTime(QDate(2150, 7, 1), QTime(16, 0), Qt::UTC).toMSecsSinceEpoch();
        QCOMPARE(lt.timeOf(future), QTime(12, 0));  // the rule continues: EDT
    }
};

QTEST_GUILESS_MAIN(TestLocalTime)
#include "tst_localtime.moc"
