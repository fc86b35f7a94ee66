#pragma once

#include "notificationfacility.h"

#include <map>
#include <memory>

class Clock;
class QTimer;

// Delivers scheduled notifications from timers inside the process, for
// desktops where no operating-system scheduler is reachable. They fire only
// while the process runs, whether or not its window has the focus.
class InProcessScheduler : public ReminderScheduler {
public:
    InProcessScheduler(NotificationPresenter& presenter, const Clock& clock);
    ~InProcessScheduler() override;

    void schedule(int id, const QString& title, const QString& body, const QDateTime& at,
                  const std::optional<QString>& payload) override;
    void cancel(int id) override;
    bool outlivesProcess() const override { return false; }

    int pendingCount() const { return int(m_pending.size()); }
    // Timers wake at least this often to compare the clock with the due
    // instant, so a changed clock or a suspended machine is caught up.
    void setRecheckIntervalMs(int ms) { m_recheckMs = ms; }

private:
    struct Pending;
    void arm(int id);
    void fire(int id);

    NotificationPresenter& m_presenter;
    const Clock& m_clock;
    int m_recheckMs = 60000;
    std::map<int, std::unique_ptr<Pending>> m_pending;
};
