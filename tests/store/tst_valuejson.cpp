/*
 * Converts sample stored values to JSON in both modes and compares the dumped text. Each row
 * carries a value with its expected strict and lenient results, and the test body runs once per
 * row. Where strict refuses a value, its column holds the error's text instead of JSON.
 */
#include "store/apperror.h"
#include "store/valuejson.h"

#include <QTest>
#include <limits>

// Lets a Value travel through QVariant, which QTest uses for its data columns.
Q_DECLARE_METATYPE(Value)

// The one conversion of stored values to JSON: strict for the backup, which
// must refuse what it cannot carry, lenient for showing a whole store.
class TestValueJson : public QObject {
    Q_OBJECT

private slots:
    void strictAndLenient_data();
    void strictAndLenient();
};

void TestValueJson::strictAndLenient_data() {
    QTest::addColumn<Value>("value");
    QTest::addColumn<QString>("strict");  // the JSON, or the error's text
    QTest::addColumn<QString>("lenient");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("plain values agree") << Value(ValueList{Value(qint64(-3)), Value(1.5), Value(true), Value(),
                                                           Value(QStringLiteral("Grüße"))})
                                        << R"([-3,1.5,true,null,"Grüße"])"
                                        << R"([-3,1.5,true,null,"Grüße"])";
    QTest::newRow("text-keyed map keeps its order")
        << Value(ValueMap{{Value(QStringLiteral("z")), Value(qint64(1))}, {Value(QStringLiteral("a")), Value()}})
        << R"({"z":1,"a":null})"
        << R"({"z":1,"a":null})";
    // One value out of range refuses the whole list in strict mode, while lenient swaps just that
    // element for null.
    QTest::newRow("infinity") << Value(QList<double>{1.0, inf}) << "X holds a number JSON cannot carry."
                              << "[1.0,null]";
    // An object can only have text keys, so one integer key turns the whole map into a list of
    // pairs, in the same order.
    QTest::newRow("integer key") << Value(ValueMap{{Value(QStringLiteral("a")), Value(qint64(1))},
                                                   {Value(qint64(2)), Value(true)}})
                                 << "X holds a map with a integer key."
                                 << R"([["a",1],[2,true]])";
    // Bytes come out unsigned: \xff is 255, not -1.
    QTest::newRow("bytes") << Value(QByteArray("\x01\xff", 2)) << "X holds a byte list, which JSON cannot carry."
                           << "[1,255]";
    QTest::newRow("nested date-time") << Value(ValueList{
                                             Value(QDateTime(QDate(2026, 3, 7), QTime(15, 0, 0, 250), Qt::UTC))})
                                      << "X holds a date-time, which JSON cannot carry."
                                      << R"([{"dateTime":"2026-03-07T15:00:00.250Z","ms":1772895600250}])";
}

void TestValueJson::strictAndLenient() {
    QFETCH(Value, value);
    QFETCH(QString, strict);
    QFETCH(QString, lenient);
    const QString where = QStringLiteral("X");
    QString got;
    // Either outcome lands in got, so one comparison serves accepted and refused values.
    try {
        got = QString::fromStdString(valuejson::toJson(value, valuejson::Mode::strict, where).dump());
    } catch (const AppError& e) {
        got = e.message();
    }
    QCOMPARE(got, strict);
    // Outside the try, because lenient must give JSON for each row.
    QCOMPARE(QString::fromStdString(valuejson::toJson(value, valuejson::Mode::lenient).dump()), lenient);
}

QTEST_GUILESS_MAIN(TestValueJson)
#include "tst_valuejson.moc"
