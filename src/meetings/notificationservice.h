#pragma once

#include "platform/notificationfacility.h"

#include <QList>
#include <QString>
#include <optional>

class Clock;
class QDateTime;

// The one door to the desktop notification facility: initialises it once per
// process, shows reminders at once, schedules and cancels a meeting's
// reminders, and turns meeting ids into stable notification ids.
class NotificationService {
public:
    static NotificationService& instance();
    // The application uses instance(); tests build their own.
    NotificationService() = default;

    // The facility and the clock; the service does nothing with notifications
    // until a facility is attached (start-up attaches the desktop's).
    void attach(NotificationFacility* facility, const Clock* clock);

    // Idempotent; the flag is set only after initialisation succeeded, so a
    // failed init is tried again by the next call.
    void init();
    bool isInitialised() const { return m_initialised; }

    void showNow(int id, const QString& title, const QString& body, const std::optional<QString>& payload);
    // The ids scheduled, in step order; steps whose instant has passed are skipped.
    QList<int> scheduleMeetingReminder(const QString& meetingId, int firstReminderMinutes, const QDateTime& start,
                                       const QString& title);
    // Cancels every id a meeting's reminders may have used; stops at the
    // first failing cancel.
    void cancelMeetingReminder(const QString& meetingId);
    // False when scheduled reminders are delivered only while the app runs.
    bool remindersOutliveApp() const;

    // The minutes before a meeting at which a reminder may be shown, largest first.
    static constexpr int ReminderSteps[] = {60, 30, 15, 10, 5};
    // Of the steps those not larger than first; none below 1.
    static QList<int> cascadeMinutes(int first);
    // 29-bit one-at-a-time hash of the id's UTF-16 code units.
    static int stableIdForMeeting(const QString& meetingId);
    // "Meeting in 15 minutes"
    static QString stepTitle(int minutes);

    // What init passes to the facility. A Windows notification backend needs
    // all three; the values are fixed for every build.
    static NotificationSettings settings();
    static const QString AppName;         // "Plum Wick's Time Management App"
    static const QString AppUserModelId;  // "com.plumwick.timemanagement"
    static const QString AppGuid;

private:
    static int meetingRootId(const QString& meetingId);
    friend class MeetingReminderEngine;
    friend class TestNotificationService;

    NotificationFacility* m_facility = nullptr;
    const Clock* m_clock = nullptr;
    bool m_initialised = false;
};
