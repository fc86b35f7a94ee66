#pragma once

#include "store/apperror.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

// A file that cannot be imported at all; nothing of it is used.
class IcsError : public AppError {
public:
    using AppError::AppError;
};

// One timed event of an iCalendar file as a meeting would hold it: a single
// event, or one occurrence of a recurring one.
struct IcsEvent {
    QString uid;
    // Empty for a single event; for an occurrence, its original start in UTC
    // ("20270301T100000Z"), which stays the same when the occurrence is moved.
    QString recurrenceId;
    qint64 startMs = 0;
    qint64 endMs = 0;
    QString title;
    QString location;
    QString notes;
    // Minutes before the start of the event's first display alarm, if any.
    std::optional<int> alarmMinutes;
};

// An event of the file that was left out, and why.
struct IcsRefusal {
    QString event;  // its summary, else its UID
    QString reason;
};

struct IcsReadResult {
    std::vector<IcsEvent> events;  // in file order, occurrences by start
    QList<IcsRefusal> refused;
    int allDaySkipped = 0;
    int cancelledSkipped = 0;
    // Recurring events none of whose occurrences start in the window.
    int seriesOutsideWindow = 0;
};

// Reads iCalendar (RFC 5545) text with libical: each VEVENT becomes events
// with instants. Times with a TZID take their zone from the file's VTIMEZONE,
// else from the system's zone database when the TZID names an IANA zone, else
// the event is refused; times without zone are local. All-day and cancelled
// events are skipped. Recurring events (RRULE, RDATE, EXDATE, and
// RECURRENCE-ID overrides) are expanded to the occurrences that start within
// RecurrenceWindowDays from now.
//
// Hostile input is refused before libical sees it: files over MaxFileBytes,
// components nested deeper than MaxNesting, more than MaxEvents events or
// MaxComponents components, more than MaxResults events in total.
class IcsReader {
public:
    static constexpr qint64 MaxFileBytes = 20LL * 1024 * 1024;
    static constexpr int MaxNesting = 8;
    static constexpr int MaxComponents = 50000;
    static constexpr int MaxEvents = 5000;
    static constexpr int MaxResults = 5000;
    // Per recurring event, within the window.
    static constexpr int MaxOccurrences = 1000;
    static constexpr int RecurrenceWindowDays = 90;

    // Fails with IcsError when the bytes are not iCalendar or break a limit.
    static IcsReadResult read(const QByteArray& bytes, const QDateTime& now);

    // "20270301T100000Z"
    static QString utcStamp(qint64 ms);
};
