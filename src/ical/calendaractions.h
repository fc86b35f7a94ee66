#pragma once

#include "raw_data/importexportactions.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

class Clock;
class FileDialogs;
class IcsImport;
class MeetingReminders;
class MessageSink;
class StoreManager;
struct IcsSpan;

// What the Import/Export screen's calendar card does, without widgets: import
// meetings from an iCalendar file after the user confirmed what will change,
// and export the meetings or the time entries of a span as iCalendar files.
class CalendarActions {
public:
    using Question = ImportExportActions::Question;

    CalendarActions(StoreManager& stores, const Clock& clock, FileDialogs& files, MessageSink& messages,
                    MeetingReminders& reminders, std::function<bool(const Question&)> confirm);

    // Each returns true when it imported or saved a file.
    bool importCalendar();
    // The import after the open dialog: read, plan, ask, write.
    bool importFile(const QString& path);
    // Every meeting.
    bool exportMeetings();
    // Meetings, or entries, that start on the local days from to to, both included.
    bool exportMeetings(const QDate& from, const QDate& to);
    bool exportEntries(const QDate& from, const QDate& to);

    // The local days from to to, both included, as instants.
    static IcsSpan daysSpan(const QDate& from, const QDate& to);

    // The question shown before an import writes anything.
    static Question importQuestion(const IcsImport& plan);
    // base + "_" + "yyyyMMdd_HHmmss" of now + ".ics"
    static QString suggestedName(const QString& base, const QDateTime& now);

    static const QString FileFilter;          // "iCalendar (*.ics)"
    static const QString ImportFailedPrefix;  // "Calendar import failed: "
    static const QString ExportFailedPrefix;  // "Calendar export failed: "
    static const QString ExportedMessage;     // "Calendar exported."

private:
    bool saveMeetings(const IcsSpan& span);

    StoreManager& m_stores;
    const Clock& m_clock;
    FileDialogs& m_files;
    MessageSink& m_messages;
    MeetingReminders& m_reminders;
    std::function<bool(const Question&)> m_confirm;
};
