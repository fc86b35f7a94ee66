// A change of several stores at once (StoreManager::replaceAll) is all or
// nothing: whatever step fails, and wherever the process dies, the stores
// open afterwards with exactly the old or exactly the new content.
#include "storesetfixture.h"
#include "support/files.h"
#include "support/registeredstores.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
class Injected : public AppError {
public:
    Injected() : AppError(QStringLiteral("Injected failure")) {}
};

// What a change may leave behind while it runs; nothing once a store opened.
QStringList leftovers(const QString& dir) {
    return QDir(dir).entryList({QStringLiteral("*.plumnew"), StoreManager::CommitMarkerName}, QDir::Files);
}

struct Step {
    FileStep kind;
    QString file;
};
}  // namespace

class TestStoreSet : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RegisteredStores> m_stores;
    QStringList m_old;
    QStringList m_new;

    // A new folder with the old content, open in m_stores.
    StoreManager& fresh() {
        m_stores.reset();
        m_dir = std::make_unique<QTemporaryDir>();
        m_stores = std::make_unique<RegisteredStores>(m_dir->path());
        storeset::writeOld(*m_stores);
        return *m_stores;
    }
    // The same folder opened again, as by the next run of the program.
    StoreManager& reopen() {
        m_stores.reset();
        m_stores = std::make_unique<RegisteredStores>(m_dir->path());
        return *m_stores;
    }
    std::vector<Step> stepsOfOneChange() {
        std::vector<Step> steps;
        fresh().setFileFaultForTesting([&](FileStep kind, const QString& path) {
            steps.push_back({kind, QFileInfo(path).fileName()});
        });
        m_stores->replaceAll(storeset::newContent());
        m_stores->setFileFaultForTesting({});
        return steps;
    }

private slots:
    void initTestCase() {
        m_old = storeset::contentOf(fresh());
        m_stores->replaceAll(storeset::newContent());
        m_new = storeset::contentOf(*m_stores);
        QVERIFY(m_old != m_new);
    }
    void cleanup() {
        m_stores.reset();
        m_dir.reset();
    }

    void replaceAllPutsEveryStoreInPlace();
    void everyFailedStepLeavesOldOrNew_data();
    void everyFailedStepLeavesOldOrNew();
    void settlesWhatACrashLeft_data();
    void settlesWhatACrashLeft();
    void killedAtEveryStep();
    void lockedStoreStopsTheChangeBeforeItStarts();
};

void TestStoreSet::replaceAllPutsEveryStoreInPlace() {
    StoreManager& s = fresh();
    Store& alpha = s.open(QStringLiteral("alpha"));
    Store& beta = s.open(QStringLiteral("beta"));
    Store& gamma = s.open(QStringLiteral("gamma"));
    QSignalSpy alphaChanged(&alpha, &Store::changed);
    QSignalSpy betaChanged(&beta, &Store::changed);

    s.replaceAll(storeset::newContent());

    // The open stores hold the new content: the later of two values of a key,
    // automatic keys after the highest, records that know their new place.
    QCOMPARE(storeset::contentOf(s), m_new);
    QCOMPARE(alpha.keys(), (QList<StoreKey>{0, 7, "t"}));
    QCOMPARE(alpha.get(0).toText(), QStringLiteral("new 0, again"));
    QCOMPARE(alpha.autoIncrement(), qint64(7));
    QCOMPARE(alpha.deadEntries(), 0);
    QVERIFY(beta.isEmpty());
    const auto restored = gamma.get(0).toRecordOf<TaskCategory>();
    QVERIFY(restored);
    QCOMPARE(restored->store(), &gamma);
    QCOMPARE(restored->key(), StoreKey(0));
    QVERIFY(leftovers(m_dir->path()).isEmpty());

    // Subscribers hear of every key that went or came.
    QCOMPARE(betaChanged.size(), 2);
    for (const auto& call : betaChanged) QVERIFY(call.at(1).toBool());
    QCOMPARE(alphaChanged.size(), 6);  // 1, 2, 3 went; 0, 7, "t" came

    // Byte for byte the file the engine writes for the same puts.
    {
        QTemporaryDir otherDir;
        RegisteredStores engine(otherDir.path());
        Store& e = engine.open(QStringLiteral("alpha"));
        e.put(7, Value("new 7"));
        e.put(0, Value("new 0, again"));
        e.put("t", Value(true));
        QCOMPARE(readFile(m_dir->filePath(QStringLiteral("alpha.plum"))),
                 readFile(otherDir.filePath(QStringLiteral("alpha.plum"))));
    }

    // Later writes go to the new files.
    QCOMPARE(alpha.add(Value("after")), qint64(8));
    gamma.remove("big");
    QStringList expected = m_new;
    expected.removeIf([](const QString& line) { return line.startsWith(QLatin1String("gamma/big=")); });
    expected.insert(2, QStringLiteral("alpha/8=") + QString::fromLatin1(QByteArray("\x04\x05\0\0\0after", 10).toHex()));
    QCOMPARE(storeset::contentOf(reopen()), expected);
}

void TestStoreSet::everyFailedStepLeavesOldOrNew_data() {
    QTest::addColumn<bool>("fromThenOn");
    QTest::newRow("one step fails") << false;
    QTest::newRow("every step fails from then on") << true;
}

void TestStoreSet::everyFailedStepLeavesOldOrNew() {
    QFETCH(bool, fromThenOn);
    const std::vector<Step> steps = stepsOfOneChange();
    QVERIFY(steps.size() >= 15);
    for (int at = 0; at < int(steps.size()); ++at) {
        const QString where = QStringLiteral("failing step %1 (%2)").arg(at).arg(steps[size_t(at)].file);
        StoreManager& s = fresh();
        int seen = 0;
        s.setFileFaultForTesting([&](FileStep, const QString&) {
            const int n = seen++;
            if (n == at || (fromThenOn && n > at)) throw Injected();
        });
        QString failure;
        try {
            s.replaceAll(storeset::newContent());
        } catch (const AppError& e) {
            failure = e.message();
        }
        s.setFileFaultForTesting({});
        // Committed but not in place: the stores were closed, and opening
        // them again finishes the change.
        const bool committed = failure.isEmpty() || failure.contains(QLatin1String("could not be put in place"));
        QVERIFY2(storeset::contentOf(s) == (committed ? m_new : m_old),
                 qPrintable(where + QStringLiteral(": in memory")));
        QVERIFY2(storeset::contentOf(reopen()) == (committed ? m_new : m_old),
                 qPrintable(where + QStringLiteral(": on disk")));
        QVERIFY2(leftovers(m_dir->path()).isEmpty(), qPrintable(where + QStringLiteral(": left files behind")));
    }
}

void TestStoreSet::settlesWhatACrashLeft_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("committed");
    QTest::newRow("committed, nothing in place yet") << "first rename" << true;
    QTest::newRow("committed, one store in place") << "second rename" << true;
    QTest::newRow("new files written, not committed") << "staged" << false;
    QTest::newRow("marker not written to its end") << "torn marker" << false;
}

void TestStoreSet::settlesWhatACrashLeft() {
    QFETCH(QString, state);
    QFETCH(bool, committed);
    StoreManager& s = fresh();
    if (state.endsWith(QLatin1String("rename"))) {
        // The renames keep failing: the change stays committed on disk, with
        // its staging files and marker, as a crash would leave it.
        int renames = 0;
        const int failFrom = state.startsWith(QLatin1String("first")) ? 1 : 2;
        s.setFileFaultForTesting([&](FileStep kind, const QString&) {
            if (kind == FileStep::Rename && ++renames >= failFrom) throw Injected();
        });
        QVERIFY_THROWS_EXCEPTION(AppError, s.replaceAll(storeset::newContent()));
        QVERIFY(leftovers(m_dir->path()).contains(StoreManager::CommitMarkerName));
    } else {
        // The new files beside the stores, as the change writes them.
        QTemporaryDir other;
        {
            RegisteredStores n(other.path());
            n.replaceAll(storeset::newContent());
        }
        m_stores.reset();
        for (const QString& name : storeset::Names)
            QVERIFY(QFile::copy(other.filePath(name + QStringLiteral(".plum")),
                                m_dir->filePath(name + QStringLiteral(".plumnew"))));
        if (state == QLatin1String("torn marker")) {
            QFile marker(m_dir->filePath(StoreManager::CommitMarkerName));
            QVERIFY(marker.open(QIODevice::WriteOnly));
            marker.write("plumwick store commit\nalpha\nbeta\ngamma\n");
        }
    }
    QCOMPARE(storeset::contentOf(reopen()), committed ? m_new : m_old);
    QVERIFY(leftovers(m_dir->path()).isEmpty());
}

void TestStoreSet::killedAtEveryStep() {
    // Where the change commits: once its marker is written (a killed process
    // loses nothing it wrote), and certainly once a rename ran.
    const std::vector<Step> steps = stepsOfOneChange();
    int markerWrite = 0, firstRename = 0;
    for (int i = 0; i < int(steps.size()); ++i) {
        if (!markerWrite && steps[size_t(i)].file == StoreManager::CommitMarkerName) markerWrite = i + 1;
        if (!firstRename && steps[size_t(i)].kind == FileStep::Rename) firstRename = i + 1;
    }
    QVERIFY(markerWrite > 1 && firstRename > markerWrite);

    for (int k = 1; k <= int(steps.size()) + 1; ++k) {
        fresh();
        m_stores.reset();
        QProcess helper;
        helper.start(QStringLiteral(PW_STORE_HELPER), {"replace", m_dir->path(), QString::number(k)});
        QVERIFY(helper.waitForFinished(20000));
        const bool killed = helper.exitStatus() == QProcess::CrashExit;
        QCOMPARE(killed, k <= int(steps.size()));
        const QStringList content = storeset::contentOf(reopen());
        const QString where = QStringLiteral("killed before step %1").arg(k);
        QVERIFY2(content == m_old || content == m_new, qPrintable(where + QStringLiteral(": a mix")));
        if (k <= markerWrite) QVERIFY2(content == m_old, qPrintable(where));
        if (k > firstRename) QVERIFY2(content == m_new, qPrintable(where));
        QVERIFY2(leftovers(m_dir->path()).isEmpty(), qPrintable(where));
    }
}

void TestStoreSet::lockedStoreStopsTheChangeBeforeItStarts() {
    fresh().closeAll();
    // Only alpha is open here; another process holds beta.
    m_stores->open(QStringLiteral("alpha"));
    QProcess holder;
    holder.start(QStringLiteral(PW_STORE_HELPER), {"hold", m_dir->path(), "beta"});
    QVERIFY(holder.waitForReadyRead(20000));
    try {
        m_stores->replaceAll(storeset::newContent());
        QFAIL("the change must not start while another process holds a store");
    } catch (const StoreLockedError& e) {
        QCOMPARE(e.holderPid(), holder.processId());
        QCOMPARE(e.holderProgram(), QStringLiteral("pw_store_helper"));
    }
    QVERIFY(leftovers(m_dir->path()).isEmpty());
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(20000));
    QCOMPARE(storeset::contentOf(reopen()), m_old);
}

QTEST_GUILESS_MAIN(TestStoreSet)
#include "tst_storeset.moc"
