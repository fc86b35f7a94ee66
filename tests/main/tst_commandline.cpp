/*
 * Tests CommandLine::parse with a table of argument lists, given without the program name, and
 * checks that the usage text names the options. Each row states the action and meeting id that
 * must come out, and an error text must be there exactly when the action is Invalid.
 */
#include "main/commandline.h"

#include <QTest>

// Lets the enum be stored in the data table, whose cells are handled by meta type.
Q_DECLARE_METATYPE(CommandLine::Action)

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parse_data() {
        using A = CommandLine::Action;
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<A>("action");
        QTest::addColumn<QString>("meetingId");
        QTest::newRow("none") << QStringList{} << A::Open << "";
        QTest::newRow("start last") << QStringList{"--start-last"} << A::StartLast << "";
        QTest::newRow("stop") << QStringList{"--stop"} << A::Stop << "";
        QTest::newRow("meeting, two words") << QStringList{"--meeting", "1765"} << A::OpenMeeting << "1765";
        QTest::newRow("meeting, one word") << QStringList{"--meeting=1765"} << A::OpenMeeting << "1765";
        // A missing id and an empty one are both refused, so OpenMeeting comes with an id in each
        // row.
        QTest::newRow("meeting without id") << QStringList{"--meeting"} << A::Invalid << "";
        QTest::newRow("empty meeting id") << QStringList{"--meeting="} << A::Invalid << "";
        QTest::newRow("help") << QStringList{"-h"} << A::Help << "";
        QTest::newRow("version") << QStringList{"--version"} << A::Version << "";
        // Repeating the same action is harmless, while two different ones contradict each other
        // and are refused.
        QTest::newRow("the same twice") << QStringList{"--stop", "--stop"} << A::Stop << "";
        QTest::newRow("two actions") << QStringList{"--start-last", "--stop"} << A::Invalid << "";
        QTest::newRow("unknown") << QStringList{"--minimised"} << A::Invalid << "";
        // The program takes no file names, so a plain word is as invalid as an unknown option.
        QTest::newRow("a file") << QStringList{"notes.txt"} << A::Invalid << "";
    }
    void parse() {
        QFETCH(QStringList, args);
        QFETCH(CommandLine::Action, action);
        QFETCH(QString, meetingId);
        const CommandLine c = CommandLine::parse(args);
        QCOMPARE(c.action, action);
        QCOMPARE(c.meetingId, meetingId);
        // Ties both directions together: an invalid line must explain itself, and a valid one must
        // leave the error empty.
        QCOMPARE(c.error.isEmpty(), action != CommandLine::Action::Invalid);
    }

    // Every option is in the usage text.
    void usageNamesEveryOption() {
        // The meeting option is looked up with its placeholder ID, so the usage must show that it
        // takes a value. QVERIFY2 prints the option that was not found.
        for (const char* option : {"--start-last", "--stop", "--meeting ID", "--help", "--version"})
            QVERIFY2(CommandLine::usage().contains(QLatin1String(option)), option);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
