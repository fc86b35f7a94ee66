/*
 * Checks in both directions the one-line text that packs a task id, an optional sub-task id and an
 * activity id between bars. Each test function takes its rows from the _data function of the same
 * name: encode() compares the packed text, parse() the three ids read back. Ids are trimmed on
 * both ways, and a part left blank reads back as no id.
 */
#include "model/entryreference.h"

#include <QTest>

using OptText = std::optional<QString>;
// Lets optional text be a QTest column, so a row can tell a missing id from an empty text.
Q_DECLARE_METATYPE(OptText)

class TestEntryReference : public QObject {
    Q_OBJECT

private slots:
    void encode_data() {
        QTest::addColumn<QString>("task");
        QTest::addColumn<OptText>("subTask");
        QTest::addColumn<QString>("activity");
        QTest::addColumn<QString>("text");
        QTest::newRow("no sub-task") << "a" << OptText() << "c"
                                     << "a||c";
        QTest::newRow("ids trimmed") << " a " << OptText(" b\t") << " c"
                                     << "a|b|c";
        QTest::newRow("real ids") << "1734000000000000_1" << OptText() << "1734000000000000_2"
                                  << "1734000000000000_1||1734000000000000_2";
        // Both bars are written even when the last id is empty, so the position of a part still
        // says which id it is.
        QTest::newRow("empty activity") << "a" << OptText("b") << ""
                                        << "a|b|";
    }
    void encode() {
        QFETCH(QString, task);
        QFETCH(OptText, subTask);
        QFETCH(QString, activity);
        QFETCH(QString, text);
        QCOMPARE(encodeIdsToNotes(task, subTask, activity), text);
    }

    void parse_data() {
        QTest::addColumn<OptText>("text");
        QTest::addColumn<OptText>("task");
        QTest::addColumn<OptText>("subTask");
        QTest::addColumn<OptText>("activity");
        QTest::newRow("absent") << OptText() << OptText() << OptText() << OptText();
        QTest::newRow("empty") << OptText("") << OptText() << OptText() << OptText();
        QTest::newRow("a||c") << OptText("a||c") << OptText("a") << OptText() << OptText("c");
        // Without a bar the whole trimmed text is the task id.
        QTest::newRow("no bar") << OptText("  whole  ") << OptText("whole") << OptText() << OptText();
        QTest::newRow("fourth part ignored") << OptText("a|b|c|d") << OptText("a") << OptText("b") << OptText("c");
        // Parts of spaces alone trim to nothing and give no id, not an empty one.
        QTest::newRow("blank parts") << OptText(" | |  ") << OptText() << OptText() << OptText();
        QTest::newRow("two parts") << OptText("a| b ") << OptText("a") << OptText("b") << OptText();
    }
    void parse() {
        QFETCH(OptText, text);
        QFETCH(OptText, task);
        QFETCH(OptText, subTask);
        QFETCH(OptText, activity);
        const EntryIds ids = parseIdsFromNotes(text);
        QCOMPARE(ids.taskId, task);
        QCOMPARE(ids.subTaskId, subTask);
        QCOMPARE(ids.activityId, activity);
    }
};

QTEST_GUILESS_MAIN(TestEntryReference)
#include "tst_entryreference.moc"
