#pragma once

#include "time/recordingtypes.h"

#include <QList>
#include <QString>
#include <optional>

class Clock;
class RecordingController;
class StoreManager;

// What the tray icon shows and what its menu does, apart from the tray
// itself so that tests drive it without a desktop. Reads the catalogue and the
// time entries from the open stores each time it is asked.
class TrayModel {
public:
    // A task, sub-task and activity to record, as they stand in the catalogue.
    struct Selection {
        QString taskId;
        std::optional<QString> subTaskId;
        std::optional<QString> activityId;
        QString label;
        quint32 color = 0;
    };

    // What closing the main window does.
    enum class CloseAction {
        Close,          // nothing is recording
        AskKeepInTray,  // recording, with a tray: ask once
        HideToTray,     // recording, and the user chose to keep it in the tray
        AskLeave,       // recording, no tray: the usual close-while-recording question
    };

    TrayModel(RecordingController& recorder, StoreManager& stores, const Clock& clock);

    CloseAction closeAction(bool trayShown) const;
    // Later closes while recording hide the window without asking.
    void keepRecordingInTray() { m_keepInTray = true; }

    bool isRecording() const;
    QString toolTip() const;
    // How many selections the tray's menu offers: the last used one and the
    // ones used before it.
    static constexpr int RecentCount = 6;

    // The task, sub-task and activity of the latest time entry whose task is
    // still in the catalogue (a sub-task or activity that is gone is left out).
    std::optional<Selection> lastUsed() const;
    // Up to `count` different selections, most recently used first (by their
    // latest entry's end), read as lastUsed() reads one; the first is
    // lastUsed().
    QList<Selection> recentlyUsed(int count = RecentCount) const;

    // Starts recording the last used selection; false when a recording runs
    // or nothing was recorded yet.
    bool startLastUsed();
    // Starts recording a selection; false when a recording runs.
    bool start(const Selection& selection);
    // Stops the recording and saves it as a time entry. When the entry cannot
    // be saved, the recording runs on from its start and the AppError is
    // rethrown. Does nothing and returns nothing when idle.
    std::optional<StoppedRecording> stop();

private:
    RecordingController& m_recorder;
    StoreManager& m_stores;
    const Clock& m_clock;
    bool m_keepInTray = false;
};
