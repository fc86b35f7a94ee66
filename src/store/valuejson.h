#pragma once

#include "storekey.h"
#include "value.h"

#include <QString>
#include <nlohmann/json.hpp>

// Stored values as JSON, for the backup and for reading a store file.
namespace valuejson {
using Json = nlohmann::ordered_json;

// strict: only what JSON carries as itself (null, finite numbers, booleans,
// text, lists, maps with text keys); anything else fails with an AppError
// that names where the value sits.
// lenient: every value gets a form, so a whole store can be shown: a number
// JSON cannot hold becomes null, bytes a list of numbers, a map with other
// keys a list of [key, value] pairs, a reference list {"store", "keys"}, a
// date-time {"dateTime", "ms"}, a big integer {"bigInt"}, a record read raw
// {"type", "fields"} and any other record null.
enum class Mode { strict, lenient };

Json toJson(const Value& v, Mode mode, const QString& where = QString());
// An integer key as a number, a text key as a string.
Json keyToJson(const StoreKey& key);
}  // namespace valuejson
