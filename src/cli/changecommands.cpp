#include "cliargs.h"
#include "clireminders.h"
#include "commands.h"

#include "model/recordtypes.h"
#include "model/storenames.h"
#include "raw_data/datareplacement.h"
#include "raw_data/rawbackupservice.h"
#include "raw_data/readonlystores.h"
#include "raw_data/wholefile.h"
#include "raw_data/wipeservice.h"
#include "store/apperror.h"
#include "store/storemanager.h"

#include <QDir>
#include <memory>

// The commands that change the stores: they cancel the reminders of the
// meetings they remove, so they run in the helper program with the desktop's
// libraries.
using namespace cli;

namespace {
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

}  // namespace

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
