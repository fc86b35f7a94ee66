#pragma once

#include "notificationfacility.h"

#include <functional>

class Clock;

// The facility of a Linux desktop: a presenter shows notifications, and a
// scheduler chosen at initialisation delivers the later ones: the operating
// system's when it is reachable, else the fallback that works while the
// process runs.
class DesktopNotificationFacility : public NotificationFacility {
public:
    // osAvailable tells at initialisation whether the OS scheduler can be used.
    DesktopNotificationFacility(NotificationPresenter& presenter, ReminderScheduler& osScheduler,
                                std::function<bool()> osAvailable, ReminderScheduler& fallback, const Clock& clock);

    void initialise(const NotificationSettings& settings) override;
    void show(int id, const QString& title, const QString& body, const std::optional<QString>& payload) override;
    void schedule(int id, const QString& title, const QString& body, const QDateTime& at,
                  const std::optional<QString>& payload) override;
    void cancel(int id) override;
    bool schedulesOutliveProcess() const override;

private:
    ReminderScheduler& scheduler() const;

    NotificationPresenter& m_presenter;
    ReminderScheduler& m_os;
    std::function<bool()> m_osAvailable;
    ReminderScheduler& m_fallback;
    const Clock& m_clock;
    ReminderScheduler* m_scheduler = nullptr;
};
