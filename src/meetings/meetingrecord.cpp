/*
 * Turns a loosely typed store value into a MeetingRecord, field by field. read settles the id
 * first, because the helpers put it into the error they throw. They give nothing for a null field,
 * so the default is chosen at the call. A wrong kind met by a helper throws and abandons the whole
 * record.
 */
#include "meetingrecord.h"

#include "model/mapfields.h"
#include "store/apperror.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
AppError wrongKind(const QString& id, const char* key, const Value& v) {
    return AppError(QStringLiteral("Meeting \"%1\" has %2 in \"%3\".").arg(id, v.kindName(), QLatin1String(key)));
}

std::optional<qint64> integer(const QString& id, const Value& map, const char* key) {
    const Value v = map.mapValue(QLatin1String(key));
    if (v.isNull()) return std::nullopt;
    if (v.isInt()) return v.toInt();
    // A backup written by other tools may carry whole numbers as reals.
    if (v.isReal() && std::isfinite(v.toReal())) return qint64(std::floor(v.toReal()));
    throw wrongKind(id, key, v);
}

std::optional<QString> text(const QString& id, const Value& map, const char* key) {
    const Value v = map.mapValue(QLatin1String(key));
    if (v.isNull()) return std::nullopt;
    if (v.isText()) return v.toText();
    throw wrongKind(id, key, v);
}
}  // namespace

std::optional<MeetingRecord> MeetingRecord::read(const StoreKey& key, const Value& value) {
    if (!value.isMap()) return std::nullopt;
    MeetingRecord m;
    const Value id = value.mapValue(QStringLiteral("id"));
    m.hasTextId = id.isText();
    m.id = m.hasTextId ? id.toText() : key.toString();
    m.title = text(m.id, value, "title");
    m.startMs = integer(m.id, value, "startMs").value_or(0);
    m.endMs = integer(m.id, value, "endMs").value_or(0);
    m.location = text(m.id, value, "location").value_or(QString());
    m.notes = text(m.id, value, "notes").value_or(QString());
    const Value enabled = value.mapValue(QStringLiteral("remindersEnabled"));
    // Unlike the fields read through the helpers, a wrong kind does not throw here: null counts as
    // on, the text "true" as off.
    m.remindersEnabled = enabled.isNull() || (enabled.isBool() && enabled.toBool());
    // Clamped in 64 bits before the cast, so 3000000000 becomes INT_MAX instead of wrapping.
    m.reminderMinutesBefore = int(std::clamp<qint64>(
        integer(m.id, value, "reminderMinutesBefore").value_or(mapfields::DefaultReminderMinutes), INT_MIN, INT_MAX));
    m.createdAt = integer(m.id, value, "createdAt").value_or(0);
    return m;
}
