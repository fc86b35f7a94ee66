#pragma once

#include "idlesource.h"

#include <QDBusConnection>

// The session's idle time from the desktop, asked in this order: GNOME's
// org.gnome.Mutter.IdleMonitor, org.freedesktop.ScreenSaver's
// GetSessionIdleTime (KDE and others), then the X server's MIT-SCREEN-SAVER
// extension (not under Xwayland, which sees only the input of X windows).
// The first that answers is kept and asked first from then on.
class DesktopIdleSource : public IdleSource {
public:
    enum class Method { Unknown, Mutter, ScreenSaver, X11 };

    explicit DesktopIdleSource(QDBusConnection bus = QDBusConnection::sessionBus());
    std::optional<qint64> idleMs() override;
    // The method that answered last.
    Method method() const { return m_method; }

    // Each method on its own (the desktop's idle sources, tested one by one).
    std::optional<qint64> fromMutter();
    std::optional<qint64> fromScreenSaver();
    static std::optional<qint64> fromX11();

private:
    std::optional<qint64> ask(Method method);

    QDBusConnection m_bus;
    Method m_method = Method::Unknown;
};
