#include "freedesktopnotifier.h"

#include "store/apperror.h"

#include <QDBusMessage>
#include <QVariantMap>

const QString FreedesktopNotifier::DesktopEntry = QStringLiteral("com.plumwick.timemanagement");

namespace {
const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
constexpr int CallTimeoutMs = 5000;
constexpr uchar CriticalUrgency = 2;

QDBusMessage call(QDBusConnection& bus, const QString& method, const QList<QVariant>& args) {
    if (!bus.isConnected()) throw AppError(QStringLiteral("No desktop session bus: %1").arg(bus.lastError().message()));
    QDBusMessage m = QDBusMessage::createMethodCall(Service, Path, Interface, method);
    m.setArguments(args);
    return bus.call(m, QDBus::Block, CallTimeoutMs);
}
}  // namespace

FreedesktopNotifier::FreedesktopNotifier(QDBusConnection bus) : m_bus(std::move(bus)) {}

void FreedesktopNotifier::initialise(const NotificationSettings& settings) { m_appName = settings.appName; }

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
    if (m_capabilities) return *m_capabilities;
    const QDBusMessage reply = call(m_bus, QStringLiteral("GetCapabilities"), {});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        throw AppError(QStringLiteral("The notification server did not answer: %1").arg(reply.errorMessage()));
    m_capabilities = reply.arguments().constFirst().toStringList();
    return *m_capabilities;
}

void FreedesktopNotifier::show(int id, const QString& title, const QString& body, const std::optional<QString>&) {
    // The summary is plain text everywhere; the body is markup where the
    // server says so, and a meeting title must never be read as markup.
    const QString text = capabilities().contains(QStringLiteral("body-markup")) ? escapeMarkup(body) : body;
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(CriticalUrgency));
    hints.insert(QStringLiteral("desktop-entry"), DesktopEntry);
    const QDBusMessage reply =
        call(m_bus, QStringLiteral("Notify"),
             {m_appName, m_serverIds.value(id, 0u), QString(), title, text, QStringList(), hints, -1});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        throw AppError(QStringLiteral("Could not show the notification: %1").arg(reply.errorMessage()));
    m_serverIds.insert(id, reply.arguments().constFirst().toUInt());
}

void FreedesktopNotifier::close(int id) {
    const auto it = m_serverIds.constFind(id);
    if (it == m_serverIds.constEnd()) return;
    const uint serverId = *it;
    m_serverIds.erase(it);
    // The answer is not checked: a notification the user has dismissed is
    // gone already, which is what closing asks for.
    call(m_bus, QStringLiteral("CloseNotification"), {serverId});
}
