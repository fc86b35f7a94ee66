#include "main/instancechannel.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A home folder of its own for a copy of the app, sharing the test's runtime
// folder so that copies on the same documents folder find each other.
QProcessEnvironment appEnvironment(const QString& home, const QString& runtime) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    return env;
}
}  // namespace

class TestInstanceChannel : public QObject {
    Q_OBJECT

private:
    QTemporaryDir runtime;  // 0700, as a runtime folder must be

    void startApp(QProcess& app, const QString& home) {
        app.setProcessEnvironment(appEnvironment(home, runtime.path()));
        app.setProcessChannelMode(QProcess::ForwardedChannels);
        app.start(QStringLiteral(PW_APP), {});
        QVERIFY(app.waitForStarted(10000));
    }

private slots:
    void initTestCase() {
        QVERIFY(runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }

    void namesFollowTheFolder() {
        QTemporaryDir a;
        QTemporaryDir b;
        QCOMPARE(InstanceChannel::serverName(a.path()), InstanceChannel::serverName(a.path() + "/./"));
        QVERIFY(InstanceChannel::serverName(a.path()) != InstanceChannel::serverName(b.path()));
        QVERIFY(InstanceChannel::serverName(a.path()).startsWith(runtime.path() + "/"));
    }

    // No copy listening, or one that accepts but never answers (it hangs):
    // the second start goes on, and the store locks decide.
    void unreachableCopies() {
        QTemporaryDir docs;
        QVERIFY(!InstanceChannel::askRunningCopyToShow(docs.path(), 500));

        QLocalServer hung;
        QVERIFY(hung.listen(InstanceChannel::serverName(docs.path())));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!InstanceChannel::askRunningCopyToShow(docs.path(), 500));
        QVERIFY(timer.elapsed() < 5000);
    }

    // The real app started a second time on the same folder asks the running
    // copy to show itself, exits, and opens no store.
    void secondStartHandsOff() {
        QTemporaryDir home;
        const QString docs = home.path() + "/Documents";
        QVERIFY(QDir().mkpath(docs));
        InstanceChannel running;
        QVERIFY(running.listen(docs));
        QSignalSpy shown(&running, &InstanceChannel::showRequested);

        QProcess second;
        startApp(second, home.path());
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 60000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(QDir(docs).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // Two copies of the real app: the first listens once it has started, the
    // second hands off to it and exits while the first runs on.
    void twoCopiesOfTheApp() {
        QTemporaryDir home;
        const QString name = InstanceChannel::serverName(home.path() + "/Documents");
        QProcess first;
        startApp(first, home.path());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(name), 60000);

        QProcess second;
        startApp(second, home.path());
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);

        first.terminate();
        if (!first.waitForFinished(10000)) first.kill();
    }
};

QTEST_MAIN(TestInstanceChannel)
#include "tst_instancechannel.moc"
