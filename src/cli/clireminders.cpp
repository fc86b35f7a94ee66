/*
 * Cancels meeting reminders through a notification service that is built when the first cancel
 * arrives. The function handed out by links() reaches it through this object, so the object must
 * outlive the links.
 */
#include "clireminders.h"

#include "cliargs.h"

#include "meetings/notificationservice.h"
#include "platform/clock.h"
#include "platform/desktopnotificationfacility.h"
#include "platform/freedesktopnotifier.h"
#include "platform/inprocessscheduler.h"
#include "platform/systemdtimerscheduler.h"

#include <cstdio>

// Members are built in the order declared and destroyed in reverse: notifier and clock must stand
// before inProcessTimers and facility, which are given them.
struct CliReminders::Desktop {
    Desktop()
        : osTimers(cli::cliProgram()),
          inProcessTimers(notifier, clock),
          facility(
              notifier, osTimers, [this] { return osTimers.isAvailable(); }, inProcessTimers, clock) {
        service.attach(&facility, &clock);
    }
    SystemClock clock;
    FreedesktopNotifier notifier;
    SystemdTimerScheduler osTimers;
    InProcessScheduler inProcessTimers;
    DesktopNotificationFacility facility;
    NotificationService service;
};

CliReminders::CliReminders() = default;
CliReminders::~CliReminders() = default;

ReminderLinks CliReminders::links() {
    ReminderLinks links;
    links.cancelMeetingReminder = [this](const QString& meetingId) {
        try {
            // Set up inside the try, so a failed setup is reported too and the next cancel tries
            // again.
            if (!m_desktop) m_desktop = std::make_unique<Desktop>();
            m_desktop->service.cancelMeetingReminder(meetingId);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "plumwick-cli: the reminders of meeting %s could not be cancelled: %s\n",
                         qPrintable(meetingId), e.what());
        }
    };
    return links;
}
