#pragma once

#include "meetingform.h"
#include "meetingrecord.h"
#include "meetingreminders.h"
#include "model/daypager.h"

#include <QDate>
#include <QList>
#include <QString>

class Clock;
class MeetingReminderEngine;
class NotificationService;
class Store;
class StoreManager;

enum class MeetingsViewMode { Day, Upcoming };

// The state and actions of the meetings screen without its widgets: the
// selected day and view, the two lists, and adding, editing and deleting
// meetings with their reminders. Store failures are raised as AppError for
// the screen to show; reminder failures never stop a change.
class MeetingDiary {
public:
    MeetingDiary(StoreManager& stores, const Clock& clock, NotificationService& notifications,
                 MeetingReminderEngine& engine);

    // Opens "meetingItems" and the reminder services; a failure becomes the
    // error text ("Failed to load meetings: ...").
    void init();
    bool isLoading() const { return m_loading; }
    const QString& errorText() const { return m_error; }
    bool hasStore() const { return m_store != nullptr; }
    Store* store() const { return m_store; }

    const DayPager& pager() const { return m_pager; }
    QDate selectedDay() const { return m_pager.date(); }
    MeetingsViewMode viewMode() const { return m_viewMode; }
    void setViewMode(MeetingsViewMode mode) { m_viewMode = mode; }
    int upcomingSpanDays() const { return m_spanDays; }
    void setUpcomingSpanDays(int days) { m_spanDays = days; }

    void goPrevDay();
    void goNextDay();
    void pickDate(const QDate& date);
    void goToTodayAndDayView();

    QList<MeetingRecord> meetingsForSelectedDay() const;
    QList<MeetingRecord> upcomingMeetings() const;
    bool isPast(const MeetingRecord& m) const;
    QString emptyDayText() const;
    QString emptyUpcomingText() const;

    // Today at the current time rounded down to 5 minutes; another date at 09:00.
    QDateTime defaultStart(const QDate& date) const;

    // Each returns the snack bar text of its success.
    QString addMeeting(const MeetingForm& form);
    // Nothing happens (an empty text) for a record without a text id.
    QString editMeeting(const MeetingRecord& meeting, const MeetingForm& form);
    QString deleteMeeting(const MeetingRecord& meeting);
    // Puts a meeting back as it was under its key (none: removes it), with
    // its reminders cancelled and scheduled again to match: undo and redo.
    void restoreMeeting(const StoreKey& key, const std::optional<Value>& record);

    static QString fmtTime(const QDateTime& t);
    static QString fmtDateTimeShort(const QDateTime& t);
    static QString badgeText(const MeetingRecord& m);
    // "Budget  (09:00–10:00)"
    static QString titleLine(const MeetingRecord& m);

    static const QList<int> UpcomingSpans;   // 7, 14, 30, 60, 90
    static const QList<int> Durations;       // 15 … 120
    static const QList<int> FirstReminders;  // 5, 10, 15, 30, 60
    static QString firstReminderLabel(int minutes);
    static const QDate FirstPickableDate;  // 1 Jan 2020
    static const QDate LastPickableDate;   // 1 Jan 2100

private:
    QList<MeetingRecord> collect(qint64 fromMs, qint64 toMs, bool toInclusive) const;
    void scheduleIfNeeded(const QString& id, const MeetingForm& form, const QDateTime& start);
    void cancelScheduled(const QString& id);
    void tellEngine();

    StoreManager& m_stores;
    const Clock& m_clock;
    NotificationService& m_notifications;
    MeetingReminderEngine& m_engine;
    MeetingReminders m_reminders;
    Store* m_store = nullptr;
    DayPager m_pager;
    bool m_loading = true;
    QString m_error;
    MeetingsViewMode m_viewMode = MeetingsViewMode::Day;
    int m_spanDays = 14;
};
