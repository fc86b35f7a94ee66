/*
 * Carries out the reporting commands: one CSV export, the JSON backup and the workload summary.
 * Each checks its options first, then takes a snapshot of the stores through readStores, which
 * neither locks nor changes them, and builds its result from that snapshot. The CSV and the backup
 * leave through writeOutput, which picks the file of --out or the standard output. The summary
 * prints its lines directly as a small aligned table.
 */
#include "cliargs.h"
#include "commands.h"

#include "model/datetext.h"
#include "model/recordtypes.h"
#include "model/storenames.h"
#include "platform/clock.h"
#include "raw_data/csvreports.h"
#include "raw_data/rawbackupservice.h"
#include "raw_data/readonlystores.h"
#include "raw_data/wholefile.h"
#include "store/apperror.h"
#include "store/store.h"
#include "store/storemanager.h"
#include "viz/windowtotals.h"

#include <QMap>
#include <QTime>
#include <cstdio>
#include <memory>
#include <optional>

using namespace cli;

namespace {
// The stores of the folder read without locking or changing anything.
std::optional<StoreSnapshot> readStores(const QString& dir, int& status,
                                        std::optional<MsSpan> entriesIn = std::nullopt) {
    // status is set only on failure, together with an empty result, so callers start it at Done
    // and return it when there is no snapshot.
    if (!requireFolder(dir)) {
        status = BadInput;
        return std::nullopt;
    }
    try {
        // entriesIn limits the time entries loaded; without it the whole store is read.
        return ReadOnlyStores::load(dir, entriesIn);
    } catch (const AppError& e) {
        status = fail(BadInput, e.message());
    }
    return std::nullopt;
}

// The standard output as a sink: blocks go out as they are made.
class StdoutSink final : public ByteSink {
    // A short write, for instance on a full disk, throws, which stops the writer and lets
    // writeOutput report the error.
    void deliver(const char* data, qsizetype size) override {
        if (std::fwrite(data, 1, size_t(size), stdout) != size_t(size))
            throw AppError(QStringLiteral("Cannot write the standard output."));
    }
};

// What write makes, to the file of --out or else to the standard output.
int writeOutput(const ByteWriter& write, const Options& o) {
    // Errors thrown while the content is being produced are caught here too, since write runs
    // inside this block.
    try {
        if (!o.values.contains(QStringLiteral("--out"))) {
            StdoutSink sink;
            write(sink);
            // The order matters: the sink first hands its remaining bytes to stdio, then fflush
            // pushes them out of the process. Checking fflush catches write errors that stdio's
            // buffering had delayed.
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

// Wraps finished bytes as a writer, so they take the same path and error handling as streamed
// output. Capturing by reference is enough because the writer runs before this call returns.
int writeOutput(const QByteArray& bytes, const Options& o) {
    return writeOutput([&](ByteSink& sink) { sink.write(bytes); }, o);
}

// Names match exactly, including case. A new kind also needs adding to the error text in runCsv
// and to the usage text of plumwick-cli.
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

// Text longer than width is returned whole, never cut: "abc" at width 5 gains two spaces, at width
// 2 none.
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
    // The kind is settled before the stores are read, so a mistyped name fails at once.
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
    // Preparing and writing are separate steps with separate exit codes: an AppError here gives
    // Failed, one raised while the writer runs gives BadInput through writeOutput. The snapshot
    // stays in scope until the writer has finished.
    ByteWriter write;
    try {
        write = RawBackupService::prepareBackup(*stores, SystemClock().now());
    } catch (const AppError& e) {
        return fail(Failed, QStringLiteral("Export failed: ") + e.message());
    }
    return writeOutput(write, o);
}

// Every option is checked before the stores are read, and the day range then drives both the
// reading and the totals.
int runSummary(const QStringList& args) {
    const Options o = parseOptions(args,
                                   {QStringLiteral("--dir"), QStringLiteral("--from"), QStringLiteral("--to"),
                                    QStringLiteral("--level"), QStringLiteral("--top")},
                                   {QStringLiteral("--no-not-classified")}, 0);
    if (!o.error.isEmpty()) return fail(BadInput, o.error);

    const QDate today = SystemClock().now().date();
    const auto to = o.has(QStringLiteral("--to")) ? parseDay(o.value(QStringLiteral("--to"))) : today;
    if (!to) return fail(BadInput, QStringLiteral("bad date \"%1\" (YYYY-MM-DD)").arg(o.value(QStringLiteral("--to"))));
    // The default start follows --to, not today, and gives 28 days with both ends counted: --to
    // 2024-01-28 starts at 2024-01-01.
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
    // toInt reports through topOk, so "abc" is refused and not taken as 0. A plain 0 is accepted,
    // and without the option the value is 10.
    const int top = o.has(QStringLiteral("--top")) ? o.value(QStringLiteral("--top")).toInt(&topOk) : 10;
    if (!topOk || top < 0)
        return fail(BadInput, QStringLiteral("bad --top \"%1\"").arg(o.value(QStringLiteral("--top"))));

    // The span is half open: from the first day's midnight up to, but not including, the midnight
    // after the last day.
    const QDateTime start = localMidnight(*from);
    const QDateTime endExclusive = localMidnight(to->addDays(1));
    int status = Done;
    // Loading only the entries of the span saves reading the whole history; the same two instants
    // bound the totals below.
    const auto stores =
        readStores(storeDir(o), status, MsSpan{start.toMSecsSinceEpoch(), endExclusive.toMSecsSinceEpoch()});
    if (!stores) return status;
    const TotalsResult r =
        buildWindowTotals(stores->entryScan(), levels.value(levelName), !o.has(QStringLiteral("--no-not-classified")),
                          Lookups::fromTasks(stores->tasks), start, endExclusive, top);
    // daysTo counts steps between dates, so one is added: 1 to 7 March is 6 steps and 7 days. The
    // average divides by all of them, including days without entries, so 420 minutes give 60 a
    // day.
    const qint64 days = from->daysTo(*to) + 1;
    const double average = days > 0 && r.totalMinutes > 0 ? r.totalMinutes / double(days) : 0;

    // The end is exclusive, so the last day shown is the one before it: midnight of 8 March prints
    // as 7 March.
    printLine(stdout, QStringLiteral("Span: %1 \u2192 %2 (%3 days)")
                          .arg(dateKey(r.spanStart), dateKey(localMidnight(localDateOf(r.endExclusive).addDays(-1))))
                          .arg(days));
    printLine(stdout,
              QStringLiteral("Total: %1 h").arg(r.totalMinutes > 0 ? fmtHours(r.totalMinutes) : QStringLiteral("0.0")));
    printLine(stdout, QStringLiteral("Avg/day: %1 h").arg(fmtHours(average)));
    printLine(stdout, QString());
    // An empty span is not an error: the header lines are already printed and the command still
    // returns Done.
    if (r.isEmpty()) {
        printLine(stdout, QStringLiteral("No data in this date range."));
        return Done;
    }
    QStringList labels, hours, percents;
    for (const Segment& s : r.items) {
        // The share is of the total over the whole span: 90 of 360 minutes prints as 25.0%. The
        // guard avoids dividing by zero.
        const double share = r.totalMinutes > 0 ? s.minutes / r.totalMinutes : 0;
        labels << s.label;
        hours << fmtHours(s.minutes) + QStringLiteral(" h");
        percents << QString::number(share * 100, 'f', 1) + QLatin1Char('%');
    }
    // Widths start from the headings and grow to the longest cell, so neither headings nor values
    // break the alignment.
    qsizetype wl = QStringLiteral("Label").size(), wh = QStringLiteral("Hours").size(),
              wp = QStringLiteral("Percent").size();
    for (qsizetype i = 0; i < labels.size(); ++i) {
        wl = std::max(wl, labels[i].size());
        wh = std::max(wh, hours[i].size());
        wp = std::max(wp, percents[i].size());
    }
    // Labels are aligned left and numbers right, with two spaces between columns; the rows below
    // must use the same widths and gaps.
    printLine(stdout, padRight(QStringLiteral("Label"), wl) + QStringLiteral("  ") +
                          padLeft(QStringLiteral("Hours"), wh) + QStringLiteral("  ") +
                          padLeft(QStringLiteral("Percent"), wp));
    for (qsizetype i = 0; i < labels.size(); ++i)
        printLine(stdout, padRight(labels[i], wl) + QStringLiteral("  ") + padLeft(hours[i], wh) +
                              QStringLiteral("  ") + padLeft(percents[i], wp));
    return Done;
}
