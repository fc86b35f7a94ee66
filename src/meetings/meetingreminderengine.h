#pragma once

#include <QString>

class Clock;
class Store;
class StoreManager;

// Raises meeting reminders while the application runs in the foreground. One
// instance per process; start-up starts it with the stores and the clock.
//
// For now it does what start-up needs: it initialises the notification
// service, opens "meetingItems" and works out whether any reminder-enabled
// meeting lies ahead. The periodic tick is not run yet.
class MeetingReminderEngine {
public:
    static MeetingReminderEngine& instance();

    void start(StoreManager& stores, const Clock& clock);
    // Called by the meetings screen after each change.
    void notifyMeetingsChanged();
    // Application lifecycle: resumed is the foreground state.
    void setForeground(bool resumed);

    bool hasUpcoming() const { return m_hasUpcoming; }
    bool isForeground() const { return m_foreground; }
    // Forgets the stores and the clock (their owner is going away).
    void detach();

    // "2026-03-07": the local date of the instant.
    static QString dayKey(const class QDateTime& t);

private:
    MeetingReminderEngine() = default;
    void openStore();
    void recomputeActiveReminders();

    StoreManager* m_stores = nullptr;
    const Clock* m_clock = nullptr;
    Store* m_store = nullptr;
    bool m_foreground = true;
    bool m_hasUpcoming = false;
};
