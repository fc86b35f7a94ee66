/*
 * Converts between the backup's JSON and the program's date-times and store values. The date half
 * is a pair: isoDateTime writes the text form, and parseIsoDateTime reads that form and some
 * looser ones. The value half walks a JSON tree recursively and counts levels on the way, either
 * to build a Value or just to prove that one could be built. applyDefaults edits a record while it
 * is still JSON, so it has to run before the record is converted. Failures in the value half are
 * thrown as AppError, while unreadable date text merely gives an empty result.
 */
#include "backupjson.h"

#include "model/mapfields.h"
#include "platform/localtime.h"
#include "platform/localzone.h"
#include "store/apperror.h"
#include "store/valuecodec.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <limits>

namespace backupjson {

QString isoDateTime(const QDateTime& t) { return isoDateTime(Instant(t)); }

QString isoDateTime(Instant t) {
    // The same flag picks the zone here and adds the "Z" below, so the digits and the suffix
    // agree.
    const LocalTime& zone = t.utc ? LocalTime::utc() : LocalTime::system();
    const QDate d = zone.dateOf(t);
    const QTime tm = zone.timeOf(t);
    const bool utc = t.utc;
    QString s = QStringLiteral("%1-%2-%3T%4:%5:%6.%7")
                    .arg(d.year(), 4, 10, QLatin1Char('0'))
                    .arg(d.month(), 2, 10, QLatin1Char('0'))
                    .arg(d.day(), 2, 10, QLatin1Char('0'))
                    .arg(tm.hour(), 2, 10, QLatin1Char('0'))
                    .arg(tm.minute(), 2, 10, QLatin1Char('0'))
                    .arg(tm.second(), 2, 10, QLatin1Char('0'))
                    .arg(tm.msec(), 3, 10, QLatin1Char('0'));
    if (utc) s += QLatin1Char('Z');
    return s;
}

std::optional<QDateTime> parseIsoDateTime(const QString& text) {
    static const QRegularExpression re(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d{1,9}))?)?\s*(Z|z|[+-]\d{2}(?::?\d{2})?)?)?$)"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // The pattern checks only digit counts: "2024-02-30" matches it and is turned away here.
    if (!date.isValid()) return std::nullopt;
    int ms = 0;
    // Padding and cutting give exactly three digits: "5" becomes "500", "12" becomes "1200" and
    // then 120, and "1234567" becomes "12345670" + "0" and then 123. The cut truncates and never
    // rounds up.
    if (m.hasCaptured(7)) ms = (m.captured(7) + QStringLiteral("00")).left(3).toInt();
    const QTime time(m.hasCaptured(4) ? m.captured(4).toInt() : 0, m.hasCaptured(5) ? m.captured(5).toInt() : 0,
                     m.hasCaptured(6) ? m.captured(6).toInt() : 0, ms);
    if (!time.isValid()) return std::nullopt;
    // Must come before the zone is read, since group 8 is empty for a text without one.
    if (!m.hasCaptured(8)) return localDateTime(date, time);
    const QString zone = m.captured(8);
    QDateTime utc(date, time, Qt::UTC);
    if (zone.compare(QLatin1String("Z"), Qt::CaseInsensitive) == 0) return utc;
    const QString digits = zone.mid(1).remove(QLatin1Char(':'));
    const int hours = digits.left(2).toInt();
    // "+05" leaves just two digits, so the minutes are 0; "+05:30" and "+0530" both leave "0530".
    const int minutes = digits.size() > 2 ? digits.mid(2).toInt() : 0;
    if (minutes > 59 || hours * 60 + minutes > 18 * 60) return std::nullopt;  // no zone is further off
    // The offset says how far the written time is ahead of UTC, so it is subtracted: 12:00+05:30
    // gives 19800 seconds and becomes 06:30 UTC, while 12:00-02:00 gives -7200 and becomes 14:00
    // UTC.
    const int offset = (hours * 60 + minutes) * 60 * (zone.startsWith(QLatin1Char('-')) ? -1 : 1);
    return utc.addSecs(-offset);
}

namespace {
void checkDepth(const Json& j, int level) {
    // Tested before descending, so the recursion ends one level past the limit. Scalars count as a
    // level too.
    if (level > MaxValueDepth)
        throw AppError(QStringLiteral("A value is nested more than %1 levels deep.").arg(MaxValueDepth));
    if (j.is_structured())
        for (const Json& e : j) checkDepth(e, level + 1);
}

Value fromJsonAt(const Json& j, int level) {
    if (level > MaxValueDepth)
        throw AppError(QStringLiteral("A value is nested more than %1 levels deep.").arg(MaxValueDepth));
    switch (j.type()) {
    case Json::value_t::null: return Value();
    case Json::value_t::boolean: return Value(j.get<bool>());
    case Json::value_t::number_integer: return Value(j.get<qint64>());
    case Json::value_t::number_unsigned: {
        const auto u = j.get<std::uint64_t>();
        // The parser stores non-negative integers as unsigned, so ordinary numbers come this way
        // and stay integers. From 9223372036854775808 on they no longer fit and become the nearest
        // double, which may lose low digits.
        if (u <= std::uint64_t(std::numeric_limits<qint64>::max())) return Value(qint64(u));
        return Value(double(u));
    }
    case Json::value_t::number_float: return Value(j.get<double>());
    case Json::value_t::string: return Value(qstr(j.get_ref<const std::string&>()));
    case Json::value_t::array: {
        ValueList out;
        out.reserve(j.size());
        for (const Json& e : j) out.push_back(fromJsonAt(e, level + 1));
        return Value(std::move(out));
    }
    case Json::value_t::object: {
        ValueMap out;
        out.reserve(j.size());
        for (auto it = j.begin(); it != j.end(); ++it)
            out.emplace_back(Value(qstr(it.key())), fromJsonAt(it.value(), level + 1));
        return Value(std::move(out));
    }
    // Only binary and discarded JSON values get here, and both become null.
    default: return Value();
    }
}
}  // namespace

Value fromJson(const Json& j) { return fromJsonAt(j, 1); }

void checkStorableDepth(const Json& j) { checkDepth(j, 1); }

QString typeName(const Json& j) {
    switch (j.type()) {
    case Json::value_t::null: return QStringLiteral("null");
    case Json::value_t::boolean: return QStringLiteral("a boolean");
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return QStringLiteral("an integer");
    case Json::value_t::number_float: return QStringLiteral("a number");
    case Json::value_t::string: return QStringLiteral("text");
    case Json::value_t::array: return QStringLiteral("a list");
    case Json::value_t::object: return QStringLiteral("an object");
    default: return QStringLiteral("a value");
    }
}

namespace {
using mapfields::Kind;

bool fits(const Json& j, Kind kind) {
    switch (kind) {
    case Kind::Text: return j.is_string();
    case Kind::Boolean: return j.is_boolean();
    // True for signed and unsigned integers, but not for 3.0, which is a float to the parser.
    case Kind::Integer: return j.is_number_integer();
    }
    return false;
}

const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::Text: return "text";
    case Kind::Boolean: return "true or false";
    case Kind::Integer: return "an integer";
    }
    return "";
}

Json defaultJson(const mapfields::Field& f) {
    switch (f.kind) {
    case Kind::Text: return Json(f.text);
    case Kind::Boolean: return Json(f.boolean);
    case Kind::Integer: return Json(f.integer);
    }
    return Json(nullptr);
}
}  // namespace

// The record must be a JSON object, or get_ref throws. The id serves the error message alone.
void applyDefaults(Json& record, RecordKind kind, const QString& id) {
    const bool isTodo = kind == RecordKind::todo;
    const std::span<const mapfields::Field> fields = isTodo ? mapfields::todoFields() : mapfields::meetingFields();
    // Room for every default at once: growing the member list moves its
    // members by copying them, a long title included.
    record.get_ref<Json::object_t&>().reserve(record.size() + fields.size());
    for (const mapfields::Field& f : fields) {
        auto it = record.find(f.name);
        // A null is overwritten where it stands, so the member keeps its position.
        if (it == record.end() || it->is_null()) {
            record[f.name] = defaultJson(f);
        } else if (!fits(*it, f.kind)) {
            throw AppError(QStringLiteral("The %1 \"%2\" holds %3 as \"%4\", where %5 belongs.")
                               .arg(isTodo ? QStringLiteral("to-do") : QStringLiteral("meeting"), id, typeName(*it),
                                    QLatin1String(f.name), QLatin1String(kindName(f.kind))));
        }
    }
    if (isTodo) {
        auto it = record.find("completedAt");
        // Unlike the fields above, a wrong type here is dropped without failing: text or 3.5
        // becomes null.
        if (it != record.end() && !it->is_null() && !it->is_number_integer()) *it = nullptr;
    }
}

}  // namespace backupjson
