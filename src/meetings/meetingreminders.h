#pragma once

#include <QDateTime>
#include <QString>

class MeetingReminderEngine;
class NotificationService;

// The reminder side of a change to stored meetings, the same for the meetings
// screen and for an import: desktop notifications are scheduled and cancelled
// through the notification service, and the in-app reminders are told. The
// change is stored by the time these run, so their failures are logged and
// swallowed and never undo or stop it.
class MeetingReminders {
public:
    // Without an engine (the command line) only desktop notifications change.
    MeetingReminders(NotificationService& notifications, MeetingReminderEngine* engine);

    // Does nothing when reminders are off.
    void schedule(const QString& meetingId, bool remindersEnabled, int firstReminderMinutes, const QDateTime& start,
                  const QString& title);
    void cancel(const QString& meetingId);
    // After every add, edit, delete or import.
    void meetingsChanged();

private:
    NotificationService& m_notifications;
    MeetingReminderEngine* m_engine;
};
