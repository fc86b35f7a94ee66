/*
 * Carries out the two iCalendar commands of the helper program. Import reads and parses the file,
 * plans the changes against the meetings store, then applies the plan and hands the reminders to
 * the user's systemd timers when those are available. Export goes the other way: it reads the
 * stores without a lock, builds the whole calendar in memory and only then writes it to the
 * standard output or a file. Both turn failures into exit codes, with BadInput for arguments and
 * files the user named and Failed for trouble in the work itself.
 */
#include "cliargs.h"
#include "commands.h"

#include "ical/icsimport.h"
#include "ical/icsreader.h"
#include "ical/icswriter.h"
#include "meetings/meetingreminders.h"
#include "meetings/notificationservice.h"
#include "model/recordtypes.h"
#include "model/storenames.h"
#include "platform/clock.h"
#include "platform/localzone.h"
#include "platform/systemdtimerscheduler.h"
#include "raw_data/readonlystores.h"
#include "raw_data/wholefile.h"
#include "store/storemanager.h"
#include "store/typeregistry.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <limits>
#include <optional>

using namespace cli;

namespace {

// Reminders handed to the user's systemd timers, as the app does; they need no
// running app, and nothing else here can deliver them.
class SystemTimers : public NotificationFacility {
public:
    // The scheduler is borrowed and must outlive this object. runIcsImport declares it first, so
    // it is destroyed after everything that refers to it.
    explicit SystemTimers(SystemdTimerScheduler& timers) : m_timers(timers) {}
    void initialise(const NotificationSettings&) override {}
    // Immediate notifications are dropped; only scheduling and cancelling reach the timers.
    void show(int, const QString&, const QString&, const std::optional<QString>&) override {}
    void schedule(int id, const QString& title, const QString& body, const QDateTime& at,
                  const std::optional<QString>& payload) override {
        m_timers.schedule(id, title, body, at, payload);
    }
    void cancel(int id) override { m_timers.cancel(id); }
    bool schedulesOutliveProcess() const override { return true; }

private:
    SystemdTimerScheduler& m_timers;
};

}  // namespace

// Parsing and applying sit in separate try blocks, so an unreadable or malformed file exits with
// BadInput while a store or timer error exits with Failed.
int runIcsImport(const QStringList& args) {
    const Options a = parseOptions(args, {QStringLiteral("--dir")}, {}, 1);
    if (!a.error.isEmpty()) return fail(BadInput, a.error);
    const QString path = a.positional.first();
    const SystemClock clock;
    IcsReadResult read;
    try {
        // Checked before reading, so a huge file is never loaded into memory. A missing file has
        // size 0 here and passes on to readWholeFile.
        if (QFileInfo(path).size() > IcsReader::MaxFileBytes)
            throw IcsError(
                QStringLiteral("The file is larger than %1 MB.").arg(IcsReader::MaxFileBytes / (1024 * 1024)));
        read = IcsReader::read(readWholeFile(path), clock.now());
    } catch (const AppError& e) {
        return fail(BadInput, e.message());
    }
    try {
        StoreManager stores(storeDir(a));
        registerRecordTypes(stores.registry());
        // Named as the user ran it, not after the helper program.
        stores.setLockOwner(QStringLiteral("plumwick-cli ics-import"));
        stores.setSyncEachWrite(true);  // on the device when the command says it is done
        Store& meetings = stores.open(storenames::MeetingItems);
        // The plan compares the parsed events with the stored meetings and writes nothing yet, so
        // an empty one can end the command before any timer is touched.
        const IcsImport plan = IcsImport::plan(read, meetings, clock);
        if (plan.isEmpty()) return fail(Failed, plan.nothingToImportMessage());
        printLine(stdout, plan.summary());

        // The timers must run plumwick-cli itself, so they get the path that came with --cli and
        // not the path of this helper.
        SystemdTimerScheduler timers(cliProgram());
        SystemTimers facility(timers);
        NotificationService notifications;
        const bool systemTimers = timers.isAvailable();
        // Without systemd timers no facility is attached. The import still goes ahead, and the
        // last line printed tells the user that the app raises the reminders.
        if (systemTimers) notifications.attach(&facility, &clock);
        // No reminder engine runs in this short-lived process, hence the null pointer.
        MeetingReminders reminders(notifications, nullptr);
        plan.apply(meetings, reminders);
        printLine(stdout, plan.doneMessage());
        printLine(stdout, systemTimers ? QStringLiteral("Reminders were scheduled with the system's timers.")
                                       : QStringLiteral("Reminders are raised by the app while it runs."));
        return Done;
    } catch (const AppError& e) {
        return fail(Failed, QStringLiteral("Calendar import failed: ") + e.message());
    }
}

int runIcsExport(const QStringList& args) {
    const Options a = parseOptions(
        args, {QStringLiteral("--dir"), QStringLiteral("--out"), QStringLiteral("--from"), QStringLiteral("--to")},
        {QStringLiteral("--entries")}, 0);
    if (!a.error.isEmpty()) return fail(BadInput, a.error);
    IcsSpan span;
    std::optional<QDate> from, to;
    // Pairs each option with the variable it fills, so both dates share one parse and one error
    // message. An option not given leaves its variable empty, which means no limit on that side.
    for (const auto& [name, target] : {std::pair{QStringLiteral("--from"), &from}, {QStringLiteral("--to"), &to}}) {
        if (!a.has(name)) continue;
        *target = parseDay(a.values.value(name));
        if (!*target) return fail(BadInput, QStringLiteral("bad date \"%1\" (YYYY-MM-DD)").arg(a.values.value(name)));
    }
    if (from && to && *from > *to) return fail(BadInput, QStringLiteral("--from is after --to"));
    // Both days are included: --to 2024-03-10 ends the span at local midnight of 11 March. Adding
    // a day to the date, not 24 hours to the instant, keeps this right when the clocks change.
    if (from) span.fromMs = localMidnight(*from).toMSecsSinceEpoch();
    if (to) span.toMs = localMidnight(to->addDays(1)).toMSecsSinceEpoch();

    const QString dir = storeDir(a);
    if (!requireFolder(dir)) return BadInput;
    QByteArray bytes;
    try {
        // Read without locking, so it works while the app runs.
        TypeRegistry registry;
        registerRecordTypes(registry);
        const QDateTime now = SystemClock().now();
        if (a.has(QStringLiteral("--entries"))) {
            TaskList tasks;
            // A value that is not a task category yields null and is left out.
            for (const auto& [key, value] : ReadOnlyStores::readStore(dir, storenames::TaskCategories, registry))
                if (auto task = value.toRecordOf<TaskCategory>()) tasks.append(task);
            // Entries starting in the span are among those overlapping it.
            const std::optional<MsSpan> keep =
                span.fromMs || span.toMs
                    ? std::optional<MsSpan>(MsSpan{span.fromMs.value_or(std::numeric_limits<qint64>::min()),
                                                   span.toMs.value_or(std::numeric_limits<qint64>::max())})
                    : std::nullopt;
            // keep limits what is read by overlap, and span then selects by start. With --from
            // 2024-03-10, an entry from 23:30 on the 9th to 00:30 overlaps and is read, but starts
            // too early to belong to the span. A side without a limit becomes the smallest or
            // largest qint64.
            bytes = IcsWriter::entries(
                tasks, ReadOnlyStores::readStore(dir, storenames::AppointmentsBox, registry, keep), now, span);
        } else {
            bytes = IcsWriter::meetings(ReadOnlyStores::readStore(dir, storenames::MeetingItems, registry), now, span);
        }
    } catch (const AppError& e) {
        return fail(Failed, QStringLiteral("Calendar export failed: ") + e.message());
    }
    // The bytes are complete by now, so a failed export leaves nothing half written on the
    // standard output.
    if (!a.values.contains(QStringLiteral("--out"))) {
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
        return Done;
    }
    try {
        writeWholeFile(a.values.value(QStringLiteral("--out")), bytes);
    } catch (const AppError& e) {
        return fail(BadInput, e.message());
    }
    return Done;
}
