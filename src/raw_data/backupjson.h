#pragma once

// Conversions shared by the backup's export and restore halves.

#include "store/value.h"

#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace backupjson {
using Json = nlohmann::ordered_json;

inline std::string utf8(const QString& s) {
    const QByteArray b = s.toUtf8();
    return std::string(b.constData(), size_t(b.size()));
}
inline QString qstr(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// ISO-8601 without zone for local times, with "Z" for UTC ones; milliseconds
// always, microseconds never (date-times carry none).
QString isoDateTime(const QDateTime& t);
QString isoDateTime(Instant t);
// A date, optionally with a time, optionally with "Z" or an offset; no zone
// gives local time, a zone gives the instant held as UTC. Digits beyond the
// millisecond are dropped. Nothing when the text is not such a date-time.
std::optional<QDateTime> parseIsoDateTime(const QString& text);

// Both fail for JSON nested deeper than a store can read back
// (MaxValueDepth, j itself being level 1), without recursing past that.
Value fromJson(const Json& j);
void checkStorableDepth(const Json& j);
// The JSON type of a value for messages ("text", "an integer", ...).
QString typeName(const Json& j);

enum class RecordKind { todo, meeting };
// Gives the known members of a to-do or meeting record their defaults when
// missing or null (a missing one is appended, in the listed order) and fails
// when one holds a value of the wrong type. A to-do's "completedAt" that is
// neither an integer nor absent becomes null.
void applyDefaults(Json& record, RecordKind kind, const QString& id);
}  // namespace backupjson
