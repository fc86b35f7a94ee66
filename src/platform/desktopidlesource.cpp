/*
 * Finds the session's idle time by asking up to three sources in turn and remembering the one that
 * answered. Both D-Bus sources share one helper, and they and the X11 source report failure as an
 * empty result, which idleMs takes as the cue to try the next. The calls block the calling thread.
 */
#include "desktopidlesource.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace {
// A desktop service that hangs must not freeze the window for long.
constexpr int DbusTimeoutMs = 500;

// The reply's first argument must convert to a whole number of zero or more. An error reply, a
// timeout or an empty reply gives nullopt, so the caller gets no negative idle time.
std::optional<qint64> callForIdle(QDBusConnection& bus, const QString& service, const QString& path,
                                  const QString& interface, const QString& method) {
    if (!bus.isConnected()) return std::nullopt;
    const QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    // If both D-Bus services hang, one idleMs call can wait about 2 x 500 ms before X11 is asked.
    const QDBusMessage reply = bus.call(call, QDBus::Block, DbusTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    bool ok = false;
    const qint64 ms = reply.arguments().constFirst().toLongLong(&ok);
    if (!ok || ms < 0) return std::nullopt;
    return ms;
}
}  // namespace

DesktopIdleSource::DesktopIdleSource(QDBusConnection bus) : m_bus(std::move(bus)) {}

std::optional<qint64> DesktopIdleSource::fromMutter() {
    return callForIdle(m_bus, QStringLiteral("org.gnome.Mutter.IdleMonitor"),
                       QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"),
                       QStringLiteral("org.gnome.Mutter.IdleMonitor"), QStringLiteral("GetIdletime"));
}

std::optional<qint64> DesktopIdleSource::fromScreenSaver() {
    return callForIdle(m_bus, QStringLiteral("org.freedesktop.ScreenSaver"),
                       QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("org.freedesktop.ScreenSaver"),
                       QStringLiteral("GetSessionIdleTime"));
}

std::optional<qint64> DesktopIdleSource::fromX11() {
    // Null without a QGuiApplication, and also when Qt runs on a platform other than X11; both end
    // as no answer.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return std::nullopt;
    int eventBase = 0;
    int errorBase = 0;
    // Under Xwayland the X server sees only the input of X windows: typing
    // in any other window would count as idle.
    int opcode = 0;
    if (XQueryExtension(display, "XWAYLAND", &opcode, &eventBase, &errorBase)) return std::nullopt;
    if (!XScreenSaverQueryExtension(display, &eventBase, &errorBase)) return std::nullopt;
    XScreenSaverInfo info{};
    if (!XScreenSaverQueryInfo(display, DefaultRootWindow(display), &info)) return std::nullopt;
    return qint64(info.idle);
}

std::optional<qint64> DesktopIdleSource::ask(Method method) {
    switch (method) {
    case Method::Mutter: return fromMutter();
    case Method::ScreenSaver: return fromScreenSaver();
    case Method::X11: return fromX11();
    case Method::Unknown: break;
    }
    return std::nullopt;
}

// The kept method is skipped in the loop because it has just been asked. If ScreenSaver was kept
// and now fails, Mutter and then X11 are tried, and the one that answers is kept instead. When
// none answers the choice is forgotten, so the next call starts again at Mutter.
std::optional<qint64> DesktopIdleSource::idleMs() {
    if (m_method != Method::Unknown)
        if (const auto ms = ask(m_method)) return ms;
    for (const Method m : {Method::Mutter, Method::ScreenSaver, Method::X11}) {
        if (m == m_method) continue;
        if (const auto ms = ask(m)) {
            m_method = m;
            return ms;
        }
    }
    m_method = Method::Unknown;
    return std::nullopt;
}
