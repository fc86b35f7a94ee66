/*
 * Checks the ids given to new items and the two text forms of a date. newId() turns the clock's
 * time into microseconds and steps past keys the store already holds, which is tested with a clock
 * that stands still. The date tests cover plain dates and instants, whose date depends on the time
 * zone the process runs in.
 */
#include "model/datetext.h"
#include "model/mapid.h"
#include "platform/clock.h"
#include "store/storemanager.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

class TestMapId : public QObject {
    Q_OBJECT

private slots:
    void idIsTheClockInMicroseconds() {
        QTemporaryDir dir;
        StoreManager stores(dir.path());
        Store& store = stores.open(QStringLiteral("todoItems"));
        ManualClock clock(QDateTime::fromMSecsSinceEpoch(1767225600123, Qt::UTC));
        // The clock's milliseconds times 1000, so the last three digits are free for stepping.
        QCOMPARE(newId(store, clock), QStringLiteral("1767225600123000"));
    }

    // Items made within one clock tick used to share an id, and the second
    // overwrote the first.
    void takenIdsMoveToTheNextFreeMicrosecond() {
        QTemporaryDir dir;
        StoreManager stores(dir.path());
        Store& store = stores.open(QStringLiteral("todoItems"));
        ManualClock clock(QDateTime::fromMSecsSinceEpoch(1767225600123, Qt::UTC));
        store.put(QStringLiteral("1767225600123000"), Value(ValueMap{}));
        store.put(QStringLiteral("1767225600123001"), Value(ValueMap{}));
        // Leaves a gap at 002: the first id must fill it, and the next must pass 003 and become
        // 004.
        store.put(QStringLiteral("1767225600123003"), Value(ValueMap{}));
        const QString id = newId(store, clock);
        QCOMPARE(id, QStringLiteral("1767225600123002"));
        store.put(id, Value(ValueMap{}));
        QCOMPARE(newId(store, clock), QStringLiteral("1767225600123004"));
        // Three puts and the one of id make four. newId() itself stores nothing, so a caller must
        // store its item before asking for another id.
        QCOMPARE(store.length(), 4);
    }

    void dateTexts_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("pretty");
        QTest::addColumn<QString>("key");
        // The readable form has no leading zero in the day, the key form pads month and day.
        QTest::newRow("single digits") << QDate(2026, 1, 5) << "5 Jan 2026"
                                       << "2026-01-05";
        QTest::newRow("two digits") << QDate(2026, 12, 31) << "31 Dec 2026"
                                    << "2026-12-31";
        QTest::newRow("leap day") << QDate(2028, 2, 29) << "29 Feb 2028"
                                  << "2028-02-29";
        QTest::newRow("first supported") << QDate(2020, 1, 1) << "1 Jan 2020"
                                         << "2020-01-01";
        QTest::newRow("invalid") << QDate() << ""
                                 << "";
    }
    void dateTexts() {
        QFETCH(QDate, date);
        QFETCH(QString, pretty);
        QFETCH(QString, key);
        QCOMPARE(prettyDate(date), pretty);
        QCOMPARE(dateKey(date), key);
    }

    // The instant's local date (this test runs in Pacific/Auckland, UTC+13 in January).
    void instantsUseTheLocalDate() {
        // 20:00 UTC plus 13 hours is 09:00 on the 6th. In a process running in UTC both checks
        // would fail.
        const QDateTime lateUtc(QDate(2026, 1, 5), QTime(20, 0), Qt::UTC);
        QCOMPARE(dateKey(lateUtc), QStringLiteral("2026-01-06"));
        QCOMPARE(prettyDate(lateUtc), QStringLiteral("6 Jan 2026"));
    }
};

QTEST_GUILESS_MAIN(TestMapId)
#include "tst_mapid.moc"
