#pragma once

#include "notificationfacility.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QStringList>

// Shows notifications through the freedesktop notification server on the
// session bus (org.freedesktop.Notifications). The server picks its own ids;
// this keeps ours mapped to them, so a second show replaces the first and a
// close finds it. Where the server offers actions, a meeting reminder (one
// with a payload, the meeting's id) carries "Open meeting" and "Snooze 5
// minutes", and every notification opens the app when clicked; the choice
// comes back as actionInvoked.
class FreedesktopNotifier : public QObject, public NotificationPresenter {
    Q_OBJECT
public:
    explicit FreedesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    void initialise(const NotificationSettings& settings) override;
    void show(int id, const QString& title, const QString& body, const std::optional<QString>& payload) override;
    void close(int id) override;

    // A notification as it was shown, handed back with its action.
    struct Shown {
        int id = 0;
        QString title;
        QString body;
        std::optional<QString> payload;
    };
    // The actions' keys: a click on the notification, and the two buttons.
    static inline const QString DefaultAction = QStringLiteral("default");
    static inline const QString OpenMeetingAction = QStringLiteral("open-meeting");
    static inline const QString SnoozeAction = QStringLiteral("snooze-5");
    static constexpr int SnoozeMinutes = 5;

    // Whether the server shows action buttons (asks it once).
    bool supportsActions();
    // How many of our notifications are still shown.
    int shownCount() const { return int(m_shown.size()); }

    // The desktop entry the server may take the app's icon and name from; it
    // is also the icon's name in the icon theme.
    static const QString DesktopEntry;  // "com.plumwick.timemanagement"
    // "&", "<" and ">" written as entities, for servers that read markup.
    static QString escapeMarkup(const QString& text);

signals:
    void actionInvoked(const QString& action, const FreedesktopNotifier::Shown& notification);
    // The server took one of ours away (expired, dismissed, closed, or after
    // an action).
    void closed(int id);

private slots:
    void onActionInvoked(uint serverId, const QString& action);
    void onNotificationClosed(uint serverId, uint reason);

private:
    QStringList capabilities();

    QDBusConnection m_bus;
    QString m_appName;
    std::optional<QStringList> m_capabilities;
    QHash<int, uint> m_serverIds;
    QHash<uint, Shown> m_shown;  // by the server's id
};
