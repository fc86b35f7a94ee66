#pragma once

#include "icsreader.h"
#include "store/value.h"

#include <QString>
#include <vector>

class Clock;
class MeetingReminders;
class Store;

// What importing a read iCalendar file changes in "meetingItems", worked out
// before anything is written, and then the writing. An event whose UID (with,
// for an occurrence, its recurrence id) was imported before updates that
// meeting's title, times, location and notes; its id, reminder settings,
// creation time and every other key stay. An event exported from here
// ("<id>@plumwick") updates the meeting it came from. Any other event becomes
// a new meeting made as the meetings screen makes one, with "icalUid" (and
// "icalRecurrenceId" for an occurrence) added after the usual keys.
class IcsImport {
public:
    static const QString UidKey;           // "icalUid"
    static const QString RecurrenceIdKey;  // "icalRecurrenceId"
    static const QString OwnUidSuffix;     // "@plumwick"
    // The title of an event without SUMMARY.
    static const QString UntitledTitle;  // "Meeting"

    struct Item {
        QString id;  // the meeting's, also its store key
        Value record;
        bool isNew = false;
        qint64 startMs = 0;
        qint64 endMs = 0;
        QString title;
        bool remindersEnabled = true;
        int reminderMinutesBefore = 15;
    };

    static IcsImport plan(const IcsReadResult& read, const Store& meetings, const Clock& clock);

    const std::vector<Item>& items() const { return m_items; }
    int newCount() const { return m_new; }
    int updatedCount() const { return m_updated; }
    int unchangedCount() const { return m_unchanged; }
    bool isEmpty() const { return m_items.empty(); }
    // Earliest start and latest end of the meetings to write.
    qint64 spanStartMs() const { return m_spanStart; }
    qint64 spanEndMs() const { return m_spanEnd; }
    const IcsReadResult& readResult() const { return m_read; }

    // What the user is asked to confirm: counts, span, what is left out.
    QString summary() const;
    // Why nothing is written, for a plan without items.
    QString nothingToImportMessage() const;
    // "Calendar imported: 3 new, 2 updated."
    QString doneMessage() const;

    // Writes every item in one store batch: a failure leaves the meetings as
    // they were and propagates. Then each written meeting's reminders are
    // scheduled (an updated one's cancelled first) and the in-app reminders
    // are told.
    void apply(Store& meetings, MeetingReminders& reminders) const;

    // The first reminder of a new meeting: the file's display alarm rounded
    // down to the steps the meetings screen offers (at least 5), else 15.
    static int firstReminderFor(const std::optional<int>& alarmMinutes);

private:
    QStringList leftOutParts() const;

    IcsReadResult m_read;
    std::vector<Item> m_items;
    int m_new = 0;
    int m_updated = 0;
    int m_unchanged = 0;
    qint64 m_spanStart = 0;
    qint64 m_spanEnd = 0;
};
