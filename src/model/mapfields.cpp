/*
 * Describes to-do and meeting records as tables of members with their defaults, and updates such
 * records without disturbing members it was not given.
 */
#include "mapfields.h"

namespace mapfields {

Value Field::defaultValue() const {
    switch (kind) {
    case Kind::Text: return Value(QString::fromUtf8(text));
    case Kind::Boolean: return Value(boolean);
    case Kind::Integer: return Value(integer);
    }
    // Reached only if kind holds none of the listed values.
    return Value();
}

std::span<const Field> todoFields() {
    // Static, because the returned span only points at the array.
    static const Field fields[] = {{"title", Kind::Text},
                                   {"dateKey", Kind::Text},
                                   {"priority", Kind::Text, DefaultPriority},
                                   {"completed", Kind::Boolean},
                                   {"createdAt", Kind::Integer}};
    return fields;
}

std::span<const Field> meetingFields() {
    // The initialisers go by position: remindersEnabled passes "" and 0 only to reach its boolean
    // default.
    static const Field fields[] = {{"title", Kind::Text},
                                   {"startMs", Kind::Integer},
                                   {"endMs", Kind::Integer},
                                   {"location", Kind::Text},
                                   {"notes", Kind::Text},
                                   {"remindersEnabled", Kind::Boolean, "", 0, true},
                                   {"reminderMinutesBefore", Kind::Integer, "", DefaultReminderMinutes},
                                   {"createdAt", Kind::Integer}};
    return fields;
}

Value withMembers(const Value& stored, const ValueMap& members) {
    ValueMap out = stored.isMap() ? stored.toMap() : ValueMap();
    for (const auto& [k, v] : members) {
        bool replaced = false;
        // Members added earlier in this call are searched too, so a text key given twice ends up
        // once, with the last value. Updating {a: 1, b: 2} with {b: 5, c: 3} gives {a: 1, b: 5, c:
        // 3}. A key that is not text never matches and is appended.
        for (auto& [ok, ov] : out) {
            if (ok.isText() && k.isText() && ok.toText() == k.toText()) {
                ov = v;
                replaced = true;
                break;
            }
        }
        if (!replaced) out.emplace_back(k, v);
    }
    return Value(std::move(out));
}

}  // namespace mapfields
