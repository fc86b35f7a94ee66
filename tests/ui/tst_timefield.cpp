/*
 * Checks how typed text becomes a time of day and how the entry field shows and steps that time.
 * The table-driven test passes each text and clock style to timeinput::read and compares the
 * optional time and the problem message. The second test drives a single TimeField through
 * setTime, setText and key clicks, so each check there depends on the state the earlier steps
 * left.
 */
#include "ui/timefield.h"

#include <QSignalSpy>
#include <QTest>

using timeinput::Clock;

// What a typed time reads as: a time, or a refusal with its reason; never a
// different time than the one typed.
class TestTimeField : public QObject {
    Q_OBJECT
private slots:
    void readsOrRefuses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("clock");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("problem");
        // The clock travels through the table as an int and is cast back to Clock in the test.
        const int twelve = int(Clock::TwelveHour), day = int(Clock::TwentyFourHour);
        QTest::newRow("12-hour") << "2:30 PM" << twelve << QTime(14, 30) << "";
        QTest::newRow("lower case, no space") << "2:30pm" << twelve << QTime(14, 30) << "";
        QTest::newRow("hour only") << "12 pm" << twelve << QTime(12, 0) << "";
        QTest::newRow("just after midnight") << "12:05 AM" << twelve << QTime(0, 5) << "";
        // An hour above 12 settles the half of the day, so AM or PM is not needed here; "2:30" in
        // the same field is refused because it could mean either.
        QTest::newRow("24-hour in a 12-hour field") << "14:30" << twelve << QTime(14, 30) << "";
        QTest::newRow("digits only") << "1430" << twelve << QTime(14, 30) << "";
        QTest::newRow("zero hour") << "0:15" << twelve << QTime(0, 15) << "";
        QTest::newRow("24-hour") << "09:05" << day << QTime(9, 5) << "";
        QTest::newRow("morning hour, 24-hour") << "2:30" << day << QTime(2, 30) << "";
        QTest::newRow("impossible hour") << "25:99" << twelve << QTime() << "Hours go from 0 to 23.";
        QTest::newRow("impossible minute") << "9:60" << day << QTime() << "Minutes go from 00 to 59.";
        QTest::newRow("one-digit minute") << "9:5" << day << QTime() << "Minutes take two digits, 00 to 59.";
        QTest::newRow("13 PM") << "13 PM" << twelve << QTime() << "With AM or PM, hours go from 1 to 12.";
        QTest::newRow("AM or PM missing")
            << "2:30" << twelve << QTime() << "Add AM or PM, or write the hour from 0 to 23.";
        QTest::newRow("not a time") << "soon" << day << QTime()
                                    << QString::fromUtf8("\u201Csoon\u201D is not a time. Type a time such as 14:30.");
        QTest::newRow("empty") << "  " << twelve << QTime() << "Type a time, such as 2:30 PM or 14:30.";
    }
    // A row whose QTime() is invalid expects a refusal, so time.isValid() decides which outcome is
    // checked.
    void readsOrRefuses() {
        QFETCH(QString, text);
        QFETCH(int, clock);
        QFETCH(QTime, time);
        QFETCH(QString, problem);
        const timeinput::Reading r = timeinput::read(text, Clock(clock));
        QCOMPARE(r.time.has_value(), time.isValid());
        // Dereferencing is sound here because the QCOMPARE above leaves the function when the
        // optional is unexpectedly empty.
        if (time.isValid()) QCOMPARE(*r.time, time);
        QCOMPARE(r.problem, problem);
    }

    // The field marks itself while its text is not a time and steps a valid
    // time with the arrow keys.
    void fieldShowsValidityAndSteps() {
        TimeField field(Clock::TwelveHour);
        field.setTime(QTime(23, 59));
        QCOMPARE(field.text(), QStringLiteral("11:59 PM"));
        // The spy is attached after the first setTime, so the count below covers just the change
        // to "25:99".
        QSignalSpy validity(&field, &TimeField::validityChanged);
        field.setText(QStringLiteral("25:99"));
        QVERIFY(!field.isValid());
        QVERIFY(field.property("invalid").toBool());
        QCOMPARE(field.accessibleDescription(), QStringLiteral("Hours go from 0 to 23."));
        QCOMPARE(validity.count(), 1);
        QTest::keyClick(&field, Qt::Key_Up);  // nothing to step from
        QCOMPARE(field.text(), QStringLiteral("25:99"));
        field.setTime(QTime(23, 59));
        QVERIFY(!field.property("invalid").toBool());
        QTest::keyClick(&field, Qt::Key_Up);
        // One minute up from 23:59 wraps round to 00:00.
        QCOMPARE(field.time(), std::optional<QTime>(QTime(0, 0)));
        QTest::keyClick(&field, Qt::Key_PageDown);
        // Page Down takes off an hour and wraps backwards, from 00:00 to 23:00.
        QCOMPARE(field.text(), QStringLiteral("11:00 PM"));
    }
};

QTEST_MAIN(TestTimeField)
#include "tst_timefield.moc"
