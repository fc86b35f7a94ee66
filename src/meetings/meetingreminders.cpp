/*
 * Passes changes to stored meetings on to the notification service and, where there is one, to the
 * in-app engine. Each call catches and logs std::exception on its own, so a failed cancel does not
 * keep a following schedule from running.
 */
#include "meetingreminders.h"

#include "meetingreminderengine.h"
#include "notificationservice.h"

#include <exception>

MeetingReminders::MeetingReminders(NotificationService& notifications, MeetingReminderEngine* engine)
    : m_notifications(notifications), m_engine(engine) {}

void MeetingReminders::schedule(const QString& meetingId, bool remindersEnabled, int firstReminderMinutes,
                                const QDateTime& start, const QString& title) {
    // Returns without touching what was scheduled earlier under this id; removing that takes a
    // call to cancel.
    if (!remindersEnabled) return;
    try {
        m_notifications.scheduleMeetingReminder(meetingId, firstReminderMinutes, start, title);
    } catch (const std::exception& e) {
        qWarning("Meeting reminders could not be scheduled: %s", e.what());
    }
}

void MeetingReminders::cancel(const QString& meetingId) {
    try {
        m_notifications.cancelMeetingReminder(meetingId);
    } catch (const std::exception& e) {
        qWarning("Meeting reminders could not be cancelled: %s", e.what());
    }
}

void MeetingReminders::meetingsChanged() {
    // A reminder that cannot be shown must not make it look as if the
    // meetings had not been saved.
    if (!m_engine) return;
    try {
        m_engine->notifyMeetingsChanged();
    } catch (const std::exception& e) {
        qWarning("Meeting reminders could not be updated: %s", e.what());
    }
}
