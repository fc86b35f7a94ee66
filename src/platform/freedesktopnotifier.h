#pragma once

#include "notificationfacility.h"

#include <QDBusConnection>
#include <QHash>
#include <QStringList>

// Shows notifications through the freedesktop notification server on the
// session bus (org.freedesktop.Notifications). The server picks its own ids;
// this keeps ours mapped to them, so a second show replaces the first and a
// close finds it.
class FreedesktopNotifier : public NotificationPresenter {
public:
    explicit FreedesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus());

    void initialise(const NotificationSettings& settings) override;
    void show(int id, const QString& title, const QString& body, const std::optional<QString>& payload) override;
    void close(int id) override;

    // The desktop entry the server may take the app's icon and name from.
    static const QString DesktopEntry;  // "com.plumwick.timemanagement"
    // "&", "<" and ">" written as entities, for servers that read markup.
    static QString escapeMarkup(const QString& text);

private:
    QStringList capabilities();

    QDBusConnection m_bus;
    QString m_appName;
    std::optional<QStringList> m_capabilities;
    QHash<int, uint> m_serverIds;
};
