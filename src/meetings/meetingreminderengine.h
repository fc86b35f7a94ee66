#pragma once

#include <QSet>
#include <QString>
#include <QTimer>

class Clock;
class QDateTime;
class Store;
class StoreManager;

// Raises meeting reminders while the application runs in the foreground: it
// wakes when the next reminder step of the stored meetings comes due (or a
// meeting ahead starts) and shows each step due then. The timer runs only
// while the app is in the foreground and some reminder-enabled meeting lies
// ahead. One instance per process.
class MeetingReminderEngine {
public:
    static MeetingReminderEngine& instance();
    // The application uses instance(); tests build their own.
    MeetingReminderEngine();
    MeetingReminderEngine(const MeetingReminderEngine&) = delete;
    MeetingReminderEngine& operator=(const MeetingReminderEngine&) = delete;

    // Initialises the notification service, opens "meetingItems" and ticks
    // at once when a meeting lies ahead.
    void start(StoreManager& stores, const Clock& clock);
    // Called by the meetings screen after it opened and after each change.
    void notifyMeetingsChanged();
    // Application lifecycle: resumed is the foreground state.
    void setForeground(bool resumed);

    // The timer's work: shows every step due now, once per step and date.
    void tick();

    bool hasUpcoming() const { return m_hasUpcoming; }
    bool isForeground() const { return m_foreground; }
    bool isTimerRunning() const { return m_timer.isActive(); }
    // Forgets the stores and the clock (their owner is going away).
    void detach();

    // The longest wait between two ticks, so a clock that was set or a
    // machine that slept is noticed within minutes.
    static constexpr int LongestWaitMs = 5 * 60'000;
    // How long the timer waits now; -1 when it is stopped.
    int msToNextTick() const { return m_timer.isActive() ? m_timer.interval() : -1; }

private:
    void openStore();
    void recomputeActiveReminders();
    void scheduleNextTick();
    void stopTimer();

    StoreManager* m_stores = nullptr;
    const Clock* m_clock = nullptr;
    Store* m_store = nullptr;
    bool m_foreground = true;
    bool m_hasUpcoming = false;
    QTimer m_timer;
    QSet<QString> m_fired;
    QString m_currentDayKey;
    qint64 m_nextDueMs = 0;  // the next instant a step comes due or a meeting starts; 0: none
};
