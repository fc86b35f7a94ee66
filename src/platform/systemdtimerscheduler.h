#pragma once

#include "notificationfacility.h"

#include <QObject>
#include <QQueue>
#include <QStringList>
#include <QTimer>

class QProcess;

// Schedules each notification as a transient timer of the user's systemd
// manager, so it is delivered whether or not the app runs. The timer's
// service runs "plumwick-cli notify" with the notification's texts. Programs
// are always started with an argument list, never through a shell.
//
// systemd-run and systemctl run one at a time from one queue, in the order
// asked (so a meeting's cancels come before its new schedules), while the
// event loop goes on: schedule and cancel return at once. A call that fails
// or takes longer than the time-out is reported by failed(), once per run of
// the queue. Calls still queued when the scheduler ends are finished first.
class SystemdTimerScheduler : public QObject, public ReminderScheduler {
    Q_OBJECT
public:
    // cliProgram: absolute path of plumwick-cli.
    explicit SystemdTimerScheduler(QString cliProgram, QObject* parent = nullptr);
    ~SystemdTimerScheduler() override;

    void schedule(int id, const QString& title, const QString& body, const QDateTime& at,
                  const std::optional<QString>& payload) override;
    void cancel(int id) override;
    bool outlivesProcess() const override { return true; }

    // Whether a user manager answers and the notify command exists (asked
    // once, at start-up, and waited for).
    bool isAvailable() const;
    // Whether calls are queued or running.
    bool isBusy() const { return m_running != nullptr || !m_queue.isEmpty(); }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

    // "plumwick-reminder-<id>"
    static QString unitName(int id);
    // The arguments handed to systemd-run for one notification.
    QStringList scheduleArguments(int id, const QString& title, const QString& body, const QDateTime& at,
                                  const std::optional<QString>& payload) const;

    static const QString RunProgram;  // "systemd-run"
    static const QString CtlProgram;  // "systemctl"

signals:
    // A call failed; the text says which and why.
    void failed(const QString& message);
    // The queue has run empty.
    void idle();

private:
    struct Call {
        QString program;
        QStringList arguments;
        QString what;        // "schedule a meeting reminder (notification 42)"
        QList<int> success;  // exit codes that count as done
    };
    void enqueue(Call call);
    void startNext();
    void finish(bool ok, const QString& problem);
    void finishAllNow();

    QString m_cli;
    QQueue<Call> m_queue;
    Call m_current;
    QProcess* m_running = nullptr;
    QTimer m_timer;
    int m_timeoutMs = 10000;
    bool m_timedOut = false;
    bool m_reported = false;
};
