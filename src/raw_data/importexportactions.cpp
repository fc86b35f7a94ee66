/*
 * Carries out backup, restore, CSV export and wipe on the user's request and reports the outcome
 * through the message sink. Exports go straight to their services and add a message on success.
 * Restore and wipe must first pass askToReplace() and then run inside replaceData(), which looks
 * after reminders and a running recording. The hooks link this to the dialog, the timer and the
 * notifications.
 */
#include "importexportactions.h"

#include "datareplacement.h"
#include "fileexport.h"
#include "model/messagesink.h"
#include "rawbackupservice.h"
#include "store/storemanager.h"
#include "wipeservice.h"

const ImportExportActions::Question ImportExportActions::ImportQuestion{
    QStringLiteral("Import RAW data"), QStringLiteral("Importing will overwrite your current data. Continue?"),
    QStringLiteral("Import"), false};

const ImportExportActions::Question ImportExportActions::WipeQuestion{
    QStringLiteral("WIPE ALL DATA"),
    QStringLiteral("This will permanently delete all stored data on this device.\n\nContinue?"), QStringLiteral("WIPE"),
    true};

const QString ImportExportActions::BackupExportedMessage = QStringLiteral("Backup exported.");
const QString ImportExportActions::CsvSavedMessage = QStringLiteral("CSV saved.");
const QString ImportExportActions::WipedMessage = QStringLiteral("All data wiped.");

// The stores, clock, dialogs and message sink are held by reference and must outlive this object;
// only the hooks are its own.
ImportExportActions::ImportExportActions(StoreManager& stores, const Clock& clock, FileDialogs& files,
                                         MessageSink& messages, Hooks hooks)
    : m_stores(stores), m_clock(clock), m_files(files), m_messages(messages), m_hooks(std::move(hooks)) {}

ImportExportActions::Question ImportExportActions::recordingQuestion(bool wipe) {
    return {QStringLiteral("Recording in progress"),
            wipe ? QStringLiteral("A recording is running. Wiping all data discards it without saving.")
                 : QStringLiteral("A recording is running. Restoring a backup discards it without saving."),
            QStringLiteral("Discard recording"), true};
}

bool ImportExportActions::exportBackup() {
    if (!RawBackupService::exportBackup(m_stores, m_clock, m_files, m_messages)) return false;
    m_messages.showMessage(BackupExportedMessage);
    return true;
}

bool ImportExportActions::exportCsv(CsvKind kind) {
    if (!CsvExportService::exportCsv(kind, m_stores, m_clock, m_files, m_messages)) return false;
    m_messages.showMessage(CsvSavedMessage);
    return true;
}

bool ImportExportActions::importBackup() {
    if (!askToReplace(ImportQuestion, false)) return false;
    try {
        // The service shows its own messages, success included.
        return replaceData([this] { return RawBackupService::importBackup(m_stores, m_files, m_messages); });
    } catch (const std::exception& e) {
        // An error thrown by the change itself gets here after replaceStoredData() has dealt with
        // the reminders, since a failed restore may already have altered meetings.
        m_messages.showMessage(QStringLiteral("Import failed: ") + failureText(e));
    }
    return false;
}

bool ImportExportActions::wipeAllData() {
    if (!askToReplace(WipeQuestion, true)) return false;
    try {
        // A wipe reports failure only by throwing, so the result is not looked at here. The true
        // returned inside tells replaceData() to discard a running recording.
        replaceData([this] {
            WipeService::wipeAll(m_stores);
            return true;
        });
    } catch (const std::exception& e) {
        m_messages.showMessage(QStringLiteral("Wipe failed: ") + failureText(e));
        return false;
    }
    m_messages.showMessage(WipedMessage);
    return true;
}

bool ImportExportActions::askToReplace(const Question& question, bool wipe) {
    // Without a dialog nobody can agree, so nothing is replaced.
    if (!m_hooks.confirm) return false;
    // While recording, both questions must be accepted, and refusing the first skips the second.
    // The recording is not stopped yet, because the change may still fail or leave the data as it
    // was.
    if (m_hooks.isRecording && m_hooks.isRecording() && !m_hooks.confirm(recordingQuestion(wipe))) return false;
    return m_hooks.confirm(question);
}

// Whether a recording runs is asked again after the change instead of being carried over from
// askToReplace(). If the change throws, the discard is skipped and the recording goes on.
bool ImportExportActions::replaceData(const std::function<bool()>& change) {
    const bool changed =
        replaceStoredData(m_stores, change, ReminderLinks{m_hooks.cancelMeetingReminder, m_hooks.meetingsChanged});
    // The recording's task, sub-task and activity belong to the data just
    // replaced; saving it later would book time against ids that may be gone.
    if (changed && m_hooks.isRecording && m_hooks.isRecording() && m_hooks.discardRecording) m_hooks.discardRecording();
    return changed;
}
