#pragma once

#include "store/value.h"

#include <span>

// The members of the records stored as string-keyed maps ("todoItems" and
// "meetingItems"): each member's name, the kind of value it holds and the
// value an absent one reads as. The screens read their records with these
// defaults and the backup writes and checks its records from these tables.
namespace mapfields {

enum class Kind { Text, Boolean, Integer };

struct Field {
    const char* name;
    Kind kind;
    const char* text = "";  // the default of a Text member
    qint64 integer = 0;     // of an Integer member
    bool boolean = false;   // of a Boolean member

    Value defaultValue() const;
};

// A to-do's priority when none is stored, and the one a new to-do starts with.
inline constexpr char DefaultPriority[] = "moderate";
// A meeting's first reminder when none is stored.
inline constexpr int DefaultReminderMinutes = 15;

// title, dateKey, priority, completed, createdAt ("completedAt" is optional).
std::span<const Field> todoFields();
// title, startMs, endMs, location, notes, remindersEnabled,
// reminderMinutesBefore, createdAt.
std::span<const Field> meetingFields();

// The stored map with the given members replaced where they stand (or added
// at the end, in the order given) and every other member kept in its place.
// A value that is not a map counts as an empty one.
Value withMembers(const Value& stored, const ValueMap& members);

}  // namespace mapfields
