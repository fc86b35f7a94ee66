#pragma once

#include "model/recordlists.h"
#include "store/storekey.h"
#include "store/value.h"

#include <QByteArray>
#include <QDateTime>
#include <optional>
#include <utility>
#include <vector>

// A span of instants for an export: starts at or after from and before to;
// an end left open takes everything on that side.
struct IcsSpan {
    std::optional<qint64> fromMs;
    std::optional<qint64> toMs;
    bool contains(qint64 ms) const { return (!fromMs || ms >= *fromMs) && (!toMs || ms < *toMs); }
};

// Writes meetings and time entries as iCalendar (RFC 5545) text with libical:
// one VEVENT each, times in UTC, stamped with now.
class IcsWriter {
public:
    using Keyed = std::vector<std::pair<StoreKey, Value>>;
    static const QString ProductId;  // "-//Plum Wick//<title> <version>//EN"

    // The "meetingItems" values (maps; others are passed over) whose start lies
    // in the span, by start, with the UID "<id>@plumwick". Reminders that are on add
    // a display alarm at the first reminder step. Fails with an AppError for
    // a record whose keys hold the wrong kind of value.
    static QByteArray meetings(const Keyed& meetings, const QDateTime& now, const IcsSpan& span);

    // The "appointmentsBox" entries whose start lies in the span, by start:
    // SUMMARY the label the day calendar shows, CATEGORIES the task's name,
    // DESCRIPTION the note, UID "entry-<key>@plumwick".
    static QByteArray entries(const TaskList& tasks, const Keyed& entries, const QDateTime& now, const IcsSpan& span);
};
