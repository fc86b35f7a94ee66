/*
 * Checks how task and time entry records read from a store file become typed objects, and which
 * malformed records make opening the store fail. Most tests write their values through one set of
 * stores, close it and open the same directory through a second set, so what they compare has been
 * decoded from disk. Hand-built raw records supply content with missing fields, repeated numbers
 * or wrong kinds of value. The last test needs no store and looks at the encoded bytes of one
 * frame.
 */
#include "model/appointmentmodel.h"
#include "model/recordtypes.h"
#include "model/taskcategory.h"
#include "store/frame.h"
#include "store/storemanager.h"
#include "support/files.h"
#include "support/registeredstores.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using FieldList = QList<QPair<int, Value>>;
// The alias gives the type a name without a comma, which the macro would take for the start of a
// second argument. Declaring it lets QTest carry a field list in a data column.
Q_DECLARE_METATYPE(FieldList)

namespace {
// A record as stored bytes would hold it, fields exactly as given.
Value raw(int typeId, const FieldList& fields) {
    RecordFields f;
    for (const auto& [n, v] : fields) f.append(n, v);  // repeated numbers too
    return Value(std::make_shared<RawRecord>(typeId, std::move(f)));
}

// Without an order, field 3 is still present and holds the absent value, which is not the same
// record as one with field 3 left out.
Value activity(const QString& id, const QString& label, bool pinned, Value order = Value()) {
    return raw(11, {{0, id}, {1, label}, {2, pinned}, {3, order}});
}

}  // namespace

class TestRecordTypes : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

    // Writes the values under keys 0, 1, ... with a registry that has the four
    // types, then opens the directory afresh as the next run of the program.
    std::unique_ptr<RegisteredStores> storeWith(const QString& name, const QList<Value>& values) {
        {
            // The inner scope destroys the writer before the second set of stores exists, so the
            // reader starts from the file and not from objects still in memory.
            RegisteredStores writer(m_dir->path());
            Store& s = writer.open(name);
            for (const Value& v : values) s.add(v);
        }
        return std::make_unique<RegisteredStores>(m_dir->path());
    }

private slots:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void cleanup() { m_dir.reset(); }

    void taskReadBack_data();
    void taskReadBack();
    void unreadableRecordFailsTheOpen_data();
    void unreadableRecordFailsTheOpen();
    void timeEntryReadBack();
    void absentSortOrderIsWrittenAsNull();
};

void TestRecordTypes::taskReadBack_data() {
    QTest::addColumn<FieldList>("fields");
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint32>("color");
    QTest::addColumn<QStringList>("activityLabels");
    QTest::addColumn<int>("subTasks");

    const Value nc = activity("a0", "Not Classified", true, 0);
    QTest::newRow("colour absent") << FieldList{{0, "t"},         {1, "Teaching"},    {2, Value()},
                                                {3, ValueList{}}, {4, ValueList{nc}}, {5, 1}}
                                   << "Teaching" << 0xFF448AFFu << QStringList{"Not Classified"} << 0;
    // The LL suffix makes the colour a signed 64-bit value; as a plain hex literal 0xFF112233
    // would be an unsigned int. With field 4 missing, the task still gets its one Not Classified
    // activity.
    QTest::newRow("lists and sort order missing") << FieldList{{0, "t"}, {1, "Research"}, {2, 0xFF112233LL}}
                                                  << "Research" << 0xFF112233u << QStringList{"Not Classified"} << 0;
    // The added activity goes to the front and the others keep their list order: Writing and
    // Reading come back numbered 1 and 2, not sorted by the stored 5 and 2.
    QTest::newRow("no Not Classified among the activities")
        << FieldList{{0, "t"},
                     {1, "Media"},
                     {4, ValueList{activity("w", "Writing", false, 5), activity("r", "Reading", true, 2)}}}
        << "Media" << 0xFF448AFFu << QStringList{"Not Classified", "Writing", "Reading"} << 0;
    QTest::newRow("extra field 9") << FieldList{{0, "t"},
                                                {1, "Teaching"},
                                                {9, ValueList{Value("ignored")}},
                                                {4, ValueList{nc}}}
                                   << "Teaching" << 0xFF448AFFu << QStringList{"Not Classified"} << 0;
    QTest::newRow("field 1 twice: the later wins")
        << FieldList{{1, "Old"}, {0, "t"}, {1, "New"}} << "New" << 0xFF448AFFu << QStringList{"Not Classified"} << 0;
    // Three ways to lack an id: no field 0, an absent value, and blanks only. The stored orders 7,
    // 3, 9 become 0, 1, 2 by list position, so MSc stays at index 1; sorting by the stored numbers
    // would move it to index 0.
    QTest::newRow("sub-tasks without ids, sort orders 7 3 9")
        << FieldList{{0, "t"},
                     {1, "Supervision"},
                     {3, ValueList{raw(10, {{1, "PhD"}, {2, 7}}), raw(10, {{0, Value()}, {1, "MSc"}, {2, 3}}),
                                   raw(10, {{0, "  "}, {1, "BSc"}, {2, 9}})}}}
        << "Supervision" << 0xFF448AFFu << QStringList{"Not Classified"} << 3;
}

void TestRecordTypes::taskReadBack() {
    QFETCH(FieldList, fields);
    QFETCH(QString, name);
    QFETCH(quint32, color);
    QFETCH(QStringList, activityLabels);
    QFETCH(int, subTasks);

    auto manager = storeWith(QStringLiteral("taskCategories"), {raw(12, fields)});
    const QByteArray stored = readFile(m_dir->filePath("taskcategories.plum"));
    auto tasks = manager->openTyped<TaskCategory>(QStringLiteral("taskCategories"));
    QCOMPARE(tasks.length(), 1);
    auto task = tasks.get(0);
    QVERIFY(task);
    QCOMPARE(task->id, QStringLiteral("t"));
    QCOMPARE(task->name, name);
    QCOMPARE(task->color, color);
    // Works for this table because the row with field 5 gives it the value 1. A single task
    // without an integer there is expected to get 0.
    const bool ordered =
        std::any_of(fields.begin(), fields.end(), [](const auto& f) { return f.first == 5 && f.second.isInt(); });
    QCOMPARE(task->sortOrder, std::optional<int>(ordered ? 1 : 0));
    QStringList labels;
    for (int i = 0; i < task->activities.size(); ++i) {
        labels << task->activities[i].label;
        QCOMPARE(task->activities[i].sortOrder, std::optional<int>(i));
        QVERIFY(!task->activities[i].id.isEmpty());
    }
    QCOMPARE(labels, activityLabels);
    QVERIFY(task->activities[0].isPinnedQuick);
    QCOMPARE(task->subTasks.size(), subTasks);
    for (int i = 0; i < task->subTasks.size(); ++i) {
        QCOMPARE(task->subTasks[i].sortOrder, std::optional<int>(i));
        QVERIFY(!task->subTasks[i].id.trimmed().isEmpty());
    }
    if (subTasks == 3) QCOMPARE(task->subTasks[1].name, QStringLiteral("MSc"));
    // The repair happens in memory only; the file changes when the task is saved.
    QCOMPARE(readFile(m_dir->filePath("taskcategories.plum")), stored);
}

void TestRecordTypes::unreadableRecordFailsTheOpen_data() {
    QTest::addColumn<QString>("store");
    QTest::addColumn<Value>("value");
    QTest::addColumn<QString>("message");

    // The incomplete record sits in the task's activity list, yet the message names the inner type
    // and its field, so an error in a nested record is passed up unchanged.
    QTest::newRow("ActivityTag without field 2")
        << "taskCategories"
        << raw(12, {{0, "t"}, {1, "T"}, {4, ValueList{raw(11, {{0, "a"}, {1, "Writing"}, {3, 0}})}}})
        << "Cannot read ActivityTag: field 2 (isPinnedQuick) is missing.";
    QTest::newRow("ActivityTag with a text where the boolean belongs")
        << "taskCategories" << raw(12, {{0, "t"}, {1, "T"}, {4, ValueList{raw(11, {{1, "Writing"}, {2, "yes"}})}}})
        << "Cannot read ActivityTag: field 2 (isPinnedQuick) holds a text where a boolean belongs.";
    QTest::newRow("TaskCategory without a name")
        << "taskCategories" << raw(12, {{0, "t"}}) << "Cannot read TaskCategory: field 1 (name) is missing.";
    QTest::newRow("sub-task list holding an integer")
        << "taskCategories" << raw(12, {{1, "T"}, {3, 5}})
        << "Cannot read TaskCategory: field 3 (subTasks) holds an integer where a list belongs.";
    QTest::newRow("time entry without its start")
        << "appointmentsBox" << raw(1, {{1, QDateTime::currentDateTime()}, {2, "t"}, {4, "a"}})
        << "Cannot read AppointmentModel: field 0 (startTime) is missing.";
}

void TestRecordTypes::unreadableRecordFailsTheOpen() {
    QFETCH(QString, store);
    QFETCH(Value, value);
    QFETCH(QString, message);
    auto manager = storeWith(store, {value});
    try {
        manager->open(store);
        QFAIL("the open should fail");
    } catch (const AppError& e) {
        QCOMPARE(e.message(), message);
    }
    QVERIFY(!manager->isOpen(store));
}

void TestRecordTypes::timeEntryReadBack() {
    const QDateTime start(QDate(2026, 3, 7), QTime(10, 0, 0, 123));
    auto full = std::make_shared<AppointmentModel>(start, start.addSecs(3600), "t", "s", "a", "a note");
    auto bare = std::make_shared<AppointmentModel>(start, start.addSecs(60), "t", std::nullopt, "a");
    // A raw entry that leaves out field 3 and carries an extra field 9. It must load beside the
    // two typed ones, under automatic key 2, and its equal start and end are accepted.
    const Value extra = raw(1, {{0, start}, {1, start}, {2, "t"}, {4, "a"}, {9, 42}});
    auto manager = storeWith(QStringLiteral("appointmentsBox"), {Value(full), Value(bare), extra});
    auto entries = manager->openTyped<AppointmentModel>(QStringLiteral("appointmentsBox"));

    auto a = entries.get(0);
    QCOMPARE(a->startTime, Instant(start));
    QCOMPARE(a->startTime.toDateTime().time().msec(), 123);
    QCOMPARE(a->startTime.toDateTime().timeSpec(), Qt::LocalTime);
    QCOMPARE(a->endTime, Instant(start.addSecs(3600)));
    QCOMPARE(a->subTaskId, std::optional<QString>("s"));
    QCOMPARE(a->note, std::optional<QString>("a note"));
    auto b = entries.get(1);
    QCOMPARE(b->subTaskId, std::nullopt);
    QCOMPARE(b->note, std::nullopt);
    auto c = entries.get(2);
    QVERIFY(c);
    QCOMPARE(c->taskId, QStringLiteral("t"));
    QCOMPARE(c->key().toInt(), 2);
}

void TestRecordTypes::absentSortOrderIsWrittenAsNull() {
    TypeRegistry registry;
    registerRecordTypes(registry);
    const Value tag(std::make_shared<ActivityTag>("Writing", "w"));
    ByteBuffer buf;
    encodeFrame(buf, registry, StoreKey(0), &tag);
    const QByteArray bytes(buf.data(), buf.size());
    // ... field 2 false, field 3 the absent value, then the checksum.
    QVERIFY(bytes.chopped(4).endsWith(QByteArray("\x02\x03\x00\x03\x00", 5)));
    // The value starts at index 9, after four length bytes, one byte for the key kind and four for
    // the integer key. The next byte is 4, as many as the fields 0 to 3, with the absent sort
    // order among them.
    QCOMPARE(quint8(bytes[9]), quint8(43));
    QCOMPARE(quint8(bytes[10]), quint8(4));
}

// This main runs the slots under a QCoreApplication, with no display needed. The moc output is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRecordTypes)
#include "tst_recordtypes.moc"
