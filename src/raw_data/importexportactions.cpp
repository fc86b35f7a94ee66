#include "importexportactions.h"

#include "fileexport.h"
#include "messagesink.h"
#include "model/storenames.h"
#include "rawbackupservice.h"
#include "store/bytebuffer.h"
#include "store/storemanager.h"
#include "store/valuecodec.h"
#include "wipeservice.h"

#include <map>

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

// A stored meeting as far as its reminders go: the id they were scheduled
// under and the record's encoded bytes, to tell an unchanged record apart.
struct ImportExportActions::MeetingState {
    StoreKey key;
    QString id;
    QByteArray bytes;
};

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
        m_messages.showMessage(QStringLiteral("Import failed: ") + failureText(e));
    }
    return false;
}

bool ImportExportActions::wipeAllData() {
    if (!askToReplace(WipeQuestion, true)) return false;
    try {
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
    if (!m_hooks.confirm) return false;
    if (m_hooks.isRecording && m_hooks.isRecording() && !m_hooks.confirm(recordingQuestion(wipe))) return false;
    return m_hooks.confirm(question);
}

bool ImportExportActions::replaceData(const std::function<bool()>& change) {
    const std::vector<MeetingState> before = meetingStates();
    bool changed = false;
    try {
        changed = change();
    } catch (...) {
        cancelRemovedReminders(before);
        meetingsChanged();
        throw;
    }
    cancelRemovedReminders(before);
    meetingsChanged();
    // The recording's task, sub-task and activity belong to the data just
    // replaced; saving it later would book time against ids that may be gone.
    if (changed && m_hooks.isRecording && m_hooks.isRecording() && m_hooks.discardRecording) m_hooks.discardRecording();
    return changed;
}

std::vector<ImportExportActions::MeetingState> ImportExportActions::meetingStates() const {
    std::vector<MeetingState> out;
    for (const auto& [key, value] : m_stores.open(storenames::MeetingItems).entries()) {
        // The meetings screen schedules under the record's "id" member.
        const Value id = value.mapValue(QStringLiteral("id"));
        if (!id.isText() || id.toText().isEmpty()) continue;
        ByteBuffer buffer;
        ValueWriter(buffer, m_stores.registry()).writeValue(value);
        out.push_back({key, id.toText(), QByteArray(buffer.data(), qsizetype(buffer.size()))});
    }
    return out;
}

void ImportExportActions::meetingsChanged() {
    // A restored meeting ahead must start the in-app reminders; a wiped one
    // must not keep their timer running.
    if (m_hooks.meetingsChanged) m_hooks.meetingsChanged();
}

void ImportExportActions::cancelRemovedReminders(const std::vector<MeetingState>& before) {
    if (!m_hooks.cancelMeetingReminder || before.empty()) return;
    std::map<StoreKey, QByteArray> after;
    try {
        for (MeetingState& s : meetingStates()) after.emplace(s.key, std::move(s.bytes));
    } catch (const std::exception&) {
        // Unreadable now: treat every meeting as gone rather than leave
        // reminders of meetings that may no longer exist.
        after.clear();
    }
    for (const MeetingState& s : before) {
        const auto it = after.find(s.key);
        if (it != after.end() && it->second == s.bytes) continue;  // still there, unchanged
        m_hooks.cancelMeetingReminder(s.id);
    }
}
