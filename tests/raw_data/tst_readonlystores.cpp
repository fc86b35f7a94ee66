#include "backupfixtures.h"
#include "raw_data/readonlystores.h"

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
};

void TestReadOnlyStores::readsWhileTheStoresAreOpenAndChangesNothing() {
    QTemporaryDir dir;
    StoreManager app(dir.path());  // holds every lock, as the running application would
    registerRecordTypes(app.registry());
    fillStores(app, backupFixture());
    app.store(QStringLiteral("todoItems")).remove("k3");
    const QString tasksFile = dir.path() + QStringLiteral("/taskcategories.plum");
    const QByteArray before = bytesOf(tasksFile);
    const QString lockFile = dir.path() + QStringLiteral("/taskcategories.lock");
    const QDateTime lockTime = QFileInfo(lockFile).lastModified();

    const StoreSnapshot s = ReadOnlyStores::load(dir.path());
    QCOMPARE(s.tasks.size(), 2);
    QCOMPARE(s.tasks[0]->name, QStringLiteral("Teaching, lectures"));
    QCOMPARE(s.entries.size(), 3);
    QVERIFY(s.entries[2]->startTime.utc);
    QCOMPARE(s.todos.size(), size_t(4));      // the deleted key is gone
    QCOMPARE(s.todos[0].first, StoreKey(7));  // integer keys first, as in the store
    QCOMPARE(s.meetings.size(), size_t(1));
    QCOMPARE(bytesOf(tasksFile), before);
    QCOMPARE(QFileInfo(lockFile).lastModified(), lockTime);
}

void TestReadOnlyStores::stopsAtADamagedTailWithoutRepairingIt() {
    QTemporaryDir dir;
    {
        StoreManager stores(dir.path());
        registerRecordTypes(stores.registry());
        fillStores(stores, backupFixture());
    }
    const QString file = dir.path() + QStringLiteral("/appointmentsbox.plum");
    QFile f(file);
    QVERIFY(f.open(QIODevice::Append));
    f.write("\x40\x00\x00\x00half a frame");
    f.close();
    const QByteArray damaged = bytesOf(file);
    QCOMPARE(ReadOnlyStores::load(dir.path()).entries.size(), 3);
    QCOMPARE(bytesOf(file), damaged);
}

void TestReadOnlyStores::readsAnInterruptedCompaction() {
    QTemporaryDir dir;
    {
        StoreManager stores(dir.path());
        registerRecordTypes(stores.registry());
        fillStores(stores, backupFixture());
    }
    QVERIFY(QFile::rename(dir.path() + QStringLiteral("/meetingitems.plum"),
                          dir.path() + QStringLiteral("/meetingitems.plumc")));
    QCOMPARE(ReadOnlyStores::load(dir.path()).meetings.size(), size_t(1));
    QVERIFY(QFileInfo::exists(dir.path() + QStringLiteral("/meetingitems.plumc")));
    QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("/meetingitems.plum")));
}

void TestReadOnlyStores::missingFolderContentReadsEmpty() {
    QTemporaryDir dir;
    const StoreSnapshot s = ReadOnlyStores::load(dir.path());
    QVERIFY(s.tasks.isEmpty() && s.entries.isEmpty() && s.todos.empty() && s.meetings.empty());
    QVERIFY(QDir(dir.path()).isEmpty());
}

QTEST_GUILESS_MAIN(TestReadOnlyStores)
#include "tst_readonlystores.moc"
