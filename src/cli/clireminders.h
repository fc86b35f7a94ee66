#pragma once

#include "raw_data/datareplacement.h"

#include <memory>

// The meetings' desktop reminders as plumwick-cli reaches them: the same
// notification service and facility as the app, whose operating-system
// timers run this program's notify command. A restore or wipe from the
// command line cancels the reminders of the meetings it removes or changes.
class CliReminders {
public:
    CliReminders();
    ~CliReminders();
    CliReminders(const CliReminders&) = delete;
    CliReminders& operator=(const CliReminders&) = delete;

    // Cancels through the service, set up at the first cancel; a failed
    // cancel is reported on standard error and never stops the change.
    ReminderLinks links();

private:
    struct Desktop;
    std::unique_ptr<Desktop> m_desktop;
};
