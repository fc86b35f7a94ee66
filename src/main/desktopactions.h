#pragma once

#include "instancechannel.h"

#include "platform/freedesktopnotifier.h"

#include <QString>

class Clock;
class HomePage;
class ReminderScheduler;
class MainWindow;
class RecordingController;
class StoreManager;
class TrayModel;

// What the desktop asks of the running app from outside its window: a second
// start's request (the desktop entry's actions, a keyboard shortcut) and a
// reminder's "Open meeting". Each answer is one line for the second start to
// print. A reminder's buttons come here too. While start-up asks about a recording found from the last run, a
// request only brings that question to the front.
class DesktopActions {
public:
    DesktopActions(MainWindow& window, TrayModel& tray, RecordingController& recorder, StoreManager& stores);

    void setHome(HomePage* home) { m_home = home; }
    void setStartupQuestionOpen(bool open) { m_startupQuestionOpen = open; }

    // The window, with a dialog open in it on top.
    void bringToFront();
    // "Recording Research • Writing", "Already recording …", or "Nothing
    // recorded yet" (the window comes forward to choose a task).
    QString startLast();
    // "Stopped Research • Writing after 1:05:09", "Not recording", or why
    // the entry could not be saved (the recording then runs on).
    QString stop();
    // Shows the meetings of the meeting's day; "No such meeting" when it is
    // not stored.
    QString openMeeting(const QString& meetingId);

    // A second start's request: "show", "start-last", "stop" or "meeting".
    QString handle(const InstanceChannel::Request& request);

    // Where a snoozed reminder is shown again (timers of the running app).
    void setSnoozeScheduler(ReminderScheduler* scheduler, const Clock* clock) {
        m_snooze = scheduler;
        m_clock = clock;
    }
    // A reminder's action: "Snooze 5 minutes" shows it again five minutes
    // from now; a click or "Open meeting" shows the meeting's day (or the
    // window, for a notification of no meeting).
    void reminderAction(const QString& action, const FreedesktopNotifier::Shown& notification);

    static inline const QString StartLastCommand = QStringLiteral("start-last");
    static inline const QString StopCommand = QStringLiteral("stop");
    static inline const QString MeetingCommand = QStringLiteral("meeting");

private:
    bool raiseOpenDialog();

    MainWindow& m_window;
    TrayModel& m_tray;
    RecordingController& m_recorder;
    StoreManager& m_stores;
    HomePage* m_home = nullptr;
    bool m_startupQuestionOpen = false;
    ReminderScheduler* m_snooze = nullptr;
    const Clock* m_clock = nullptr;
};
