/*
 * Checks that ReadOnlyStores::load can read a store folder without altering it. Each test builds a
 * folder in its own temporary directory, usually through RegisteredStores, and brings it into a
 * particular state: still locked, damaged at the end of a file, or stopped in the middle of a
 * change. It then loads a StoreSnapshot and compares that with the counts and names of
 * backupFixture. File bytes, file names or the lock file's time are recorded before the load and
 * compared after it.
 */
#include "backupfixtures.h"
#include "raw_data/readonlystores.h"
#include "support/failingsteps.h"
#include "support/registeredstores.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
}  // namespace

class TestReadOnlyStores : public QObject {
    Q_OBJECT
private slots:
    void readsWhileTheStoresAreOpenAndChangesNothing();
    void stopsAtADamagedTailWithoutRepairingIt();
    void readsAnInterruptedCompaction();
    void missingFolderContentReadsEmpty();
    void readsOneSideOfAChangeOfAllStores_data();
    void readsOneSideOfAChangeOfAllStores();
};

void TestReadOnlyStores::readsWhileTheStoresAreOpenAndChangesNothing() {
    QTemporaryDir dir;
    RegisteredStores app(dir.path());  // holds every lock, as the running application would
    fillStores(app, backupFixture());
    // Deletes a key while the store stays open, so the load below has to honour a deletion as well
    // as the writes before it.
    app.store(QStringLiteral("todoItems")).remove("k3");
    const QString tasksFile = dir.path() + QStringLiteral("/taskcategories.plum");
    const QByteArray before = bytesOf(tasksFile);
    const QString lockFile = dir.path() + QStringLiteral("/taskcategories.lock");
    // Recorded before the load, so that the last check shows the reader did not rewrite the lock
    // file.
    const QDateTime lockTime = QFileInfo(lockFile).lastModified();

    const StoreSnapshot s = ReadOnlyStores::load(dir.path());
    QCOMPARE(s.tasks.size(), 2);
    QCOMPARE(s.tasks[0]->name, QStringLiteral("Teaching, lectures"));
    QCOMPARE(s.entryCount(), 3);
    QVERIFY(s.entryStore->get(StoreKey(2)).toRecordOf<AppointmentModel>()->startTime.utc);
    QCOMPARE(s.todos.size(), size_t(4));      // the deleted key is gone
    QCOMPARE(s.todos[0].first, StoreKey(7));  // integer keys first, as in the store
    QCOMPARE(s.meetings.size(), size_t(1));
    QCOMPARE(bytesOf(tasksFile), before);
    QCOMPARE(QFileInfo(lockFile).lastModified(), lockTime);
}

void TestReadOnlyStores::stopsAtADamagedTailWithoutRepairingIt() {
    QTemporaryDir dir;
    {
        // The inner scope ends the stores' lifetime before the file is altered by hand.
        RegisteredStores stores(dir.path());
        fillStores(stores, backupFixture());
    }
    const QString file = dir.path() + QStringLiteral("/appointmentsbox.plum");
    QFile f(file);
    QVERIFY(f.open(QIODevice::Append));
    f.write("\x40\x00\x00\x00half a frame");
    f.close();
    // Taken after the damage was added, so the final comparison proves that the tail was left in
    // place, while the three entries ahead of it still load.
    const QByteArray damaged = bytesOf(file);
    QCOMPARE(ReadOnlyStores::load(dir.path()).entryCount(), 3);
    QCOMPARE(bytesOf(file), damaged);
}

void TestReadOnlyStores::readsAnInterruptedCompaction() {
    QTemporaryDir dir;
    {
        RegisteredStores stores(dir.path());
        fillStores(stores, backupFixture());
    }
    // Leaves the .plumc file as the only copy of the meetings, so the load must fall back to it.
    // The checks below also require that it is neither renamed back nor copied.
    QVERIFY(QFile::rename(dir.path() + QStringLiteral("/meetingitems.plum"),
                          dir.path() + QStringLiteral("/meetingitems.plumc")));
    QCOMPARE(ReadOnlyStores::load(dir.path()).meetings.size(), size_t(1));
    QVERIFY(QFileInfo::exists(dir.path() + QStringLiteral("/meetingitems.plumc")));
    QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("/meetingitems.plum")));
}

void TestReadOnlyStores::missingFolderContentReadsEmpty() {
    QTemporaryDir dir;
    const StoreSnapshot s = ReadOnlyStores::load(dir.path());
    QVERIFY(s.tasks.isEmpty() && s.entryCount() == 0 && s.todos.empty() && s.meetings.empty());
    // Loading an empty folder must not create store files in it.
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestReadOnlyStores::readsOneSideOfAChangeOfAllStores_data() {
    QTest::addColumn<bool>("committed");
    QTest::newRow("new files written, not committed") << false;
    QTest::newRow("committed, not yet in place") << true;
}

// A change of all four stores interrupted half-way: the reader sees what the
// stores will open with, never a mix, and changes no file.
void TestReadOnlyStores::readsOneSideOfAChangeOfAllStores() {
    QFETCH(bool, committed);
    QTemporaryDir dir;
    StoreSnapshot wiped;
    // Differs from the fixture in tasks, entries and meetings alike (1, 0 and 0 against 2, 3 and
    // 1), so a mix of old and new would show.
    wiped.tasks = {std::make_shared<TaskCategory>(QStringLiteral("Only"))};
    {
        RegisteredStores stores(dir.path());
        fillStores(stores, backupFixture());
        // The renames (or, for a change not committed, the commit marker) keep
        // failing, and the files stay as a crash there would leave them.
        int renames = 0;
        // In the committed case only Rename steps are counted, because && stops early: the first
        // passes, the second and all later ones throw. Otherwise each step on the commit marker's
        // path throws.
        stores.setFileFaultForTesting([&](FileStep step, const QString& path) {
            if (committed ? step == FileStep::Rename && ++renames >= 2 : path.endsWith(StoreManager::CommitMarkerName))
                throw InjectedFailure();
        });
        QVERIFY_THROWS_EXCEPTION(AppError, stores.replaceAll(wiped.storeContents()));
        if (!committed) {
            // The change removed its new files; put them back as a crash would have left them.
            RegisteredStores other(dir.path() + QStringLiteral("/other"));
            // Runs the same change to its end in a subfolder, which yields complete new files.
            // They are closed before being moved in under the .plumnew names.
            other.replaceAll(wiped.storeContents());
            other.closeAll();
            for (const char* name : {"taskcategories", "appointmentsbox", "todoitems", "meetingitems"})
                QVERIFY(QFile::rename(dir.path() + QStringLiteral("/other/") + name + QStringLiteral(".plum"),
                                      dir.path() + QLatin1Char('/') + name + QStringLiteral(".plumnew")));
        }
    }
    // Lists files only, so the leftover "other" folder does not count. The stores are out of scope
    // by now, so this is the state the reader meets.
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    const StoreSnapshot s = ReadOnlyStores::load(dir.path());
    if (committed) {
        QCOMPARE(s.tasks.size(), 1);
        QCOMPARE(s.tasks[0]->name, QStringLiteral("Only"));
        QVERIFY(s.entryCount() == 0 && s.todos.empty() && s.meetings.empty());
    } else {
        QCOMPARE(s.tasks.size(), 2);
        QCOMPARE(s.entryCount(), 3);
        QCOMPARE(s.meetings.size(), size_t(1));
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), files);
}

QTEST_GUILESS_MAIN(TestReadOnlyStores)
#include "tst_readonlystores.moc"
