/*
 * Keeps a cached answer on whether a system tray is present and emits a signal when it flips. The
 * signs that prompt a new look come from the session bus and, on X11, from native events passed
 * through an event filter. They end in recheck(), either directly or through recheckSoon(), which
 * folds a burst of signs into one probe. The constructor subscribes before it takes the first
 * answer, so that a change during set-up can still be noticed.
 */
#include "traywatcher.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {
const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

// Null without an application object or when Qt does not run on X11; callers then skip their X11
// work.
xcb_connection_t* x11Connection() {
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        return x11->connection();
    return nullptr;
}

// Waits for the server's answer. The false argument creates a missing atom, so the name can be
// watched before a tray has ever used it.
xcb_atom_t internAtom(xcb_connection_t* c, const QByteArray& name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, false, quint16(name.size()), name.constData()), nullptr);
    if (!reply) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// Can block its caller for up to 2 seconds. The name is looked up first, because a method call to
// an absent service could make the bus try to start it.
bool statusNotifierHostRegistered() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(WatcherService).value()) return false;
    QDBusMessage m =
        QDBusMessage::createMethodCall(WatcherService, QStringLiteral("/StatusNotifierWatcher"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    m << WatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage reply = bus.call(m, QDBus::Block, 2000);
    // An error or a timeout counts as no host.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}
}  // namespace

bool TrayWatcher::desktopHasTray() {
    if (!x11Connection() && !statusNotifierHostRegistered()) return false;
    return QSystemTrayIcon::isSystemTrayAvailable();
}

// An empty probe falls back to desktopHasTray().
TrayWatcher::TrayWatcher(std::function<bool()> probe, QObject* parent)
    : QObject(parent), m_probe(probe ? std::move(probe) : &TrayWatcher::desktopHasTray) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        m_busWatcher = new QDBusServiceWatcher(WatcherService, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(m_busWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &TrayWatcher::recheckSoon);
        // A host (the panel) comes and goes with a watcher that stays.
        for (const QString& name :
             {QStringLiteral("StatusNotifierHostRegistered"), QStringLiteral("StatusNotifierHostUnregistered")})
            bus.connect(WatcherService, QStringLiteral("/StatusNotifierWatcher"), WatcherService, name, this,
                        SLOT(recheck()));
    }
    if (xcb_connection_t* c = x11Connection()) {
        // The tray of the first screen, as Qt's own tray icon uses.
        m_selectionAtom = internAtom(c, "_NET_SYSTEM_TRAY_S0");
        m_managerAtom = internAtom(c, "MANAGER");
        qGuiApp->installNativeEventFilter(this);
    }
    // The first answer is stored without a signal, so an owner reads isAvailable() once after
    // construction.
    m_available = m_probe();
    watchX11TrayOwner();
}

TrayWatcher::~TrayWatcher() {
    // The application object may be gone first, and then there is nothing to remove the filter
    // from.
    if (qGuiApp && m_selectionAtom) qGuiApp->removeNativeEventFilter(this);
}

void TrayWatcher::recheckSoon() {
    // Several signs of one change come together: look once, after them.
    if (m_recheckPending) return;
    m_recheckPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the probe, so a sign that arrives while it runs queues another look.
        m_recheckPending = false;
        recheck();
    });
}

// The bus signals for hosts reach this slot by its name in SLOT(), so a rename would fail only at
// run time.
void TrayWatcher::recheck() {
    const bool available = m_probe();
    // Runs even when the answer is unchanged, as one tray may have replaced another with a
    // different window.
    watchX11TrayOwner();
    if (available == m_available) return;
    // Stored before the signal, so that slots calling isAvailable() see the new value.
    m_available = available;
    emit availabilityChanged(available);
}

void TrayWatcher::watchX11TrayOwner() {
    xcb_connection_t* c = m_selectionAtom ? x11Connection() : nullptr;
    if (!c) return;
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, m_selectionAtom), nullptr);
    const xcb_window_t owner = reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
    std::free(reply);
    // The same owner already has its event mask set.
    if (owner == m_trayOwner) return;
    m_trayOwner = owner;
    // Its DestroyNotify tells when the tray goes (the panel stops).
    if (owner != XCB_WINDOW_NONE) {
        const quint32 mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, owner, XCB_CW_EVENT_MASK, &mask);
        // xcb buffers requests; without the flush the server might not learn of the mask in time.
        xcb_flush(c);
    }
}

// Returns false for every event, so Qt still handles those it looks at.
bool TrayWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client. A sent client message arrives as 161 (128 +
    // 33) and matches only once the mask makes it 33.
    switch (event->response_type & 0x7f) {
    case XCB_CLIENT_MESSAGE: {
        // A tray that takes the selection announces it to every client.
        const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (m->type == m_managerAtom && m->format == 32 && m->data.data32[1] == m_selectionAtom) recheckSoon();
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        if (m_trayOwner != XCB_WINDOW_NONE && destroyed->window == m_trayOwner) {
            // Forgetting the window makes a new owner count as a change, even if the server reuses
            // the same id.
            m_trayOwner = XCB_WINDOW_NONE;
            recheckSoon();
        }
        break;
    }
    default: break;
    }
    return false;
}

#include "moc_traywatcher.cpp"
