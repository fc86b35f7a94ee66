#pragma once

#include "notificationfacility.h"

#include <QStringList>

// Schedules each notification as a transient timer of the user's systemd
// manager, so it is delivered whether or not the app runs. The timer's
// service runs "plumwick-cli notify" with the notification's texts. Programs
// are always started with an argument list, never through a shell.
class SystemdTimerScheduler : public ReminderScheduler {
public:
    // cliProgram: absolute path of plumwick-cli.
    explicit SystemdTimerScheduler(QString cliProgram);

    void schedule(int id, const QString& title, const QString& body, const QDateTime& at,
                  const std::optional<QString>& payload) override;
    void cancel(int id) override;
    bool outlivesProcess() const override { return true; }

    // Whether a user manager answers and the notify command exists.
    bool isAvailable() const;

    // "plumwick-reminder-<id>"
    static QString unitName(int id);
    // The arguments handed to systemd-run for one notification.
    QStringList scheduleArguments(int id, const QString& title, const QString& body, const QDateTime& at,
                                  const std::optional<QString>& payload) const;

    static const QString RunProgram;  // "systemd-run"
    static const QString CtlProgram;  // "systemctl"

private:
    QString m_cli;
};
