/*
 * Turns stored values into JSON by walking them recursively. toJson() builds a short-lived
 * Converter from the mode and the place name, and convert() picks a form by the value's kind,
 * calling itself again for list elements, map entries and raw record fields. Kinds that only the
 * lenient mode can show leave the switch in strict mode and end in one shared AppError. Store keys
 * take their own path through keyToJson(), which reference lists use as well.
 */
#include "valuejson.h"

#include "apperror.h"
#include "typeregistry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace valuejson {
namespace {
// The size is passed along so that text holding a NUL character is not cut short there.
std::string utf8(const QString& s) {
    const QByteArray b = s.toUtf8();
    return std::string(b.constData(), size_t(b.size()));
}

Json dateTimeJson(const StoreDateTime& dt) {
    const QDateTime t = dt.value.toDateTime();
    // An invalid date-time keeps both members, as nulls, so the object has the same shape either
    // way.
    if (!t.isValid()) return Json{{"dateTime", nullptr}, {"ms", nullptr}};
    QString iso = t.date().toString(Qt::ISODate) + QLatin1Char('T') + t.time().toString(QStringLiteral("HH:mm:ss.zzz"));
    if (t.timeSpec() == Qt::UTC) {
        iso += QLatin1Char('Z');
    } else {
        // The offset is in seconds. Its sign is taken off before dividing and written separately:
        // -12600 gives 210 minutes, which becomes "-03:30".
        const int offset = t.offsetFromUtc();
        const int minutes = std::abs(offset) / 60;
        iso += (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) + QStringLiteral("%1:%2")
                                                                        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                                                                        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    }
    return Json{{"dateTime", utf8(iso)}, {"ms", t.toMSecsSinceEpoch()}};
}

class Converter {
public:
    Converter(Mode mode, const QString& where) : m_mode(mode), m_where(where) {}

    Json convert(const Value& v) const {
        using K = Value::Kind;
        switch (v.kind()) {
        case K::Null: return nullptr;
        case K::Int: return v.toInt();
        case K::Real: return real(v.toReal());
        case K::Bool: return v.toBool();
        case K::Text: return utf8(v.toText());
        case K::IntList: return list(v.toIntList(), [](qint64 i) { return Json(i); });
        case K::RealList: return list(v.toRealList(), [this](double d) { return real(d); });
        case K::BoolList: return list(v.toBoolList(), [](bool b) { return Json(b); });
        case K::TextList: return list(v.toTextList(), [](const QString& s) { return Json(utf8(s)); });
        case K::List: return list(v.toList(), [this](const Value& e) { return convert(e); });
        case K::Map: return map(v.toMap());
        case K::Bytes:
            // Leaving the switch leads to the throw below it; the strict checks of the later kinds
            // work the same way.
            if (m_mode == Mode::strict) break;
            // Going through quint8 keeps bytes from 0x80 up positive where char is signed: 0xFF
            // becomes 255, not -1.
            return list(v.toBytes(), [](char c) { return Json(int(quint8(c))); });
        case K::RefList: {
            if (m_mode == Mode::strict) break;
            Json keys = list(v.toRefList().keys, keyToJson);
            return Json{{"store", utf8(v.toRefList().store)}, {"keys", keys}};
        }
        case K::DateTime:
            if (m_mode == Mode::strict) break;
            return dateTimeJson(v.toStoreDateTime());
        case K::BigInt:
            if (m_mode == Mode::strict) break;
            return Json{{"bigInt", utf8(v.bigIntDigits())}};
        case K::Record:
            if (m_mode == Mode::strict) break;
            return record(v);
        }
        // Nested values report the same m_where, so the message names the place of the whole
        // value, not of the element that failed.
        throw AppError(QStringLiteral("%1 holds a %2, which JSON cannot carry.").arg(m_where, v.kindName()));
    }

private:
    template <class List, class F>
    static Json list(const List& items, F&& f) {
        // Starting from an explicit array makes an empty list [] and not null.
        Json a = Json::array();
        for (const auto& item : items) a.push_back(f(item));
        return a;
    }

    Json real(double d) const {
        if (std::isfinite(d)) return d;
        if (m_mode == Mode::strict) throw AppError(QStringLiteral("%1 holds a number JSON cannot carry.").arg(m_where));
        return nullptr;
    }

    Json map(const ValueMap& m) const {
        // An empty map counts as having text keys and becomes {}. In lenient mode a single other
        // key turns the whole map into pairs: keys 1 and "b" give [[1, ...], ["b", ...]]. Strict
        // mode takes the object branch regardless and throws there.
        const bool textKeys = std::all_of(m.begin(), m.end(), [](const auto& p) { return p.first.isText(); });
        if (textKeys || m_mode == Mode::strict) {
            Json o = Json::object();
            for (const auto& [k, e] : m) {
                if (!k.isText())
                    throw AppError(QStringLiteral("%1 holds a map with a %2 key.").arg(m_where, k.kindName()));
                o[utf8(k.toText())] = convert(e);
            }
            return o;
        }
        Json a = Json::array();
        for (const auto& [k, e] : m) a.push_back(Json::array({convert(k), convert(e)}));
        return a;
    }

    Json record(const Value& v) const {
        // Only a store read without its record types holds raw records.
        const auto raw = std::dynamic_pointer_cast<RawRecord>(v.toRecord());
        if (!raw) return nullptr;
        Json fields = Json::object();
        // JSON member names must be strings, so field number 3 is stored under "3".
        for (const auto& [n, e] : raw->fields.all()) fields[std::to_string(n)] = convert(e);
        return Json{{"type", raw->typeId}, {"fields", fields}};
    }

    Mode m_mode;
    // Held by reference, so a Converter must not outlive the string it was given.
    const QString& m_where;
};
}  // namespace

Json toJson(const Value& v, Mode mode, const QString& where) { return Converter(mode, where).convert(v); }

Json keyToJson(const StoreKey& key) { return key.isInt() ? Json(key.toInt()) : Json(utf8(key.toText())); }
}  // namespace valuejson
