#pragma once

#include "model/mapfields.h"
#include "store/storekey.h"
#include "store/value.h"

#include <QString>
#include <optional>

// One meeting of "meetingItems" as the program reads it: a string-keyed map
// whose absent keys take their documented defaults.
struct MeetingRecord {
    QString id;              // "id", else the store key's text
    bool hasTextId = false;  // whether "id" is stored as text
    std::optional<QString> title;
    qint64 startMs = 0;
    qint64 endMs = 0;
    QString location;
    QString notes;
    bool remindersEnabled = true;  // unless stored and not true
    int reminderMinutesBefore = mapfields::DefaultReminderMinutes;
    qint64 createdAt = 0;

    // Nothing when the value is not a map. A key holding the wrong kind of
    // value (text in "startMs") fails with an AppError.
    static std::optional<MeetingRecord> read(const StoreKey& key, const Value& value);
};
