#include "platform/desktopidlesource.h"
#include "support/xvfb.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <cstdio>

// A desktop's idle service on the test's own bus, answering from a thread of
// its own (the source's calls block until they are answered).
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public slots:
    uint GetSessionIdleTime() { return 42'000; }
};

class FakeMutter : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Mutter.IdleMonitor")
public slots:
    qulonglong GetIdletime() { return 7'000; }
};

// The session's idle time from each of the desktop's sources: the two D-Bus
// services on a bus of the test's own, and the X server's MIT-SCREEN-SAVER
// extension on an Xvfb display of its own (asked by this program started
// again on that display, as the X source needs the app's X connection).
class TestDesktopIdleSource : public QObject {
    Q_OBJECT

    QProcess m_bus;
    QString m_address;

    // Runs this program again on the display: it waits until the X server
    // reports 1.5 s without input, moves the pointer with xdotool and prints
    // the idle time before and after.
    static QList<qint64> idleBeforeAndAfterInput(const QByteArray& display, const QString& xdotool) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", QString::fromLatin1(display));
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.remove("WAYLAND_DISPLAY");
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--x11-idle"), xdotool});
        if (!child.waitForFinished(30000)) child.kill();
        QList<qint64> out;
        for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
            if (!line.trimmed().isEmpty()) out << line.trimmed().toLongLong();
        return out;
    }

private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) return;
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        QVERIFY(m_bus.waitForStarted(10000));
        while (!m_bus.canReadLine()) QVERIFY(m_bus.waitForReadyRead(10000));
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
    }
    void cleanupTestCase() {
        m_bus.terminate();
        m_bus.waitForFinished(3000);
    }

    // Mutter first, then the freedesktop service; nothing answers: none.
    void dbusServicesInOrder() {
        if (m_address.isEmpty()) QSKIP("dbus-daemon is not installed (scripts/setup installs it)");
        DesktopIdleSource source(QDBusConnection::connectToBus(m_address, QStringLiteral("source")));
        QVERIFY(!source.idleMs());  // no service, and no X application here
        QCOMPARE(source.method(), DesktopIdleSource::Method::Unknown);

        QThread thread;
        thread.start();
        auto stopThread = qScopeGuard([&thread] {
            thread.quit();
            thread.wait();
        });
        QDBusConnection desktop = QDBusConnection::connectToBus(m_address, QStringLiteral("desktop"));
        FakeScreenSaver saver;
        FakeMutter mutter;
        saver.moveToThread(&thread);
        mutter.moveToThread(&thread);
        QVERIFY(desktop.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
        QVERIFY(desktop.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver,
                                       QDBusConnection::ExportAllSlots));
        QCOMPARE(source.idleMs(), std::optional<qint64>(42'000));
        QCOMPARE(source.method(), DesktopIdleSource::Method::ScreenSaver);

        QVERIFY(desktop.registerService(QStringLiteral("org.gnome.Mutter.IdleMonitor")));
        QVERIFY(desktop.registerObject(QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"), &mutter,
                                       QDBusConnection::ExportAllSlots));
        QCOMPARE(source.fromMutter(), std::optional<qint64>(7'000));
        // The one that answered is kept while it answers.
        QCOMPARE(source.idleMs(), std::optional<qint64>(42'000));
        desktop.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
        QCOMPARE(source.idleMs(), std::optional<qint64>(7'000));
        QCOMPARE(source.method(), DesktopIdleSource::Method::Mutter);
        desktop.unregisterObject(QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"));
    }

    // The X server's idle time grows while nothing happens and starts again
    // from zero at input (a pointer moved by xdotool).
    void x11ScreenSaverExtension() {
        if (!XvfbDisplay::available()) QSKIP("Xvfb is not installed (scripts/setup installs it)");
        XvfbDisplay x;
        const QByteArray display = x.display();
        QVERIFY(!display.isEmpty());
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xdotool.isEmpty()) QSKIP("xdotool is not installed (the screenshot tools need it too)");
        const QList<qint64> idle = idleBeforeAndAfterInput(display, xdotool);
        QCOMPARE(idle.size(), 2);
        QVERIFY2(idle[0] >= 1500, qPrintable(QString::number(idle[0])));
        QVERIFY2(idle[1] < idle[0], qPrintable(QStringLiteral("%1 then %2").arg(idle[0]).arg(idle[1])));
    }
};

int main(int argc, char** argv) {
    // Started again on an X display, through the app's own X connection (a
    // new client connection counts as activity on some servers).
    if (argc == 3 && qstrcmp(argv[1], "--x11-idle") == 0) {
        QGuiApplication app(argc, argv);
        std::optional<qint64> before;
        if (!QTest::qWaitFor([&before] { return (before = DesktopIdleSource::fromX11()) && *before >= 1500; }, 15000))
            return 1;
        QProcess::execute(QString::fromLocal8Bit(argv[2]), {"mousemove", "200", "200"});
        const std::optional<qint64> after = DesktopIdleSource::fromX11();
        if (!after) return 1;
        std::printf("%lld\n%lld\n", static_cast<long long>(*before), static_cast<long long>(*after));
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestDesktopIdleSource test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktopidlesource.moc"
