// The charts and CSV reports computed from a store's columns equal those
// computed from the same store's records.
#include "model/recordtypes.h"
#include "model/storenames.h"
#include "raw_data/csvreports.h"
#include "raw_data/taskdefaults.h"
#include "store/storemanager.h"
#include "viz/aggregation.h"
#include "viz/calendarhistory.h"
#include "viz/windowtotals.h"

#include <QTemporaryDir>
#include <QTest>

#include <random>

namespace {
// Every window and entry day below is an offset from this date. Entries start on offsets 0 to 49,
// which is 1 March to 19 April, so they lie on both sides of the clock change.
const QDate FirstDay(2026, 3, 1);  // the clocks go forward on the 29th

// Writes minutes with 17 significant digits, enough to tell any two different doubles apart, so
// the comparison is exact and not rounded. Segment order is part of the text too.
QString describe(const QList<Segment>& segments) {
    QString out;
    for (const Segment& s : segments)
        out += QStringLiteral("%1|%2|%3;").arg(s.label).arg(s.color).arg(s.minutes, 0, 'g', 17);
    return out;
}

// A day with no segments still yields its date, so a missing day and an empty day give different
// lists.
QStringList describe(const QList<DayStack>& stacks) {
    QStringList out;
    for (const DayStack& s : stacks) out << s.day.toString(Qt::ISODate) + describe(s.segments);
    return out;
}

QStringList describe(const QList<PeriodStack>& stacks) {
    QStringList out;
    for (const PeriodStack& s : stacks) out << s.periodStart.toString(Qt::ISODate) + describe(s.segments);
    return out;
}

QStringList describe(const QList<HistoryItem>& items) {
    QStringList out;
    for (const HistoryItem& i : items)
        out << QStringLiteral("%1-%2 %3 %4").arg(i.start.ms).arg(i.end.ms).arg(i.subject).arg(i.color);
    return out;
}

// Everything the charts and reports make of the entries, as text.
QStringList everything(const EntryScan& entries, const TaskList& tasks) {
    // Built once and shared by the stack and total builders; the history and CSV builders take the
    // task list itself.
    const Lookups lookups = Lookups::fromTasks(tasks);
    const auto at = [](const QDate& d) { return QDateTime(d, QTime(0, 0)); };
    QStringList out;
    for (const auto level : {VizDetailLevel::task, VizDetailLevel::taskSubtask, VizDetailLevel::taskSubtaskActivity}) {
        for (const bool withNotClassified : {false, true}) {
            // 4 March to 10 April is narrower than the spread of entries, so some have to be left
            // out at both ends.
            out << describe(buildDailyStacks(entries, level, withNotClassified, lookups, at(FirstDay.addDays(3)),
                                             at(FirstDay.addDays(40))));
            out << describe(buildPeriodStacks(entries, level, withNotClassified, lookups, VizPeriod::week, at(FirstDay),
                                              at(FirstDay.addDays(60))));
            // 1 February to 1 June reaches past the entries on both sides, so months without
            // entries are compared too.
            out << describe(buildPeriodStacks(entries, level, withNotClassified, lookups, VizPeriod::month,
                                              at(FirstDay.addMonths(-1)), at(FirstDay.addMonths(3))));
            out << describe(buildWindowTotals(entries, level, withNotClassified, lookups, at(FirstDay.addDays(10)),
                                              at(FirstDay.addDays(30)), 5)
                                .items);
        }
    }
    // 21 to 31 March takes in the clock change.
    out << describe(buildDataSourceForRange(entries, tasks, at(FirstDay.addDays(20)), at(FirstDay.addDays(30))));
    out << describe(buildShownItems(entries, tasks, FirstDay.addDays(22), FirstDay.addDays(28), FirstDay.addDays(3),
                                    FirstDay.addDays(26)));
    // A whole report is one string in the result, so a single differing cell makes that element
    // differ.
    for (const CsvKind kind :
         {CsvKind::rawTimeLog, CsvKind::weeklyTotals, CsvKind::dailyTotalsDetailed, CsvKind::dailyTotalsByTask})
        out << QString::fromUtf8(CsvReports::buildCsv(kind, tasks, entries));
    return out;
}
}  // namespace

class TestColumnPass : public QObject {
    Q_OBJECT

private slots:
    void columnsEqualRecords();
};

void TestColumnPass::columnsEqualRecords() {
    // Declared before the manager so that it is destroyed after it; the folder must outlast the
    // open store.
    QTemporaryDir dir;
    StoreManager manager(dir.path());
    registerRecordTypes(manager.registry());
    Store& store = manager.open(storenames::AppointmentsBox);
    // Without columns the comparison below would prove nothing about them, so the test stops here.
    QVERIFY(store.columns());
    const TaskList tasks = TaskDefaults::build();

    // The fixed seed gives the same sequence of draws on each run, so a failure can be repeated.
    std::mt19937 rng(11);
    // Returns 0 to n - 1. n must be above zero, as it is the divisor.
    const auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const auto make = [&] {
        const QDateTime start(FirstDay.addDays(pick(50)), QTime(pick(24), pick(60), pick(60)));
        // About one entry in ten ends a minute before it starts. The rest last from 0 seconds to
        // one second under six hours, so some may cross midnight.
        const QDateTime end = start.addSecs(pick(10) == 0 ? -60 : pick(6 * 3600));
        const TaskCategory& task = *tasks[pick(int(tasks.size()))];
        // Some ids no task knows, empty sub-task ids, and notes that need quoting.
        const QString taskId = pick(15) == 0 ? QStringLiteral("gone") : task.id;
        std::optional<QString> sub;
        // The extra index stands for the empty id: with three items pick(4) gives 0 to 3, and 3
        // finds no item. An empty list therefore gives the empty id without a zero divisor.
        const auto idOf = [&](const auto& list) {  // now and then the empty id
            const int i = pick(int(list.size()) + 1);
            return i < list.size() ? list[i].id : QString();
        };
        if (pick(3) == 0) sub = idOf(task.subTasks);
        const QString activity = idOf(task.activities);
        std::optional<QString> note;
        if (pick(4) == 0) note = QStringLiteral("said \"hi\", left %1").arg(pick(9));
        return std::make_shared<AppointmentModel>(start, end, taskId, sub, activity, note);
    };
    // Round 0 just adds. Later rounds change the same store with roughly a quarter removals, a
    // quarter overwrites and a half additions, and the comparison is repeated after each round.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 300; ++i) {
            // Keys are drawn with repeats, from 0 to 299 in round 1 and 0 to 599 in round 2, so a
            // removal may name a key that is already gone and a put may bring one back.
            if (round > 0 && pick(4) == 0)
                store.remove(StoreKey(qint64(pick(300 * round))));
            else if (round > 0 && pick(3) == 0)
                store.put(StoreKey(qint64(pick(300 * round))), Value(make()));
            else
                store.add(Value(make()));
        }
        // Entries under text keys are kept whole, outside the columns.
        store.put(StoreKey(QStringLiteral("text%1").arg(round)), Value(make()));
        const EntryList records = TypedStore<AppointmentModel>(&store).values();
        // Both calls run the same builders; they differ in whether the EntryScan is made from the
        // store or from the list of records.
        const QStringList fromColumns = everything(EntryScan(store), tasks);
        const QStringList fromRecords = everything(records, tasks);
        // Sizes must match first, since the loop indexes both lists by the length of one.
        QCOMPARE(fromColumns.size(), fromRecords.size());
        for (qsizetype i = 0; i < fromColumns.size(); ++i) QCOMPARE(fromColumns[i], fromRecords[i]);
    }
}

QTEST_GUILESS_MAIN(TestColumnPass)
#include "tst_columnpass.moc"
