/*
 * Checks EntrySearch on two tasks and five entries built in memory, with no store behind them. The
 * data-driven tests feed single texts to fold() and whole queries to find(), whose results are
 * compared by key in order, so ranking is checked along with matching. Two further tests look at
 * the fields of one result row and at a result with more matches than MaxRows. EntrySearch gets
 * its tasks and entries when it is constructed; find() then needs only the query.
 */
#include "model/appointmentmodel.h"
#include "model/taskcategory.h"
#include "time/entrysearch.h"

#include <QTest>

// The search's rules without a screen: folding, matching every word in the
// label or the note, newest first, and the cap on rows.
class TestEntrySearch : public QObject {
    Q_OBJECT

private:
    // Admin has neither a sub-task list nor an activity list, so the search must cope with absent
    // lists as well as with unknown ids.
    static TaskList catalogue() {
        return {
            std::make_shared<TaskCategory>("Recherche", QStringLiteral("t-r"), 0xFF5C6BC0u,
                                           QList<SubTaskItem>{SubTaskItem("Crème Brûlée", QStringLiteral("s-c"))},
                                           QList<ActivityTag>{ActivityTag("Not Classified", QStringLiteral("a-nc")),
                                                              ActivityTag("Writing", QStringLiteral("a-w"))},
                                           0),
            std::make_shared<TaskCategory>("Admin", QStringLiteral("t-a"), 0xFFFFCA28u, std::nullopt, std::nullopt, 1)};
    }
    static std::shared_ptr<AppointmentModel> entry(int day, int hour, const QString& task, std::optional<QString> sub,
                                                   const QString& activity,
                                                   std::optional<QString> note = std::nullopt) {
        const QDateTime s(QDate(2026, 3, day), QTime(hour, 0));
        return std::make_shared<AppointmentModel>(s, s.addSecs(1800), task, std::move(sub), activity, std::move(note));
    }
    // Keys do not follow time: key 1 starts on 5 March and key 2 on 3 March, so sorting by key
    // alone would give another order. Entry 4 points to a task outside the catalogue, and the note
    // of entry 0 has white space around it.
    static EntrySearch::Entries sample() {
        return {{0, entry(2, 9, "t-r", "s-c", "a-w", QStringLiteral("  Draft for Zoë \n"))},
                {1, entry(5, 14, "t-a", std::nullopt, "x")},
                {2, entry(3, 9, "t-r", std::nullopt, "a-nc", QStringLiteral("Budget"))},
                {3, entry(5, 14, "t-r", "s-c", "a-nc")},
                {4, entry(4, 8, "gone", std::nullopt, "a-w", QStringLiteral("ÉCOLE"))}};
    }
    static QList<qint64> keys(const EntrySearch::Result& r) {
        QList<qint64> out;
        for (const auto& row : r.rows) out << row.key;
        return out;
    }

private slots:
    void fold_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("case") << "ReSeArCh"
                              << "research";
        QTest::newRow("accents") << "Crème Brûlée"
                                 << "creme brulee";
        QTest::newRow("precomposed and combining alike") << QString::fromUtf8("Zoe\u0308 Zoë") << "zoe zoe";
        QTest::newRow("upper accented") << "ÉCOLE"
                                        << "ecole";
        QTest::newRow("white space") << "a\tb\nc"
                                     << "a b c";
        // One character, U+FB01, becomes the two letters f and i, so folded text can be longer
        // than its source and positions in one do not carry over to the other.
        QTest::newRow("ligature") << QString::fromUtf8("\uFB01le") << "file";
    }
    void fold() {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(EntrySearch::fold(text), folded);
    }

    void find_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<qint64>>("expected");
        // Newest first; two entries starting together: the later key first.
        QTest::newRow("task name, any case") << "recherche" << QList<qint64>{3, 2, 0};
        QTest::newRow("sub-task without accents") << "creme" << QList<qint64>{3, 0};
        QTest::newRow("accented query") << "BRÛLÉE" << QList<qint64>{3, 0};
        QTest::newRow("activity") << "writ" << QList<qint64>{0};
        QTest::newRow("note, trimmed") << "zoe" << QList<qint64>{0};
        QTest::newRow("every word, anywhere") << "draft recherche" << QList<qint64>{0};
        QTest::newRow("one word missing") << "draft admin" << QList<qint64>{};
        QTest::newRow("unknown task and its note") << "unknown ecole" << QList<qint64>{4};
        // Entries 2 and 3 both carry this activity, so they would turn up here if its name were
        // part of the searched label.
        QTest::newRow("Not Classified is not shown, not found") << "classified" << QList<qint64>{};
        // The label of entry 0 ends in Writing and its trimmed note begins with Draft; joined
        // without a separator they would match this query.
        QTest::newRow("not across label and note") << "writingdraft" << QList<qint64>{};
        QTest::newRow("blank") << "   " << QList<qint64>{};
    }
    void find() {
        QFETCH(QString, query);
        QFETCH(QList<qint64>, expected);
        const EntrySearch search(catalogue(), sample());
        const EntrySearch::Result r = search.find(query);
        QCOMPARE(keys(r), expected);
        QCOMPARE(r.total, expected.size());
    }

    void rowsCarryWhatTheListShows() {
        const EntrySearch search(catalogue(), sample());
        const EntrySearch::Result r = search.find("draft");
        QCOMPARE(r.rows.size(), 1);
        const EntrySearch::Row& row = r.rows.first();
        QCOMPARE(row.label, QString::fromUtf8("Recherche \u2022 Crème Brûlée \u2022 Writing"));
        // White space at the ends is gone, but case and accents stay as typed: folding serves the
        // matching, not the display.
        QCOMPARE(row.note, QString::fromUtf8("Draft for Zoë"));
        QCOMPARE(row.start.toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        QCOMPARE(row.end.toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(9, 30)));
    }

    // Past the cap the newest rows are listed and all matches counted.
    void manyMatchesAreCapped() {
        EntrySearch::Entries entries;
        const int n = EntrySearch::MaxRows + 50;
        for (int i = 0; i < n; ++i) {
            // One entry an hour, so no two start together and the expected order rests on time
            // alone.
            const QDateTime s = QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(qint64(i) * 3600);
            entries.push_back({i, std::make_shared<AppointmentModel>(s, s.addSecs(600), "t-a", std::nullopt, "x")});
        }
        const EntrySearch search(catalogue(), entries);
        const EntrySearch::Result r = search.find("admin");
        QCOMPARE(r.total, n);
        QCOMPARE(r.rows.size(), EntrySearch::MaxRows);
        QCOMPARE(r.rows.first().key, qint64(n - 1));
        // With n = MaxRows + 50 the keys run from 0 to MaxRows + 49, so the newest MaxRows of them
        // end at key 50.
        QCOMPARE(r.rows.last().key, qint64(n - EntrySearch::MaxRows));
    }
};

QTEST_GUILESS_MAIN(TestEntrySearch)
#include "tst_entrysearch.moc"
