#include "zonescope.h"

#include "platform/localzone.h"

#include <QTest>

class TestLocalZone : public QObject {
    Q_OBJECT
private slots:
    // Wall-clock times the clocks skip land as far after the gap as they lay
    // inside it, as a store gives them back; others stay as they are.
    void wallClockTimes_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QTime>("expected");
        QTest::addColumn<qint64>("utcMs");
        const auto utc = [](int y, int mo, int d, int h, int mi) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC).toMSecsSinceEpoch();
        };
        QTest::newRow("Berlin, in the gap") << QByteArray("Europe/Berlin") << QDate(2026, 3, 29) << QTime(2, 30)
                                            << QTime(3, 30) << utc(2026, 3, 29, 1, 30);
        QTest::newRow("Berlin, after the gap") << QByteArray("Europe/Berlin") << QDate(2026, 3, 29) << QTime(3, 0)
                                               << QTime(3, 0) << utc(2026, 3, 29, 1, 0);
        QTest::newRow("New York, in the gap") << QByteArray("America/New_York") << QDate(2026, 3, 8) << QTime(2, 15)
                                              << QTime(3, 15) << utc(2026, 3, 8, 7, 15);
        QTest::newRow("Tehran, skipped midnight") << QByteArray("Asia/Tehran") << QDate(2021, 3, 22) << QTime(0, 0)
                                                  << QTime(1, 0) << utc(2021, 3, 21, 20, 30);
    }
    void wallClockTimes() {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(QTime, expected);
        QFETCH(qint64, utcMs);
        ZoneScope scope(zone);
        const QDateTime t = localDateTime(date, time);
        QVERIFY(t.isValid());
        QCOMPARE(t.timeSpec(), Qt::LocalTime);
        QCOMPARE(t.date(), date);
        QCOMPARE(t.time(), expected);
        QCOMPARE(t.toMSecsSinceEpoch(), utcMs);
        // What a store gives back for the time Qt builds from the same fields.
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(QDateTime(date, time).toMSecsSinceEpoch(), Qt::LocalTime), t);
    }
};

QTEST_GUILESS_MAIN(TestLocalZone)
#include "tst_localzone.moc"
