/*
 * Checks the rules a task keeps for its subtasks and activities: what the constructor repairs, and
 * which activities the finished task offers. The constructor trims or replaces ids, puts one "Not
 * Classified" activity first and pins it, and renumbers sort orders by position. Tests that need
 * another state edit the task's lists afterwards, since such edits do not pass through the
 * constructor again. quickActivities() and defaultActivityId() then work on the lists as they
 * stand.
 */
#include "model/ids.h"
#include "model/taskcategory.h"

#include <QRegularExpression>
#include <QTest>

namespace {
// Reduces activities to their labels in list order, so one comparison checks both membership and
// order.
QStringList labels(const QList<ActivityTag>& list) {
    QStringList out;
    for (const ActivityTag& a : list) out << a.label;
    return out;
}
}  // namespace

class TestCatalog : public QObject {
    Q_OBJECT

private slots:
    // A name alone is enough: the other fields get defaults, and the activity list is not left
    // empty but receives "Not Classified", while the subtasks stay empty.
    void taskFromNameAlone() {
        const TaskCategory t(QStringLiteral(" Teaching "));
        QCOMPARE(t.name, QStringLiteral(" Teaching "));  // names are not trimmed
        QCOMPARE(t.activities.size(), 1);
        QCOMPARE(t.activities[0].label, QStringLiteral("Not Classified"));
        QVERIFY(t.activities[0].isPinnedQuick);
        QCOMPARE(t.activities[0].sortOrder, std::optional<int>(0));
        QVERIFY(t.subTasks.isEmpty());
        QCOMPARE(t.color, 0xFF448AFFu);
        QCOMPARE(t.sortOrder, std::optional<int>(0));
        // Up to six digits after the underscore are enough because the counter there wraps at
        // 1000000, as idsMadeBackToBackDiffer shows.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{16}_\\d{1,6}$")).match(t.id).hasMatch());
        QCOMPARE(t.defaultActivityId(), t.activities[0].id);
    }

    void givenIds_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("stored");  // empty: a new id
        QTest::newRow("spaces around") << "  abc \t"
                                       << "abc";
        QTest::newRow("only spaces") << "   "
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("plain") << "x_1"
                               << "x_1";
    }
    // Tasks, subtasks and activities follow one id rule: white space around a given id is trimmed,
    // and if nothing is left a new id is made.
    void givenIds() {
        QFETCH(QString, given);
        QFETCH(QString, stored);
        const TaskCategory t(QStringLiteral("T"), given);
        const SubTaskItem s(QStringLiteral("S"), given);
        const ActivityTag a(QStringLiteral("A"), given);
        for (const QString& id : {t.id, s.id, a.id}) {
            if (stored.isEmpty())
                QVERIFY(QRegularExpression(QStringLiteral("^\\d+_\\d+$")).match(id).hasMatch());
            else
                QCOMPARE(id, stored);
        }
    }

    void notClassifiedInOtherCapitalsMovesFirst() {
        // After the name come id, colour, subtasks, activities and sort order; std::nullopt asks
        // for the default.
        const TaskCategory t(
            QStringLiteral("T"), std::nullopt, 0xFF000000u, std::nullopt,
            QList<ActivityTag>{ActivityTag("Writing", "w", false, 0), ActivityTag(" not CLASSIFIED ", "nc", false, 1)},
            4);
        // Matching ignores case and outer spaces, but the label keeps its own spelling. Given
        // second, unpinned and with order 1, the activity ends up first, pinned and with order 0.
        QCOMPARE(labels(t.activities), QStringList({" not CLASSIFIED ", "Writing"}));
        QVERIFY(t.activities[0].isPinnedQuick);
        QCOMPARE(t.activities[0].sortOrder, std::optional<int>(0));
        QCOMPARE(t.activities[1].sortOrder, std::optional<int>(1));
        QCOMPARE(t.color, 0xFF000000u);
        QCOMPARE(t.sortOrder, std::optional<int>(4));
    }

    void secondNotClassifiedStaysOrdinary() {
        const TaskCategory t(QStringLiteral("T"), std::nullopt, std::nullopt, std::nullopt,
                             QList<ActivityTag>{ActivityTag("Writing", "w"), ActivityTag("Not Classified", "n1"),
                                                ActivityTag("Not Classified", "n2")});
        QCOMPARE(t.activities.size(), 3);
        // The first match, n1, moves to the front; w stays ahead of n2, which is neither moved nor
        // pinned.
        QCOMPARE(t.activities[0].id, QStringLiteral("n1"));
        QVERIFY(t.activities[0].isPinnedQuick);
        QCOMPARE(t.activities[1].id, QStringLiteral("w"));
        QCOMPARE(t.activities[2].id, QStringLiteral("n2"));
        QVERIFY(!t.activities[2].isPinnedQuick);
    }

    void duplicateAndBlankIdsAreReplaced() {
        const TaskCategory t(
            QStringLiteral("T"), std::nullopt, std::nullopt,
            QList<SubTaskItem>{SubTaskItem("A", "s", 7), SubTaskItem("B", "s", 3), SubTaskItem("C", "z", 9)},
            QList<ActivityTag>{ActivityTag("X", "d"), ActivityTag("Not Classified", "d")});
        QCOMPARE(t.subTasks[0].id, QStringLiteral("s"));
        // The first holder of an id keeps it and the later one gets a new id, so "s" still means
        // A.
        QVERIFY(t.subTasks[1].id != QStringLiteral("s"));
        QCOMPARE(t.subTasks[2].id, QStringLiteral("z"));
        QCOMPARE(t.subTasks[0].sortOrder, std::optional<int>(0));  // 7, 3, 9 become positions
        QCOMPARE(t.subTasks[1].sortOrder, std::optional<int>(1));
        QCOMPARE(t.subTasks[2].sortOrder, std::optional<int>(2));
        // B stays second although its given order 3 is below A's 7: the position in the list
        // decides, not the given order.
        QCOMPARE(t.subTasks[1].name, QStringLiteral("B"));
        // The duplicate "Not Classified" got a new id first, so moving it does
        // not take X along.
        QCOMPARE(labels(t.activities), QStringList({"Not Classified", "X"}));
        QVERIFY(t.activities[0].id != QStringLiteral("d"));
        QCOMPARE(t.activities[1].id, QStringLiteral("d"));
    }

    void idsMadeBackToBackDiffer() {
        const QString a = newId();
        const QString b = newId();
        QVERIFY(a != b);
        const int ca = a.section('_', 1).toInt();
        const int cb = b.section('_', 1).toInt();
        // The part after the underscore rises by one per id and wraps, 999999 being followed by 0.
        // This holds only while nothing else calls newId() between the two calls above.
        QCOMPARE(cb, (ca + 1) % 1000000);
        QVERIFY(isBlank(std::nullopt));
        QVERIFY(isBlank(QStringLiteral(" \t\n")));
        QVERIFY(!isBlank(QStringLiteral(" x ")));
    }

    // Up to five activities follow "Not Classified", pinned ones first: with two pinned, three of
    // the ten unpinned fill the rest. Dropping "Not Classified" does not open a place for a sixth.
    void quickActivities_data() {
        QTest::addColumn<int>("pinned");
        QTest::addColumn<int>("unpinned");
        QTest::addColumn<bool>("dropNotClassified");
        QTest::addColumn<QStringList>("expected");
        // Sort orders are reversed against list order, so the sort is seen.
        QTest::newRow("eight pinned") << 8 << 0 << false << QStringList{"Not Classified", "p8", "p7", "p6", "p5", "p4"};
        QTest::newRow("two pinned, ten unpinned")
            << 2 << 10 << false << QStringList{"Not Classified", "p2", "p1", "u10", "u9", "u8"};
        QTest::newRow("without Not Classified") << 2 << 10 << true << QStringList{"p2", "p1", "u10", "u9", "u8"};
        QTest::newRow("few activities") << 1 << 1 << false << QStringList{"Not Classified", "p1", "u1"};
    }
    void quickActivities() {
        QFETCH(int, pinned);
        QFETCH(int, unpinned);
        QFETCH(bool, dropNotClassified);
        QFETCH(QStringList, expected);
        QList<ActivityTag> list;
        for (int i = 1; i <= pinned; ++i) list << ActivityTag(QStringLiteral("p%1").arg(i), std::nullopt, true);
        for (int i = 1; i <= unpinned; ++i) list << ActivityTag(QStringLiteral("u%1").arg(i));
        // The list holds no "Not Classified", so the constructor puts one in front and the given
        // activities start at index 1.
        TaskCategory t(QStringLiteral("T"), std::nullopt, std::nullopt, std::nullopt, list);
        // Set after construction, because the constructor would renumber by position. With two
        // pinned and ten unpinned, p1 gets 99, p2 98, u1 97 and u10 88; p2 is still expected
        // before u10, so pinning outranks the sort order.
        for (int i = 1; i < t.activities.size(); ++i) t.activities[i].sortOrder = 100 - i;
        if (dropNotClassified) t.activities.removeFirst();
        const TaskCategory before = t;
        QCOMPARE(labels(t.quickActivities()), expected);
        QCOMPARE(labels(t.activities), labels(before.activities));  // the task is not changed
    }

    void defaultActivityId() {
        TaskCategory t(QStringLiteral("T"), std::nullopt, std::nullopt, std::nullopt,
                       QList<ActivityTag>{ActivityTag("Writing", "w"), ActivityTag("Reading", "r")});
        QCOMPARE(t.defaultActivityId(), t.activities[0].id);
        QCOMPARE(t.activities[0].label, QStringLiteral("Not Classified"));
        t.activities.removeFirst();
        // Without "Not Classified" the first activity in the list is the default.
        QCOMPARE(t.defaultActivityId(), QStringLiteral("w"));
        t.activities.move(0, 1);
        t.activities.append(ActivityTag(" NOT classified", "late"));
        // Reading now stands first and the new entry last, so only its label can single it out,
        // again matched without regard to case or outer spaces.
        QCOMPARE(t.defaultActivityId(), QStringLiteral("late"));
        t.activities.clear();
        // With no activities the default is an empty id rather than a failure. QString compares
        // null and empty as equal, so this does not tell the two apart.
        QCOMPARE(t.defaultActivityId(), QString());
        // An id that is not in the list gives a null pointer, which a caller has to test before
        // use.
        QVERIFY(t.findActivity("late") == nullptr);
    }
};

QTEST_GUILESS_MAIN(TestCatalog)
#include "tst_catalog.moc"
