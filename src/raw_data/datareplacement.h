#pragma once

#include <QString>
#include <functional>

class StoreManager;

// What a change that replaces the stored meetings (a restore, a wipe) owes
// their desktop reminders. The Import/Export screen and plumwick-cli both go
// through replaceStoredData, so a reminder of a meeting that is gone or
// changed never fires, whichever of them made the change.
struct ReminderLinks {
    // Cancels the desktop notifications scheduled for a meeting.
    std::function<void(const QString& meetingId)> cancelMeetingReminder;
    // Tells the in-app reminders that the stored meetings may have changed.
    std::function<void()> meetingsChanged;
};

// Runs change (which replaces what the stores hold) and then, also when it
// fails, cancels the reminders of every meeting that it removed or altered
// and tells the in-app reminders. A meeting is found by the "id" its
// reminders were scheduled under; one whose stored record is unchanged keeps
// its reminders. Returns what change returned; its failure propagates.
bool replaceStoredData(StoreManager& stores, const std::function<bool()>& change, const ReminderLinks& links);
