/*
 * Runs two commands: one lists the live entries of a store file, the other fills a folder's stores
 * with demo data. The dump reads the whole file into memory and replays its frames before it
 * prints an entry, so a frame that cannot be decoded gives an error and no partial listing. The
 * demo command checks its arguments first, then registers the record types and hands the stores to
 * DemoData. Status 2 means bad arguments or an unreadable file, 1 that the work failed.
 */
#include "commands.h"
#include "demodata.h"

#include "model/recordtypes.h"
#include "platform/clock.h"
#include "store/frame.h"
#include "store/storemanager.h"
#include "store/typeregistry.h"
#include "store/valuejson.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {
using valuejson::Json;

void printLine(const std::string& s) {
    std::fwrite(s.data(), 1, s.size(), stdout);
    std::fputc('\n', stdout);
}

const char* const dumpUsage =
    "usage: plumwick-cli dump FILE\n"
    "Prints every live entry of one store file, in key order: the key as JSON, a tab,\n"
    "the value as compact JSON. The file is only read: never locked, repaired or changed.\n"
    "Damaged bytes that good frames follow are passed over, each range told after the\n"
    "listing by a line \"# damaged bytes skipped from OFFSET to OFFSET\"; a damaged tail\n"
    "ends the listing with a line \"# damaged tail at OFFSET\".\n";

const char* const demoUsage =
    "usage: plumwick-cli generate-demo DIR [--days N] [--seed S] [--today YYYY-MM-DD]\n"
    "Writes the demo catalogue (Teaching, Research, Supervision, Media) and N days\n"
    "(default 365) of time entries ending today (or the day given) into the stores in\n"
    "DIR. The same seed (default 1) and day give the same data. Refuses stores that\n"
    "already hold tasks or entries.\n";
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
    // A folder is told apart first, so that the message can say so instead of giving the system's
    // error text.
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "plumwick-cli: cannot read %s: %s\n", qPrintable(path),
                     QFileInfo(path).isDir() ? "it is a folder" : qPrintable(file.errorString()));
        return 2;
    }
    const QByteArray data = file.readAll();
    // readAll gives back what it had read when an error struck, so the error must be asked for;
    // otherwise a part would be listed as the whole file.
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
        const Json k = valuejson::keyToJson(key);
        const Json v = valuejson::toJson(value, valuejson::Mode::lenient);
        // Invalid UTF-8 is replaced, where the default handler would throw in the middle of the
        // listing. JSON escapes tabs and line breaks inside strings, so the tab printed here is
        // the separator and each entry stays on one line.
        printLine(k.dump(-1, ' ', false, Json::error_handler_t::replace) + '\t' +
                  v.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
    for (const auto& [from, to] : replayed.skipped)
        std::printf("# damaged bytes skipped from %lld to %lld\n", static_cast<long long>(from),
                    static_cast<long long>(to));
    // Damage is told in the listing and leaves the status at 0.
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
    QDate today = SystemClock().now().date();
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        bool ok = true;
        // A value option in last place fails this test, then the folder test because of its
        // dashes, and ends as a bad argument.
        if ((a == QLatin1String("--days") || a == QLatin1String("--seed") || a == QLatin1String("--today")) &&
            i + 1 < args.size()) {
            const QString value = args[++i];
            if (a == QLatin1String("--today")) {
                today = QDate::fromString(value, Qt::ISODate);
                ok = today.isValid();
            } else if (a == QLatin1String("--days")) {
                days = value.toInt(&ok);
                ok = ok && days >= 1 && days <= 36600;
            } else {
                // toUInt refuses a minus sign and numbers past 32 bits, so a seed isn't cut short
                // without notice.
                seed = value.toUInt(&ok);
            }
        } else if (!a.startsWith(QLatin1String("--")) && dir.isEmpty()) {
            // A second folder finds dir filled and falls through to the error.
            dir = a;
        } else {
            ok = false;
        }
        if (!ok) {
            // The message quotes the option, not its value, although i has moved on: for "--days
            // 0" it shows "--days".
            std::fprintf(
                stderr,
                "plumwick-cli: generate-demo: bad argument \"%s\" (--days takes 1 to 36600, --today a date)\n%s",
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
        // The types must be registered before writeTo opens the stores.
        registerRecordTypes(manager.registry());
        DemoData demo(seed);
        const DemoData::Written written = demo.writeTo(manager, today, days);
        std::printf("Wrote %d tasks and %d time entries to %s.\n", written.tasks, written.entries,
                    qPrintable(manager.directory()));
    } catch (const AppError& e) {
        std::fprintf(stderr, "plumwick-cli: generate-demo: %s\n", e.what());
        return 1;
    }
    return 0;
}
