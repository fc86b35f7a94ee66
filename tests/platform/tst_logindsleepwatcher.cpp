/*
 * Starts a private dbus-daemon, opens two named connections to it, and lets one of them play
 * logind while the watcher under test listens on the other. The address the daemon prints is kept
 * in m_address, so the bus must be up before the test slot connects. Signals pass through another
 * process, so each expected count is awaited with the event loop running.
 */
#include "platform/logindsleepwatcher.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

// logind's signals, sent on a bus of the test's own by a connection that owns
// logind's name: the watcher tells sleep, waking and shutdown apart, and
// ignores a shutdown that was called off.
class TestLogindSleepWatcher : public QObject {
    Q_OBJECT

    QProcess m_bus;
    QString m_address;

    // A failing QVERIFY in here returns only from this helper; the calling test carries on with
    // its next line.
    void send(QDBusConnection& logind, const QString& name, bool value) {
        QDBusMessage m = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                    QStringLiteral("org.freedesktop.login1.Manager"), name);
        m << value;
        QVERIFY(logind.send(m));
    }

private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QSKIP("dbus-daemon is not installed (scripts/setup installs it)");
        // With --nofork the daemon stays the direct child, so terminate() reaches it; the address
        // goes to file descriptor 1, which QProcess reads.
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        QVERIFY(m_bus.waitForStarted(10000));
        while (!m_bus.canReadLine()) QVERIFY(m_bus.waitForReadyRead(10000));
        // readLine keeps the line feed, which must not become part of the address.
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
        QVERIFY(!m_address.isEmpty());
    }
    void cleanupTestCase() {
        m_bus.terminate();
        m_bus.waitForFinished(3000);
    }

    void signalsOfLogind() {
        QDBusConnection watcherBus = QDBusConnection::connectToBus(m_address, QStringLiteral("watcher"));
        QDBusConnection logind = QDBusConnection::connectToBus(m_address, QStringLiteral("logind"));
        QVERIFY(logind.registerService(QStringLiteral("org.freedesktop.login1")));

        LogindSleepWatcher watcher(watcherBus);
        QVERIFY(watcher.isWatching());
        // A spy records only what is emitted after it is made, so all three exist before the first
        // send.
        QSignalSpy sleeping(&watcher, &LogindSleepWatcher::goingToSleep);
        QSignalSpy woke(&watcher, &LogindSleepWatcher::wokeUp);
        QSignalSpy shutdown(&watcher, &LogindSleepWatcher::shuttingDown);

        send(logind, QStringLiteral("PrepareForSleep"), true);
        QTRY_COMPARE(sleeping.count(), 1);
        send(logind, QStringLiteral("PrepareForSleep"), false);
        QTRY_COMPARE(woke.count(), 1);
        send(logind, QStringLiteral("PrepareForShutdown"), false);  // called off
        send(logind, QStringLiteral("PrepareForShutdown"), true);
        QTRY_COMPARE(shutdown.count(), 1);
        // The shutdown signals must leave the sleep and wake counts alone.
        QCOMPARE(sleeping.count(), 1);
        QCOMPARE(woke.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestLogindSleepWatcher)
#include "tst_logindsleepwatcher.moc"
