#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// What the notification facility is initialised with. Only the Windows
// desktop uses all three; other desktops use the application name.
struct NotificationSettings {
    QString appName;
    QString appUserModelId;
    QString appGuid;
};

// The desktop notification facility as the notification service sees it:
// initialise, show now, schedule at an instant, cancel by id. Every
// operation fails with an AppError.
class NotificationFacility {
public:
    virtual ~NotificationFacility() = default;
    virtual void initialise(const NotificationSettings& settings) = 0;
    virtual void show(int id, const QString& title, const QString& body, const std::optional<QString>& payload) = 0;
    // Refuses an instant that has already passed.
    virtual void schedule(int id, const QString& title, const QString& body, const QDateTime& at,
                          const std::optional<QString>& payload) = 0;
    // Cancelling an id that was never used succeeds.
    virtual void cancel(int id) = 0;
    // Whether scheduled notifications are delivered after the process ends.
    virtual bool schedulesOutliveProcess() const = 0;
};

// Shows notifications on the desktop now, and takes shown ones away again.
class NotificationPresenter {
public:
    virtual ~NotificationPresenter() = default;
    virtual void initialise(const NotificationSettings& settings) = 0;
    // A second show with the same id replaces the first where it is still shown.
    virtual void show(int id, const QString& title, const QString& body, const std::optional<QString>& payload) = 0;
    // Closing an id that is not shown succeeds.
    virtual void close(int id) = 0;
};

// Delivers a notification at a later instant.
class ReminderScheduler {
public:
    virtual ~ReminderScheduler() = default;
    virtual void schedule(int id, const QString& title, const QString& body, const QDateTime& at,
                          const std::optional<QString>& payload) = 0;
    // Cancelling an id that was never scheduled succeeds.
    virtual void cancel(int id) = 0;
    virtual bool outlivesProcess() const = 0;
};
