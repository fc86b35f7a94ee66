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
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cstdio>
#include <limits>
#include <optional>

// Names of their own: the CLI is built as one unit with the other commands.
namespace icscli {

constexpr int ExitDone = 0;
constexpr int ExitFailed = 1;
constexpr int ExitBadInput = 2;

void say(FILE* out, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
    std::fputc('\n', out);
    std::fflush(out);
}

int refuse(int status, const QString& text) {
    say(stderr, QStringLiteral("plumwick-cli: ") + text);
    return status;
}

struct Arguments {
    QStringList positional;
    QMap<QString, QString> values;
    QStringList flags;
    QString error;
    bool has(const QString& name) const { return values.contains(name) || flags.contains(name); }
};

Arguments parse(const QStringList& args, const QStringList& valueOptions, const QStringList& flagOptions,
                int positionals) {
    Arguments a;
    for (qsizetype i = 0; i < args.size() && a.error.isEmpty(); ++i) {
        const QString& arg = args[i];
        if (!arg.startsWith(QLatin1String("--"))) {
            a.positional.append(arg);
        } else if (flagOptions.contains(arg)) {
            a.flags.append(arg);
        } else if (!valueOptions.contains(arg)) {
            a.error = QStringLiteral("unknown option %1").arg(arg);
        } else if (i + 1 >= args.size()) {
            a.error = QStringLiteral("%1 needs a value").arg(arg);
        } else if (a.values.contains(arg)) {
            a.error = QStringLiteral("%1 given twice").arg(arg);
        } else {
            a.values.insert(arg, args[++i]);
        }
    }
    if (a.error.isEmpty() && a.positional.size() != positionals)
        a.error = positionals == 0
                      ? QStringLiteral("unexpected argument %1").arg(a.positional.value(0))
                      : QStringLiteral("expected %1 argument(s), got %2").arg(positionals).arg(a.positional.size());
    return a;
}

QString folder(const Arguments& a) {
    return a.values.value(QStringLiteral("--dir"), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

std::optional<QDate> day(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

// Reminders handed to the user's systemd timers, as the app does; they need no
// running app, and nothing else here can deliver them.
class SystemTimers : public NotificationFacility {
public:
    explicit SystemTimers(SystemdTimerScheduler& timers) : m_timers(timers) {}
    void initialise(const NotificationSettings&) override {}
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

}  // namespace icscli

int runIcsImport(const QStringList& args) {
    using namespace icscli;
    const Arguments a = parse(args, {QStringLiteral("--dir")}, {}, 1);
    if (!a.error.isEmpty()) return refuse(ExitBadInput, a.error);
    const QString path = a.positional.first();
    const SystemClock clock;
    IcsReadResult read;
    try {
        if (QFileInfo(path).size() > IcsReader::MaxFileBytes)
            throw IcsError(
                QStringLiteral("The file is larger than %1 MB.").arg(IcsReader::MaxFileBytes / (1024 * 1024)));
        read = IcsReader::read(readWholeFile(path), clock.now());
    } catch (const AppError& e) {
        return refuse(ExitBadInput, e.message());
    }
    try {
        StoreManager stores(folder(a));
        registerRecordTypes(stores.registry());
        Store& meetings = stores.open(storenames::MeetingItems);
        const IcsImport plan = IcsImport::plan(read, meetings, clock);
        if (plan.isEmpty()) return refuse(ExitFailed, plan.nothingToImportMessage());
        say(stdout, plan.summary());

        SystemdTimerScheduler timers(QCoreApplication::applicationFilePath());
        SystemTimers facility(timers);
        NotificationService notifications;
        const bool systemTimers = timers.isAvailable();
        if (systemTimers) notifications.attach(&facility, &clock);
        MeetingReminders reminders(notifications, nullptr);
        plan.apply(meetings, reminders);
        say(stdout, plan.doneMessage());
        say(stdout, systemTimers ? QStringLiteral("Reminders were scheduled with the system's timers.")
                                 : QStringLiteral("Reminders are raised by the app while it runs."));
        return ExitDone;
    } catch (const AppError& e) {
        return refuse(ExitFailed, QStringLiteral("Calendar import failed: ") + e.message());
    }
}

int runIcsExport(const QStringList& args) {
    using namespace icscli;
    const Arguments a = parse(
        args, {QStringLiteral("--dir"), QStringLiteral("--out"), QStringLiteral("--from"), QStringLiteral("--to")},
        {QStringLiteral("--entries")}, 0);
    if (!a.error.isEmpty()) return refuse(ExitBadInput, a.error);
    IcsSpan span;
    std::optional<QDate> from, to;
    for (const auto& [name, target] : {std::pair{QStringLiteral("--from"), &from}, {QStringLiteral("--to"), &to}}) {
        if (!a.has(name)) continue;
        *target = day(a.values.value(name));
        if (!*target)
            return refuse(ExitBadInput, QStringLiteral("bad date \"%1\" (YYYY-MM-DD)").arg(a.values.value(name)));
    }
    if (from && to && *from > *to) return refuse(ExitBadInput, QStringLiteral("--from is after --to"));
    if (from) span.fromMs = localMidnight(*from).toMSecsSinceEpoch();
    if (to) span.toMs = localMidnight(to->addDays(1)).toMSecsSinceEpoch();

    const QString dir = folder(a);
    if (!QFileInfo(dir).isDir())
        return refuse(ExitBadInput, QStringLiteral("no such folder: %1").arg(QDir::toNativeSeparators(dir)));
    QByteArray bytes;
    try {
        // Read without locking, so it works while the app runs.
        TypeRegistry registry;
        registerRecordTypes(registry);
        const QDateTime now = SystemClock().now();
        if (a.has(QStringLiteral("--entries"))) {
            TaskList tasks;
            for (const auto& [key, value] : ReadOnlyStores::readStore(dir, storenames::TaskCategories, registry))
                if (auto task = value.toRecordOf<TaskCategory>()) tasks.append(task);
            // Entries starting in the span are among those overlapping it.
            const std::optional<MsSpan> keep =
                span.fromMs || span.toMs
                    ? std::optional<MsSpan>(MsSpan{span.fromMs.value_or(std::numeric_limits<qint64>::min()),
                                                   span.toMs.value_or(std::numeric_limits<qint64>::max())})
                    : std::nullopt;
            bytes = IcsWriter::entries(
                tasks, ReadOnlyStores::readStore(dir, storenames::AppointmentsBox, registry, keep), now, span);
        } else {
            bytes = IcsWriter::meetings(ReadOnlyStores::readStore(dir, storenames::MeetingItems, registry), now, span);
        }
    } catch (const AppError& e) {
        return refuse(ExitFailed, QStringLiteral("Calendar export failed: ") + e.message());
    }
    if (!a.values.contains(QStringLiteral("--out"))) {
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
        return ExitDone;
    }
    try {
        writeWholeFile(a.values.value(QStringLiteral("--out")), bytes);
    } catch (const AppError& e) {
        return refuse(ExitBadInput, e.message());
    }
    return ExitDone;
}
