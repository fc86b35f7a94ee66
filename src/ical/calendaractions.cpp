/*
 * Runs the calendar import and the exports for the user interface, with dialogs, messages and the
 * confirmation passed in from outside. An import goes from the chosen file through parsing and
 * planning to a question, and writes only after a yes. The exports share one pattern: they
 * describe the target, let exportToFile ask for the path and call back for the bytes, and announce
 * success only when it reports a saved file. Day ranges become instants in daysSpan, so every
 * export treats them alike.
 */
#include "calendaractions.h"

#include "icsimport.h"
#include "icsreader.h"
#include "icswriter.h"
#include "model/messagesink.h"
#include "model/storenames.h"
#include "platform/clock.h"
#include "platform/filedialogs.h"
#include "platform/localzone.h"
#include "raw_data/fileexport.h"
#include "raw_data/wholefile.h"
#include "store/storemanager.h"

#include <QDir>
#include <QFileInfo>

const QString CalendarActions::FileFilter = QStringLiteral("iCalendar (*.ics)");
const QString CalendarActions::ImportFailedPrefix = QStringLiteral("Calendar import failed: ");
const QString CalendarActions::ExportFailedPrefix = QStringLiteral("Calendar export failed: ");
const QString CalendarActions::ExportedMessage = QStringLiteral("Calendar exported.");

CalendarActions::CalendarActions(StoreManager& stores, const Clock& clock, FileDialogs& files, MessageSink& messages,
                                 MeetingReminders& reminders, std::function<bool(const Question&)> confirm)
    : m_stores(stores),
      m_clock(clock),
      m_files(files),
      m_messages(messages),
      m_reminders(reminders),
      m_confirm(std::move(confirm)) {}

QString CalendarActions::suggestedName(const QString& base, const QDateTime& now) {
    return timestampedFileName(base, now, QStringLiteral("ics"));
}

// The final false marks the question as not destructive, which the dialog receives along with the
// texts.
CalendarActions::Question CalendarActions::importQuestion(const IcsImport& plan) {
    return {QStringLiteral("Import calendar"), plan.summary() + QStringLiteral("\n\nImport these meetings?"),
            QStringLiteral("Import"), false};
}

// Closing the file dialog without a choice is no error: nothing is shown and the result is false.
bool CalendarActions::importCalendar() {
    const auto path = m_files.openFile(QStringLiteral("Import calendar"), FileFilter);
    if (!path) return false;
    return importFile(*path);
}

// True means the plan was applied. An empty plan, a refusal and an error all return false, but a
// refusal shows no message.
bool CalendarActions::importFile(const QString& path) {
    try {
        // A file too large is refused before it is read.
        if (QFileInfo(path).size() > IcsReader::MaxFileBytes)
            throw IcsError(
                QStringLiteral("The file is larger than %1 MB.").arg(IcsReader::MaxFileBytes / (1024 * 1024)));
        const IcsReadResult read = IcsReader::read(readWholeFile(path), m_clock.now());
        Store& meetings = m_stores.open(storenames::MeetingItems);
        // The plan is made before the question so that its summary can tell the user what will
        // change; the same plan is applied to the same store afterwards.
        const IcsImport plan = IcsImport::plan(read, meetings, m_clock);
        if (plan.isEmpty()) {
            m_messages.showMessage(plan.nothingToImportMessage());
            return false;
        }
        // A missing confirm callback counts as a no, so nothing is written without consent and an
        // empty std::function is never called.
        if (!m_confirm || !m_confirm(importQuestion(plan))) return false;
        plan.apply(meetings, m_reminders);
        m_messages.showMessage(plan.doneMessage());
        return true;
    } catch (const std::exception& e) {
        // Catches everything from reading to applying, so callers see a message and a false
        // result, not an exception.
        m_messages.showMessage(ImportFailedPrefix + failureText(e));
    }
    return false;
}

IcsSpan CalendarActions::daysSpan(const QDate& from, const QDate& to) {
    // The end is the midnight after the last day: 4 to 10 March runs up to 00:00 on the 11th.
    // Going by dates and not by 24-hour steps keeps days right when the clocks change.
    return IcsSpan{localMidnight(from).toMSecsSinceEpoch(), localMidnight(to.addDays(1)).toMSecsSinceEpoch()};
}

// A default span has no limits, so all meetings are written.
bool CalendarActions::exportMeetings() { return saveMeetings(IcsSpan{}); }

bool CalendarActions::exportMeetings(const QDate& from, const QDate& to) { return saveMeetings(daysSpan(from, to)); }

bool CalendarActions::saveMeetings(const IcsSpan& span) {
    const ExportTarget target{QStringLiteral("Save calendar"), suggestedName(QStringLiteral("meetings"), m_clock.now()),
                              FileFilter, ExportFailedPrefix};
    // The store is read inside the callback, when exportToFile asks for the content. The clock is
    // read again there, so the file name and the content can carry different instants.
    if (!exportToFile(target, m_files, m_messages, [&] {
            return IcsWriter::meetings(m_stores.open(storenames::MeetingItems).entries(), m_clock.now(), span);
        }))
        return false;
    m_messages.showMessage(ExportedMessage);
    return true;
}

bool CalendarActions::exportEntries(const QDate& from, const QDate& to) {
    const ExportTarget target{QStringLiteral("Save calendar"),
                              suggestedName(QStringLiteral("time_entries"), m_clock.now()), FileFilter,
                              ExportFailedPrefix};
    const IcsSpan span = daysSpan(from, to);
    // Tasks are fetched along with the entries because the writer needs both; a false result, as
    // after a cancelled dialog, skips the success message.
    if (!exportToFile(target, m_files, m_messages, [&] {
            const TaskList tasks = m_stores.openTyped<TaskCategory>(storenames::TaskCategories).values();
            m_stores.openTyped<AppointmentModel>(storenames::AppointmentsBox);
            return IcsWriter::entries(tasks, m_stores.open(storenames::AppointmentsBox).entries(), m_clock.now(), span);
        }))
        return false;
    m_messages.showMessage(ExportedMessage);
    return true;
}
