#include "clireminders.h"
#include "commands.h"

#include "model/datetext.h"
#include "model/recordtypes.h"
#include "model/storenames.h"
#include "platform/clock.h"
#include "raw_data/csvreports.h"
#include "raw_data/datareplacement.h"
#include "raw_data/rawbackupservice.h"
#include "raw_data/readonlystores.h"
#include "raw_data/wholefile.h"
#include "raw_data/wipeservice.h"
#include "store/apperror.h"
#include "store/store.h"
#include "store/storemanager.h"
#include "viz/windowtotals.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTime>
#include <cstdio>
#include <memory>
#include <optional>

namespace {
// Exit statuses: 0 done, 1 the operation failed, 2 bad arguments or files.
constexpr int Done = 0;
constexpr int Failed = 1;
constexpr int BadInput = 2;

void printLine(FILE* out, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
    std::fputc('\n', out);
    std::fflush(out);
}

int fail(int status, const QString& text) {
    printLine(stderr, QStringLiteral("plumwick-cli: ") + text);
    return status;
}

struct Options {
    QStringList positional;
    QMap<QString, QString> values;
    QStringList flags;
    QString error;

    QString value(const QString& name, const QString& fallback = QString()) const {
        return values.value(name, fallback);
    }
    bool has(const QString& name) const { return values.contains(name) || flags.contains(name); }
};

// Splits the arguments into positionals, "--name VALUE" options and flags;
// anything not listed is an error.
Options parseOptions(const QStringList& args, const QStringList& valueOptions, const QStringList& flagOptions,
                     int positionals) {
    Options o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a.startsWith(QLatin1String("--"))) {
            if (valueOptions.contains(a)) {
                if (i + 1 >= args.size()) {
                    o.error = QStringLiteral("%1 needs a value").arg(a);
                    return o;
                }
                if (o.values.contains(a)) {
                    o.error = QStringLiteral("%1 given twice").arg(a);
                    return o;
                }
                o.values.insert(a, args[++i]);
            } else if (flagOptions.contains(a)) {
                o.flags.append(a);
            } else {
                o.error = QStringLiteral("unknown option %1").arg(a);
                return o;
            }
        } else {
            o.positional.append(a);
        }
    }
    if (o.positional.size() != positionals)
        o.error = positionals == 0
                      ? QStringLiteral("unexpected argument %1").arg(o.positional.value(0))
                      : QStringLiteral("expected %1 argument(s), got %2").arg(positionals).arg(o.positional.size());
    return o;
}

QString storeDir(const Options& o) {
    return o.value(QStringLiteral("--dir"), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

// The stores of the folder read without locking or changing anything.
std::optional<StoreSnapshot> readStores(const QString& dir, int& status,
                                        std::optional<MsSpan> entriesIn = std::nullopt) {
    if (!QFileInfo(dir).isDir()) {
        status = fail(BadInput, QStringLiteral("no such folder: %1").arg(QDir::toNativeSeparators(dir)));
        return std::nullopt;
    }
    try {
        return ReadOnlyStores::load(dir, entriesIn);
    } catch (const AppError& e) {
        status = fail(BadInput, e.message());
    }
    return std::nullopt;
}

// What a command that changes the stores says when another program holds
// them: who it is, when its lock file says so, and what to do.
QString lockedMessage(const StoreLockedError& e, const QString& dir) {
    const QString folder = QDir::toNativeSeparators(dir);
    if (e.holderProgram() == storenames::AppLockOwner)
        return QStringLiteral(
                   "Plum Wick's Time Management App is running and is using the data files in %1. Close "
                   "the app first, then run this command again.")
            .arg(folder);
    if (!e.holderProgram().isEmpty())
        return QStringLiteral(
                   "Another program (%1, process %2) is using the data files in %3. Wait until it has "
                   "finished, then run this command again.")
            .arg(e.holderProgram(), QString::number(e.holderPid()), folder);
    return QStringLiteral(
               "Another program is using the data files in %1 (%2). Close it first, then run this "
               "command again.")
        .arg(folder, e.message());
}

// The four stores of the folder, opened for a change of all of them and held
// until the process ends; the lock files name the command.
std::unique_ptr<StoreManager> openForChange(const QString& dir, const QString& command) {
    auto stores = std::make_unique<StoreManager>(dir);
    registerRecordTypes(stores->registry());
    stores->setLockOwner(QStringLiteral("plumwick-cli ") + command);
    OpenStores::open(*stores);
    return stores;
}

// The standard output as a sink: blocks go out as they are made.
class StdoutSink final : public ByteSink {
    void deliver(const char* data, qsizetype size) override {
        if (std::fwrite(data, 1, size_t(size), stdout) != size_t(size))
            throw AppError(QStringLiteral("Cannot write the standard output."));
    }
};

// What write makes, to the file of --out or else to the standard output.
int writeOutput(const ByteWriter& write, const Options& o) {
    try {
        if (!o.values.contains(QStringLiteral("--out"))) {
            StdoutSink sink;
            write(sink);
            sink.flush();
            if (std::fflush(stdout) != 0) throw AppError(QStringLiteral("Cannot write the standard output."));
            return Done;
        }
        writeWholeFile(o.value(QStringLiteral("--out")), write);
    } catch (const AppError& e) {
        return fail(BadInput, e.message());
    }
    return Done;
}

int writeOutput(const QByteArray& bytes, const Options& o) {
    return writeOutput([&](ByteSink& sink) { sink.write(bytes); }, o);
}

std::optional<CsvKind> csvKindOf(const QString& name) {
    static const QMap<QString, CsvKind> kinds{{QStringLiteral("task-lookup"), CsvKind::taskLookup},
                                              {QStringLiteral("time-log"), CsvKind::rawTimeLog},
                                              {QStringLiteral("weekly"), CsvKind::weeklyTotals},
                                              {QStringLiteral("daily-detailed"), CsvKind::dailyTotalsDetailed},
                                              {QStringLiteral("daily-by-task"), CsvKind::dailyTotalsByTask}};
    auto it = kinds.constFind(name);
    if (it == kinds.constEnd()) return std::nullopt;
    return *it;
}

std::optional<QDate> parseDay(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!d.isValid()) return std::nullopt;
    return d;
}

QString padRight(const QString& s, qsizetype width) {
    return s + QString(std::max<qsizetype>(0, width - s.size()), QLatin1Char(' '));
}
QString padLeft(const QString& s, qsizetype width) {
    return QString(std::max<qsizetype>(0, width - s.size()), QLatin1Char(' ')) + s;
}
}  // namespace

int runCsv(const QStringList& args) {
    const Options o = parseOptions(args, {QStringLiteral("--dir"), QStringLiteral("--out")}, {}, 1);
    if (!o.error.isEmpty()) return fail(BadInput, o.error);
    const auto kind = csvKindOf(o.positional.first());
    if (!kind)
        return fail(BadInput, QStringLiteral("unknown CSV kind \"%1\" (task-lookup, time-log, weekly, daily-detailed, "
                                             "daily-by-task)")
                                  .arg(o.positional.first()));
    int status = Done;
    const auto stores = readStores(storeDir(o), status);
    if (!stores) return status;
    return writeOutput(CsvReports::buildCsv(*kind, stores->tasks, stores->entryScan()), o);
}

int runBackup(const QStringList& args) {
    const Options o = parseOptions(args, {QStringLiteral("--dir"), QStringLiteral("--out")}, {}, 0);
    if (!o.error.isEmpty()) return fail(BadInput, o.error);
    int status = Done;
    const auto stores = readStores(storeDir(o), status);
    if (!stores) return status;
    ByteWriter write;
    try {
        write = RawBackupService::prepareBackup(*stores, SystemClock().now());
    } catch (const AppError& e) {
        return fail(Failed, QStringLiteral("Export failed: ") + e.message());
    }
    return writeOutput(write, o);
}

int runRestore(const QStringList& args) {
    const Options o = parseOptions(args, {QStringLiteral("--dir")}, {}, 1);
    if (!o.error.isEmpty()) return fail(BadInput, o.error);
    QByteArray bytes;
    try {
        bytes = readWholeFile(o.positional.first());
    } catch (const AppError& e) {
        return fail(BadInput, e.message());
    }
    const QString dir = storeDir(o);
    try {
        const auto stores = openForChange(dir, QStringLiteral("restore"));
        CliReminders reminders;
        RawBackupService::Outcome outcome;
        replaceStoredData(
            *stores,
            [&] {
                outcome = RawBackupService::restoreBackup(*stores, bytes);
                return outcome.ok;
            },
            reminders.links());
        printLine(outcome.ok ? stdout : stderr, outcome.message);
        return outcome.ok ? Done : Failed;
    } catch (const StoreLockedError& e) {
        return fail(Failed, lockedMessage(e, dir));
    } catch (const AppError& e) {
        return fail(Failed, e.message());
    }
}

int runSummary(const QStringList& args) {
    const Options o = parseOptions(args,
                                   {QStringLiteral("--dir"), QStringLiteral("--from"), QStringLiteral("--to"),
                                    QStringLiteral("--level"), QStringLiteral("--top")},
                                   {QStringLiteral("--no-not-classified")}, 0);
    if (!o.error.isEmpty()) return fail(BadInput, o.error);

    const QDate today = SystemClock().now().date();
    const auto to = o.has(QStringLiteral("--to")) ? parseDay(o.value(QStringLiteral("--to"))) : today;
    if (!to) return fail(BadInput, QStringLiteral("bad date \"%1\" (YYYY-MM-DD)").arg(o.value(QStringLiteral("--to"))));
    const auto from = o.has(QStringLiteral("--from")) ? parseDay(o.value(QStringLiteral("--from"))) : to->addDays(-27);
    if (!from)
        return fail(BadInput, QStringLiteral("bad date \"%1\" (YYYY-MM-DD)").arg(o.value(QStringLiteral("--from"))));
    if (*from > *to) return fail(BadInput, QStringLiteral("--from is after --to"));

    static const QMap<QString, VizDetailLevel> levels{
        {QStringLiteral("task"), VizDetailLevel::task},
        {QStringLiteral("subtask"), VizDetailLevel::taskSubtask},
        {QStringLiteral("activity"), VizDetailLevel::taskSubtaskActivity}};
    const QString levelName = o.value(QStringLiteral("--level"), QStringLiteral("task"));
    if (!levels.contains(levelName))
        return fail(BadInput, QStringLiteral("unknown level \"%1\" (task, subtask, activity)").arg(levelName));
    bool topOk = true;
    const int top = o.has(QStringLiteral("--top")) ? o.value(QStringLiteral("--top")).toInt(&topOk) : 10;
    if (!topOk || top < 0)
        return fail(BadInput, QStringLiteral("bad --top \"%1\"").arg(o.value(QStringLiteral("--top"))));

    const QDateTime start = localMidnight(*from);
    const QDateTime endExclusive = localMidnight(to->addDays(1));
    int status = Done;
    const auto stores =
        readStores(storeDir(o), status, MsSpan{start.toMSecsSinceEpoch(), endExclusive.toMSecsSinceEpoch()});
    if (!stores) return status;
    const TotalsResult r =
        buildWindowTotals(stores->entryScan(), levels.value(levelName), !o.has(QStringLiteral("--no-not-classified")),
                          Lookups::fromTasks(stores->tasks), start, endExclusive, top);
    const qint64 days = from->daysTo(*to) + 1;
    const double average = days > 0 && r.totalMinutes > 0 ? r.totalMinutes / double(days) : 0;

    printLine(stdout, QStringLiteral("Span: %1 \u2192 %2 (%3 days)")
                          .arg(dateKey(r.spanStart), dateKey(localMidnight(localDateOf(r.endExclusive).addDays(-1))))
                          .arg(days));
    printLine(stdout,
              QStringLiteral("Total: %1 h").arg(r.totalMinutes > 0 ? fmtHours(r.totalMinutes) : QStringLiteral("0.0")));
    printLine(stdout, QStringLiteral("Avg/day: %1 h").arg(fmtHours(average)));
    printLine(stdout, QString());
    if (r.isEmpty()) {
        printLine(stdout, QStringLiteral("No data in this date range."));
        return Done;
    }
    QStringList labels, hours, percents;
    for (const Segment& s : r.items) {
        const double share = r.totalMinutes > 0 ? s.minutes / r.totalMinutes : 0;
        labels << s.label;
        hours << fmtHours(s.minutes) + QStringLiteral(" h");
        percents << QString::number(share * 100, 'f', 1) + QLatin1Char('%');
    }
    qsizetype wl = QStringLiteral("Label").size(), wh = QStringLiteral("Hours").size(),
              wp = QStringLiteral("Percent").size();
    for (qsizetype i = 0; i < labels.size(); ++i) {
        wl = std::max(wl, labels[i].size());
        wh = std::max(wh, hours[i].size());
        wp = std::max(wp, percents[i].size());
    }
    printLine(stdout, padRight(QStringLiteral("Label"), wl) + QStringLiteral("  ") +
                          padLeft(QStringLiteral("Hours"), wh) + QStringLiteral("  ") +
                          padLeft(QStringLiteral("Percent"), wp));
    for (qsizetype i = 0; i < labels.size(); ++i)
        printLine(stdout, padRight(labels[i], wl) + QStringLiteral("  ") + padLeft(hours[i], wh) +
                              QStringLiteral("  ") + padLeft(percents[i], wp));
    return Done;
}

int runWipe(const QStringList& args) {
    const Options o = parseOptions(args, {QStringLiteral("--dir")}, {QStringLiteral("--yes")}, 0);
    if (!o.error.isEmpty()) return fail(BadInput, o.error);
    if (!o.has(QStringLiteral("--yes")))
        return fail(BadInput, QStringLiteral("wipe deletes all data; run it again with --yes to confirm"));
    const QString dir = storeDir(o);
    try {
        const auto stores = openForChange(dir, QStringLiteral("wipe"));
        CliReminders reminders;
        int seeded = 0;
        replaceStoredData(
            *stores,
            [&] {
                seeded = WipeService::wipeAll(*stores);
                return true;
            },
            reminders.links());
        printLine(stdout, QStringLiteral("All data wiped. %1 built-in tasks seeded.").arg(seeded));
        return Done;
    } catch (const StoreLockedError& e) {
        return fail(Failed, lockedMessage(e, dir));
    } catch (const AppError& e) {
        return fail(Failed, QStringLiteral("Wipe failed: ") + e.message());
    }
}
