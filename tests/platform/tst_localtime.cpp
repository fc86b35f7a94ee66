#include "zonescope.h"

#include "platform/daypieces.h"
#include "platform/localtime.h"

#include <QRandomGenerator>
#include <QTest>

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
