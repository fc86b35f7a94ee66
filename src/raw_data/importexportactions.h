#pragma once

#include "csvexportservice.h"

#include <QString>
#include <functional>

class Clock;
class FileDialogs;
class MessageSink;
class StoreManager;

// What the Import/Export screen does when its buttons are pressed, without
// any widget: the backup and its restore, the five CSV exports and the wipe,
// with their questions and messages. The screen supplies the questions'
// dialog and the links to the live timer and to the desktop notifications.
//
// Restore and wipe replace the data a running recording and the meetings'
// scheduled reminders belong to. A running recording is discarded (after the
// user agreed) once the data changed; it keeps running when nothing changed.
// Reminders are cancelled for every meeting that the change removed or
// altered (replaceStoredData, which plumwick-cli uses too).
class ImportExportActions {
public:
    struct Question {
        QString title;
        QString message;
        QString confirmLabel;
        bool destructive = false;
    };

    struct Hooks {
        // Asks the user; true when the confirm button was chosen.
        std::function<bool(const Question&)> confirm;
        // Cancels the desktop notifications scheduled for a meeting.
        std::function<void(const QString& meetingId)> cancelMeetingReminder;
        // Tells the in-app reminders that the stored meetings may have changed.
        std::function<void()> meetingsChanged;
        std::function<bool()> isRecording;
        // Ends the running recording without saving an entry.
        std::function<void()> discardRecording;
    };

    ImportExportActions(StoreManager& stores, const Clock& clock, FileDialogs& files, MessageSink& messages,
                        Hooks hooks);

    // Each returns true when it saved, restored or wiped.
    bool exportBackup();
    bool importBackup();
    bool exportCsv(CsvKind kind);
    bool wipeAllData();

    static const Question ImportQuestion;
    static const Question WipeQuestion;
    // Asked before the restore's or the wipe's own question while a recording runs.
    static Question recordingQuestion(bool wipe);

    static const QString BackupExportedMessage;  // "Backup exported."
    static const QString CsvSavedMessage;        // "CSV saved."
    static const QString WipedMessage;           // "All data wiped."

private:
    bool askToReplace(const Question& question, bool wipe);
    // Runs a change of all stores through replaceStoredData (the reminders of
    // the meetings it removed or altered are cancelled, the in-app reminders
    // told) and discards a running recording when the change reports success.
    // Failures of the change propagate.
    bool replaceData(const std::function<bool()>& change);

    StoreManager& m_stores;
    const Clock& m_clock;
    FileDialogs& m_files;
    MessageSink& m_messages;
    Hooks m_hooks;
};
