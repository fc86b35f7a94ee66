#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>

// A private X display for a test: Xvfb on a display number it picks itself,
// stopped when this goes.
class XvfbDisplay {
public:
    static bool available() { return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty(); }

    XvfbDisplay() {
        m_x.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "800x600x24"});
        if (!m_x.waitForStarted(10000)) return;
        while (!m_x.canReadLine())
            if (!m_x.waitForReadyRead(10000)) return;
        m_display = ":" + m_x.readLine().trimmed();
    }
    ~XvfbDisplay() {
        if (m_x.state() == QProcess::NotRunning) return;
        m_x.terminate();
        m_x.waitForFinished(5000);
    }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // ":N", or empty when the server did not start.
    QByteArray display() const { return m_display; }

private:
    QProcess m_x;
    QByteArray m_display;
};
