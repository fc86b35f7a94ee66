/*
 * Talks to the notification server with blocking D-Bus calls and keeps two maps: from our id to
 * the server's, and from the server's id to what was shown. show fills both; close and the
 * server's closed signal clear them. A signal whose id is not in the second map is ignored.
 * initialise belongs before the first show, because the app name sent with each notification comes
 * from it.
 */
#include "freedesktopnotifier.h"
#include "appidentity.h"

#include "store/apperror.h"

#include <QDBusMessage>
#include <QVariantMap>

const QString FreedesktopNotifier::DesktopEntry = QString::fromLatin1(appidentity::Id);

namespace {
const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
constexpr int CallTimeoutMs = 5000;
// A meeting reminder is an ordinary notice, not an emergency: the desktop
// shows it as it shows others (critical ones stay until dismissed).
constexpr uchar NormalUrgency = 1;

// Throws only when the bus is not connected. An error or a timeout comes back as the reply, which
// the caller has to check.
QDBusMessage call(QDBusConnection& bus, const QString& method, const QList<QVariant>& args) {
    if (!bus.isConnected()) throw AppError(QStringLiteral("No desktop session bus: %1").arg(bus.lastError().message()));
    QDBusMessage m = QDBusMessage::createMethodCall(Service, Path, Interface, method);
    m.setArguments(args);
    return bus.call(m, QDBus::Block, CallTimeoutMs);
}
}  // namespace

FreedesktopNotifier::FreedesktopNotifier(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)) {
    // The object can still be built without a bus; show then throws when it makes its first call.
    if (!m_bus.isConnected()) return;
    // The server's signals go to every client; ours are picked out by id.
    m_bus.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(uint, uint)));
}

void FreedesktopNotifier::initialise(const NotificationSettings& settings) { m_appName = settings.appName; }

// Works in one pass over the input, so the ampersand of an entity just written is not escaped a
// second time.
QString FreedesktopNotifier::escapeMarkup(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('&'))
            out += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            out += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            out += QStringLiteral("&gt;");
        else
            out += c;
    }
    return out;
}

QStringList FreedesktopNotifier::capabilities() {
    // Kept only after a good answer: a failed query throws and leaves this empty, so the next call
    // asks again.
    if (m_capabilities) return *m_capabilities;
    const QDBusMessage reply = call(m_bus, QStringLiteral("GetCapabilities"), {});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        throw AppError(QStringLiteral("The notification server did not answer: %1").arg(reply.errorMessage()));
    m_capabilities = reply.arguments().constFirst().toStringList();
    return *m_capabilities;
}

bool FreedesktopNotifier::supportsActions() { return capabilities().contains(QStringLiteral("actions")); }

void FreedesktopNotifier::show(int id, const QString& title, const QString& body,
                               const std::optional<QString>& payload) {
    // The summary is plain text everywhere; the body is markup where the
    // server says so, and a meeting title must never be read as markup.
    const QString text = capabilities().contains(QStringLiteral("body-markup")) ? escapeMarkup(body) : body;
    // A flat list of key and label pairs, so entries must be added two at a time: two strings
    // without a payload, six with one.
    QStringList actions;
    if (supportsActions()) {
        actions << DefaultAction << QStringLiteral("Open");
        if (payload)
            actions << OpenMeetingAction << QStringLiteral("Open meeting") << SnoozeAction
                    << QStringLiteral("Snooze %1 minutes").arg(SnoozeMinutes);
    }
    QVariantMap hints;
    // The protocol wants the urgency as a byte. The uchar inside the variant keeps that type on
    // the bus, where a plain int would be sent as a 32-bit number.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(NormalUrgency));
    hints.insert(QStringLiteral("desktop-entry"), DesktopEntry);
    // A replaced id of 0 asks for a new notification; a known one replaces what is on screen. The
    // final -1 leaves the display time to the server.
    const QDBusMessage reply =
        call(m_bus, QStringLiteral("Notify"),
             {m_appName, m_serverIds.value(id, 0u), DesktopEntry, title, text, actions, hints, -1});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        throw AppError(QStringLiteral("Could not show the notification: %1").arg(reply.errorMessage()));
    const uint serverId = reply.arguments().constFirst().toUInt();
    m_serverIds.insert(id, serverId);
    m_shown.insert(serverId, Shown{id, title, body, payload});
}

// Both entries go before the server is called, so its closed signal for this notification finds
// nothing and closed is not emitted. An id that is not shown makes no call.
void FreedesktopNotifier::close(int id) {
    const auto it = m_serverIds.constFind(id);
    if (it == m_serverIds.constEnd()) return;
    const uint serverId = *it;
    m_serverIds.erase(it);
    m_shown.remove(serverId);
    // The answer is not checked: a notification the user has dismissed is
    // gone already, which is what closing asks for.
    call(m_bus, QStringLiteral("CloseNotification"), {serverId});
}

void FreedesktopNotifier::onActionInvoked(uint serverId, const QString& action) {
    const auto it = m_shown.constFind(serverId);
    if (it == m_shown.constEnd()) return;
    // Copied because a slot may call show or close, which changes the map and would leave the
    // iterator dangling.
    const Shown shown = *it;
    emit actionInvoked(action, shown);
}

void FreedesktopNotifier::onNotificationClosed(uint serverId, uint) {
    const auto it = m_shown.constFind(serverId);
    if (it == m_shown.constEnd()) return;
    const int id = it->id;
    m_shown.erase(it);
    // Our id may already stand for a newer notification. If 7 has moved from server id 12 to 15,
    // the closing of 12 must leave 7 mapped to 15.
    if (m_serverIds.value(id) == serverId) m_serverIds.remove(id);
    emit closed(id);
}

#include "moc_freedesktopnotifier.cpp"
