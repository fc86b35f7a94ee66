#pragma once

#include <QList>
#include <QString>
#include <optional>

class QDateTime;

// The one door to the desktop notification facility: initialises it once per
// process, shows reminders at once, schedules and cancels a meeting's
// reminders, and turns meeting ids into stable notification ids.
//
// No platform facility is attached yet: init only marks the service ready,
// showNow shows nothing, and scheduling schedules nothing.
class NotificationService {
public:
    static NotificationService& instance();

    // Idempotent; the flag is set only after initialisation succeeded.
    void init();
    bool isInitialised() const { return m_initialised; }

    void showNow(int id, const QString& title, const QString& body, const std::optional<QString>& payload);
    // The ids scheduled, in step order.
    QList<int> scheduleMeetingReminder(const QString& meetingId, int firstReminderMinutes, const QDateTime& start,
                                       const QString& title);
    void cancelMeetingReminder(const QString& meetingId);

    // Of 60, 30, 15, 10, 5 those not larger than first; none below 1.
    static QList<int> cascadeMinutes(int first);
    // 29-bit one-at-a-time hash of the id's UTF-16 code units.
    static int stableIdForMeeting(const QString& meetingId);

private:
    NotificationService() = default;
    static int meetingRootId(const QString& meetingId);
    friend class MeetingReminderEngine;

    bool m_initialised = false;
};
