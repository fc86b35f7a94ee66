#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

// A private desktop for one test: a virtual X display, a session bus of its
// own and the dunst notification server on both, which prints every
// notification it receives. Every wait is bounded, and the destructor ends
// all three processes.
class DesktopSession {
public:
    ~DesktopSession() {
        for (QProcess* p : {&m_dunst, &m_bus, &m_x}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->terminate();
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
    }

    // Empty on success, else why the session could not start.
    QString start() {
        for (const char* tool : {"Xvfb", "dbus-daemon", "dunst"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                return QStringLiteral("%1 is not installed (scripts/setup installs it)").arg(QLatin1String(tool));
        m_x.start(
            QStringLiteral("Xvfb"),
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
             QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("640x480x24")});
        const QString display = firstLine(m_x);
        if (display.isEmpty()) return QStringLiteral("Xvfb did not start");
        m_display = QLatin1Char(':') + display;
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        m_address = firstLine(m_bus);
        if (m_address.isEmpty()) return QStringLiteral("dbus-daemon did not start");

        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        m_dunst.setProcessEnvironment(env);
        // Line-buffered, so each notification can be read as it arrives.
        m_dunst.start(QStringLiteral("stdbuf"),
                      {QStringLiteral("-oL"), QStringLiteral("dunst"), QStringLiteral("-print")});
        if (!m_dunst.waitForStarted(10000)) return QStringLiteral("dunst did not start");
        return QString();
    }

    // The session's environment for another program: its bus, a fresh home.
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path());
        return env;
    }

    const QString& busAddress() const { return m_address; }
    // What dunst printed so far.
    const QString& printed() {
        m_printed += QString::fromUtf8(m_dunst.readAllStandardOutput());
        return m_printed;
    }

private:
    static QString firstLine(QProcess& p) {
        if (!p.waitForStarted(10000)) return QString();
        while (!p.canReadLine())
            if (!p.waitForReadyRead(10000)) return QString();
        return QString::fromUtf8(p.readLine()).trimmed();
    }

    QTemporaryDir m_home;
    QProcess m_x, m_bus, m_dunst;
    QString m_display, m_address, m_printed;
};
