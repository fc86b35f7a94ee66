/*
 * Runs the command line program's dump and generate-demo commands through runCli() and checks exit
 * code, standard output and standard error. The dump tests write a store with one entry for many
 * kinds of value, compare the printed lines exactly, then damage the same file step by step and
 * check that dump reports the damage without changing the file. The demo test generates data twice
 * to compare bytes, provokes refusals, and only then opens the stores itself to check that the
 * entries fit the tasks.
 */
#include "model/appointmentmodel.h"
#include "model/recordtypes.h"
#include "model/taskcategory.h"
#include "store/storemanager.h"
#include "support/clirunner.h"
#include "support/files.h"
#include "support/registeredstores.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The store commands of plumwick-cli: dump and generate-demo.
class TestCliStore : public QObject {
    Q_OBJECT

private slots:
    void dumpPrintsLiveEntriesAsJson();
    void dumpFailures_data();
    void dumpFailures();
    void generateDemo();
};

void TestCliStore::dumpPrintsLiveEntriesAsJson() {
    QTemporaryDir dir;
    RegisteredStores manager(dir.path());
    Store& s = manager.open(QStringLiteral("mixed"));  // stays open and locked: dump must not care
    // The expected text ends in +01:00, so this test needs a local zone one hour ahead of UTC on
    // that date. The field "u" below holds the same instant in UTC and prints as 15:00 with a Z.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(1772895600250, Qt::LocalTime);  // 16:00:00.250 in Berlin
    // A map whose keys are all strings prints as a JSON object, in the order given here.
    s.put("b", ValueMap{{Value("n"), Value(3)},
                        {Value("r"), Value(1.0)},
                        {Value("t"), Value(true)},
                        {Value("x"), Value()},
                        {Value("s"), Value(QStringLiteral("Grüße \"q\""))},
                        {Value("u"), Value(QDateTime::fromMSecsSinceEpoch(1772895600250, Qt::UTC))}});
    // One value of each list kind. The byte array needs its explicit length of 2 and prints as the
    // numbers 1 and 255; the big integer prints as a string, since many JSON readers would lose
    // its digits.
    s.put(10,
          ValueList{Value(QByteArray("\x01\xff", 2)), Value(QList<qint64>{1, 2}), Value(QList<double>{0.5, 2.0}),
                    Value(QStringList{"a"}), Value(QList<bool>{false}), Value::bigInt("123456789012345678901234567890"),
                    Value(StoreRefList{"todoitems", {StoreKey(1), StoreKey("k")}})});
    // The integer key 1 cannot be a JSON object key without turning into a string, so this map
    // prints as a list of pairs.
    s.put("a", ValueMap{{Value(1), Value("one")}, {Value("two"), Value(2.5e-7)}});
    RecordFields repeated;
    // Field 2 is given twice. The output has "2":"later" ahead of field 0: the last value wins but
    // keeps the place of the first.
    repeated.append(2, Value("first"));
    repeated.append(0, local);
    repeated.append(2, Value("later"));
    s.put(2, Value(std::make_shared<RawRecord>(1, repeated)));
    // Written and then removed, so the file has a history for key 7 but the dump must not print
    // it.
    s.put(7, "deleted soon");
    s.remove(7);
    // The colour prints as a plain number, 0xFF000001 = 4278190081, and the activity as a record
    // nested in the list of field 4.
    s.put(3, std::make_shared<TaskCategory>("T", "t", 0xFF000001u, QList<SubTaskItem>{},
                                            QList<ActivityTag>{ActivityTag("Not Classified", "n", true, 0)}, 1));

    const CliRun r = runCli({"dump", s.filePath()});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QByteArray());
    const QList<QByteArray> lines = r.out.split('\n');
    // Entries come out in key order, not in the order they were put: integers by value (2, 3, 10),
    // then strings. The empty last item is what split() yields after the final newline.
    const QList<QByteArray> expected{
        R"(2	{"type":1,"fields":{"2":"later","0":{"dateTime":"2026-03-07T16:00:00.250+01:00","ms":1772895600250}}})",
        R"(3	{"type":12,"fields":{"0":"t","1":"T","2":4278190081,"3":[],"4":[{"type":11,"fields":{"0":"n","1":"Not Classified","2":true,"3":0}}],"5":1}})",
        R"(10	[[1,255],[1,2],[0.5,2.0],["a"],[false],{"bigInt":"123456789012345678901234567890"},{"store":"todoitems","keys":[1,"k"]}])",
        R"("a"	[[1,"one"],["two",2.5e-07]])",
        QByteArray(
            R"("b"	{"n":3,"r":1.0,"t":true,"x":null,"s":"Grüße \"q\"","u":{"dateTime":"2026-03-07T15:00:00.250Z","ms":1772895600250}})"),
        ""};
    QCOMPARE(lines, expected);

    // A damaged tail is reported, not repaired.
    {
        // Five bytes that start like a frame of length 0x20 = 32, so the file ends long before the
        // frame would.
        QFile f(s.filePath());
        QVERIFY(f.open(QIODevice::Append));
        f.write(QByteArray("\x20\x00\x00\x00\x00", 5));
    }
    // Measured with the five bytes included, so size - 5 is the offset where the damaged tail
    // begins.
    const qint64 size = QFileInfo(s.filePath()).size();
    const CliRun damaged = runCli({"dump", s.filePath()});
    QCOMPARE(damaged.exitCode, 0);
    QVERIFY(damaged.out.endsWith(QStringLiteral("# damaged tail at %1\n").arg(size - 5).toUtf8()));
    QCOMPARE(QFileInfo(s.filePath()).size(), size);

    // A damaged frame with good ones after it is passed over, and said.
    QByteArray bytes;
    {
        QFile f(s.filePath());
        QVERIFY(f.open(QIODevice::ReadWrite));
        bytes = f.read(8);
        f.seek(6);
        // Flips one bit in byte 6, behind the four length bytes: the length stays right while the
        // content no longer fits the checksum.
        f.putChar(char(bytes[6] ^ 0x01));
    }
    // The length is little-endian and counts the whole frame, itself included, so it is also the
    // offset of the second frame. Bytes 0e 00 00 would give 14. Three bytes are enough for a frame
    // this small.
    const quint32 firstLength = quint8(bytes[0]) | quint8(bytes[1]) << 8 | quint8(bytes[2]) << 16;
    const CliRun skipped = runCli({"dump", s.filePath()});
    QCOMPARE(skipped.exitCode, 0);
    QVERIFY(!skipped.out.contains("\"b\"\t"));  // the first frame's entry
    QVERIFY(skipped.out.contains("\"a\"\t"));
    QVERIFY(skipped.out.endsWith(QStringLiteral("# damaged bytes skipped from 0 to %1\n# damaged tail at %2\n")
                                     .arg(firstLength)
                                     .arg(size - 5)
                                     .toUtf8()));
    // Both kinds of damage are still in the file: dump only reads.
    QCOMPARE(QFileInfo(s.filePath()).size(), size);
}

void TestCliStore::dumpFailures_data() {
    // The exit codes keep two cases apart: 1 for a file that was read but cannot be decoded, 2 for
    // one that cannot be read.
    QTest::addColumn<QByteArray>("content");  // empty: no file at all
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");
    // 14-byte frame, key kind 2, correct checksum.
    QTest::newRow("undecodable frame") << QByteArray::fromHex("0e0000000201000000007ed0eb8d") << 1
                                       << "Unsupported key type. Frame might be corrupted.";
    QTest::newRow("missing file") << QByteArray() << 2 << "cannot read";
}

void TestCliStore::dumpFailures() {
    QFETCH(QByteArray, content);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString path = dir.filePath("x.plum");
    if (!content.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const CliRun r = runCli({"dump", path});
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(QString::fromUtf8(r.err).contains(error), r.err.constData());
    // Exactly one line of error and nothing on standard output, so a failed dump cannot be taken
    // for a partial one.
    QCOMPARE(r.err.count('\n'), 1);
    QCOMPARE(r.out, QByteArray());
}

void TestCliStore::generateDemo() {
    QTemporaryDir a, b;
    // The fixed seed and day make the run repeatable; without --today the result could depend on
    // the date of the test.
    const CliRun first = runCli({"generate-demo", a.path(), "--days", "365", "--seed", "5", "--today", "2026-03-10"});
    QCOMPARE(first.exitCode, 0);
    QCOMPARE(runCli({"generate-demo", b.path(), "--days", "365", "--seed", "5", "--today", "2026-03-10"}).exitCode, 0);
    // The same seed gives the same bytes (ids included).
    QCOMPARE(readFile(a.filePath("appointmentsbox.plum")), readFile(b.filePath("appointmentsbox.plum")));
    QCOMPARE(readFile(a.filePath("taskcategories.plum")), readFile(b.filePath("taskcategories.plum")));

    // A second run refuses to mix data and changes nothing.
    const QByteArray before = readFile(a.filePath("appointmentsbox.plum"));
    // Refused because the directory already holds tasks, even though no other option is given.
    const CliRun again = runCli({"generate-demo", a.path()});
    QCOMPARE(again.exitCode, 1);
    QVERIFY(again.err.contains("already hold 4 tasks"));
    QCOMPARE(readFile(a.filePath("appointmentsbox.plum")), before);
    // Exit code 2, not the 1 of a refusal, although this directory is full as well: zero days and
    // a 30 February are rejected as bad arguments.
    QCOMPARE(runCli({"generate-demo", a.path(), "--days", "0"}).exitCode, 2);
    QCOMPARE(runCli({"generate-demo", a.path(), "--today", "2026-02-30"}).exitCode, 2);

    RegisteredStores manager(a.path());
    const auto tasks = manager.openTyped<TaskCategory>(QStringLiteral("taskCategories")).values();
    QStringList names;
    for (const auto& t : tasks) names << t->name;
    QCOMPARE(names, QStringList({"Teaching", "Research", "Supervision", "Media"}));
    const auto entries = manager.openTyped<AppointmentModel>(QStringLiteral("appointmentsBox")).values();
    // More than 1095 entries, so over three a day on average across the year.
    QVERIFY(entries.size() > 365 * 3);
    int crossing = 0, withSubTask = 0, withNote = 0;
    // A default QDate is null and sorts before any valid date, so std::max takes the first entry's
    // date.
    QDate last;
    for (const auto& e : entries) {
        QVERIFY(e->endTime > e->startTime);
        // Entries refer to their task by id only, so each id must be found among the tasks, and
        // the activity and sub-task within that same task.
        const auto task = std::find_if(tasks.begin(), tasks.end(), [&](const auto& t) { return t->id == e->taskId; });
        QVERIFY(task != tasks.end());
        QVERIFY((*task)->findActivity(e->activityId));
        if (e->subTaskId) QVERIFY((*task)->findSubTask(*e->subTaskId));
        // Each comparison adds 0 or 1; this one counts entries that run past midnight.
        crossing += e->endTime.toDateTime().date() != e->startTime.toDateTime().date();
        withSubTask += e->subTaskId.has_value();
        withNote += e->note.has_value();
        last = std::max(last, e->startTime.toDateTime().date());
    }
    QVERIFY(crossing > 0);
    // Loose bounds that prove the data is varied: with 2000 entries, over 400 need a sub-task and
    // between 1 and 499 a note.
    QVERIFY(withSubTask > entries.size() / 5);
    QVERIFY(withNote > 0 && withNote < entries.size() / 4);
    QVERIFY(last >= QDate(2026, 3, 7));  // a weekend may end the span
    QVERIFY(last <= QDate(2026, 3, 10));
}

QTEST_GUILESS_MAIN(TestCliStore)
#include "tst_clistore.moc"
