#include "commands.h"
#include "demodata.h"

#include "model/recordtypes.h"
#include "platform/clock.h"
#include "store/frame.h"
#include "store/storemanager.h"
#include "store/typeregistry.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

namespace {
using Json = nlohmann::ordered_json;

std::string utf8(const QString& s) { return s.toStdString(); }

Json keyJson(const StoreKey& key) { return key.isInt() ? Json(key.toInt()) : Json(utf8(key.toText())); }

Json dateTimeJson(const StoreDateTime& dt) {
    const QDateTime& t = dt.value;
    if (!t.isValid()) return Json{{"dateTime", nullptr}, {"ms", nullptr}};
    QString iso;
    if (t.timeSpec() == Qt::UTC) {
        iso = t.date().toString(Qt::ISODate) + QLatin1Char('T') + t.time().toString(QStringLiteral("HH:mm:ss.zzz")) +
              QLatin1Char('Z');
    } else {
        const int offset = t.offsetFromUtc();
        const int minutes = std::abs(offset) / 60;
        iso = t.date().toString(Qt::ISODate) + QLatin1Char('T') + t.time().toString(QStringLiteral("HH:mm:ss.zzz")) +
              (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
              QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
    }
    return Json{{"dateTime", utf8(iso)}, {"ms", t.toMSecsSinceEpoch()}};
}

Json valueJson(const Value& v) {
    using K = Value::Kind;
    switch (v.kind()) {
    case K::Null: return nullptr;
    case K::Int: return v.toInt();
    case K::Real: return std::isfinite(v.toReal()) ? Json(v.toReal()) : Json(nullptr);  // JSON has no NaN or infinity
    case K::Bool: return v.toBool();
    case K::Text: return utf8(v.toText());
    case K::Bytes: {
        Json a = Json::array();
        for (char c : v.toBytes()) a.push_back(int(quint8(c)));
        return a;
    }
    case K::IntList: {
        Json a = Json::array();
        for (qint64 i : v.toIntList()) a.push_back(i);
        return a;
    }
    case K::RealList: {
        Json a = Json::array();
        for (double d : v.toRealList()) a.push_back(std::isfinite(d) ? Json(d) : Json(nullptr));
        return a;
    }
    case K::BoolList: {
        Json a = Json::array();
        for (bool b : v.toBoolList()) a.push_back(b);
        return a;
    }
    case K::TextList: {
        Json a = Json::array();
        for (const QString& s : v.toTextList()) a.push_back(utf8(s));
        return a;
    }
    case K::List: {
        Json a = Json::array();
        for (const Value& e : v.toList()) a.push_back(valueJson(e));
        return a;
    }
    case K::Map: {
        const ValueMap& m = v.toMap();
        const bool textKeys = std::all_of(m.begin(), m.end(), [](const auto& p) { return p.first.isText(); });
        if (textKeys) {
            Json o = Json::object();
            for (const auto& [k, e] : m) o[utf8(k.toText())] = valueJson(e);
            return o;
        }
        Json a = Json::array();
        for (const auto& [k, e] : m) a.push_back(Json::array({valueJson(k), valueJson(e)}));
        return a;
    }
    case K::RefList: {
        Json keys = Json::array();
        for (const StoreKey& k : v.toRefList().keys) keys.push_back(keyJson(k));
        return Json{{"store", utf8(v.toRefList().store)}, {"keys", keys}};
    }
    case K::DateTime: return dateTimeJson(v.toStoreDateTime());
    case K::BigInt: return Json{{"bigInt", utf8(v.bigIntDigits())}};
    case K::Record: {
        const auto raw = std::dynamic_pointer_cast<RawRecord>(v.toRecord());
        if (!raw) return nullptr;  // dump decodes records raw, so this does not occur
        Json fields = Json::object();
        for (const auto& [n, e] : raw->fields.all()) fields[std::to_string(n)] = valueJson(e);
        return Json{{"type", raw->typeId}, {"fields", fields}};
    }
    }
    return nullptr;
}

void printLine(const std::string& s) {
    std::fwrite(s.data(), 1, s.size(), stdout);
    std::fputc('\n', stdout);
}

const char* const dumpUsage =
    "usage: plumwick-cli dump FILE\n"
    "Prints every live entry of one store file, in key order: the key as JSON, a tab,\n"
    "the value as compact JSON. The file is only read: never locked, repaired or changed.\n"
    "A damaged tail ends the listing with a line \"# damaged tail at OFFSET\".\n";

const char* const demoUsage =
    "usage: plumwick-cli generate-demo DIR [--days N] [--seed S]\n"
    "Writes the demo catalogue (Teaching, Research, Supervision, Media) and N days\n"
    "(default 365) of time entries ending today into the stores in DIR. The same seed\n"
    "(default 1) gives the same data. Refuses stores that already hold tasks or entries.\n";
}  // namespace

int runDump(const QStringList& args) {
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(dumpUsage, stdout);
        return 0;
    }
    if (args.size() != 1) {
        std::fputs(dumpUsage, stderr);
        return 2;
    }
    const QString path = args.first();
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "plumwick-cli: cannot read %s: %s\n", qPrintable(path),
                     QFileInfo(path).isDir() ? "it is a folder" : qPrintable(file.errorString()));
        return 2;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        std::fprintf(stderr, "plumwick-cli: cannot read %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return 2;
    }

    TypeRegistry registry;
    registerRecordTypes(registry);
    ReplayedFile replayed;
    try {
        replayed = replayFrames(data, registry, true);
    } catch (const FrameDecodeError& e) {
        std::fprintf(stderr, "plumwick-cli: %s: the frame at offset %lld cannot be decoded: %s\n", qPrintable(path),
                     static_cast<long long>(e.offset()), e.what());
        return 1;
    }

    for (const auto& [key, value] : replayed.live) {
        const Json k = keyJson(key);
        const Json v = valueJson(value);
        printLine(k.dump(-1, ' ', false, Json::error_handler_t::replace) + '\t' +
                  v.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
    if (replayed.end < data.size()) std::printf("# damaged tail at %lld\n", static_cast<long long>(replayed.end));
    return 0;
}

int runGenerateDemo(const QStringList& args) {
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(demoUsage, stdout);
        return 0;
    }
    QString dir;
    int days = 365;
    quint32 seed = 1;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        bool ok = true;
        if ((a == QLatin1String("--days") || a == QLatin1String("--seed")) && i + 1 < args.size()) {
            const QString value = args[++i];
            if (a == QLatin1String("--days")) {
                days = value.toInt(&ok);
                ok = ok && days >= 1 && days <= 36600;
            } else {
                seed = value.toUInt(&ok);
            }
        } else if (!a.startsWith(QLatin1String("--")) && dir.isEmpty()) {
            dir = a;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "plumwick-cli: generate-demo: bad argument \"%s\" (--days takes 1 to 36600)\n%s",
                         qPrintable(a), demoUsage);
            return 2;
        }
    }
    if (dir.isEmpty()) {
        std::fputs(demoUsage, stderr);
        return 2;
    }

    try {
        StoreManager manager(dir);
        registerRecordTypes(manager.registry());
        DemoData demo(seed);
        const DemoData::Written written = demo.writeTo(manager, SystemClock().now().date(), days);
        std::printf("Wrote %d tasks and %d time entries to %s.\n", written.tasks, written.entries,
                    qPrintable(manager.directory()));
    } catch (const AppError& e) {
        std::fprintf(stderr, "plumwick-cli: generate-demo: %s\n", e.what());
        return 1;
    }
    return 0;
}
