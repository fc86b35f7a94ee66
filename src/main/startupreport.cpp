/*
 * Turns a StartupFailure into words for the user, from the most specific cause to the least. A
 * lock held by another process is explained first, then a file the operating system refused, and
 * only then the step that failed. The first cause that fits fills the report, so later ones do not
 * overwrite it. The error's own message goes along as details in each case. A separate function
 * reports damage that a successful start passed over.
 */
#include "startupreport.h"
#include "appidentity.h"

#include "model/storecontents.h"
#include "model/storenames.h"
#include "store/storemanager.h"

#include <QDir>
#include <cerrno>
#include <cstring>

namespace {
const QString AppTitle = QString::fromLatin1(appidentity::Title);

// strerror() answers in the locale's encoding and may reuse its buffer, so the text is converted
// and copied at once.
QString osErrorText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// The operating system refused a file of the store folder: say which, why,
// and what the user can do about the folder or the disk.
bool describeRefusedFile(const StartupFailure& failure, const QString& folder, StartupReport& r) {
    // An osError of 0 means no file was refused; r is left untouched and the caller goes on to the
    // text for the step.
    if (failure.osError == 0) return false;
    // Both values go into one arg() call, so a "%2" inside a path is not mistaken for the second
    // placeholder. With EACCES the line typically reads "<path>: Permission denied".
    const QString refused = QStringLiteral("%1: %2").arg(failure.refusedFilePath, osErrorText(failure.osError));
    switch (failure.osError) {
    // A read-only file system is treated like missing rights, as in each case the folder cannot be
    // written to.
    case EACCES:
    case EPERM:
    case EROFS:
        r.text = QStringLiteral("The app may not write to the folder that holds your records:\n%1").arg(folder);
        r.advice = QStringLiteral(
                       "%1\n\nYour records have not been touched. Make sure that your user account may "
                       "create and change files in this folder, then start the app again.")
                       .arg(refused);
        return true;
    // A used-up quota gets the same text as a full disk, since freeing space helps with both.
    case ENOSPC:
    case EDQUOT:
        r.text = QStringLiteral("The disk that holds your records is full:\n%1").arg(folder);
        r.advice = QStringLiteral(
                       "%1\n\nYour records have not been touched. Free some space on this disk, then "
                       "start the app again.")
                       .arg(refused);
        return true;
    // Other codes, such as EIO for a failed read or write, have no special advice; the system's
    // own text in refused carries the cause.
    default:
        r.text = QStringLiteral("Your %1 could not be opened in this folder:\n%2")
                     .arg(storeContents(failure.storeName), folder);
        r.advice = QStringLiteral(
                       "%1\n\nYour records have not been touched. Check the folder and the disk, then "
                       "start the app again.")
                       .arg(refused);
        return true;
    }
}
}  // namespace

StartupReport describeStartupFailure(const StartupFailure& failure, const QString& storeDirectory) {
    const QString folder = QDir::toNativeSeparators(storeDirectory);
    StartupReport r;
    // Set before the branches so that each return below carries it.
    r.details = failure.message;
    // An unnamed holder also differs from AppLockOwner, so it lands here and counts as another
    // program, not as a second copy of the app. A holder "backup" with pid 4120 gives "Another
    // program (backup, process 4120) is using the app's data files."
    if (failure.lockedByAnotherProcess && failure.lockHolder != storenames::AppLockOwner) {
        r.title = QStringLiteral("%1 could not start").arg(AppTitle);
        r.text = failure.lockHolder.isEmpty()
                     ? QStringLiteral("Another program is using the app's data files.")
                     : QStringLiteral("Another program (%1, process %2) is using the app's data files.")
                           .arg(failure.lockHolder, QString::number(failure.lockHolderPid));
        r.advice = QStringLiteral(
                       "The app can start only once that program has let go of the files in this "
                       "folder:\n%1\n\nWait until it has finished, then start the app again. Your records "
                       "have not been touched.")
                       .arg(folder);
        return r;
    }
    // Reached only when the lock names the app itself, so the advice is to switch to the open
    // copy.
    if (failure.lockedByAnotherProcess) {
        r.title = QStringLiteral("%1 is already running").arg(AppTitle);
        r.text = QStringLiteral("%1 is already running on this computer.").arg(AppTitle);
        r.advice = QStringLiteral(
                       "Only one copy of the app can use the records in this folder at a time:\n%1\n\nSwitch to "
                       "the copy that is already open, or close it and then start the app again.")
                       .arg(folder);
        return r;
    }
    r.title = QStringLiteral("%1 could not start").arg(AppTitle);
    // A refused file outranks the step: a full disk while seeding gives the disk-full text, not
    // the one about the starter catalogue. The title is set beforehand because both paths share
    // it.
    if (describeRefusedFile(failure, folder, r)) return r;
    // There is no default, so a new StartupStep needs its own case; without one the text and
    // advice would stay empty.
    switch (failure.step) {
    case StartupStep::OpenStoreFolder:
        r.text = QStringLiteral("The folder for your records could not be prepared.");
        r.advice = QStringLiteral(
                       "Check that this folder exists, that you may write to it and that the disk is "
                       "not full, then start the app again:\n%1")
                       .arg(folder);
        break;
    case StartupStep::RegisterRecordTypes:
        r.text = QStringLiteral("The app could not prepare its record types.");
        r.advice = QStringLiteral(
                       "This is a fault in the app itself. Your records in %1 have not been touched. "
                       "Please reinstall the app.")
                       .arg(folder);
        break;
    case StartupStep::InitNotifications:
        r.text = QStringLiteral("Desktop notifications could not be set up.");
        r.advice = QStringLiteral(
            "Your records have not been touched. Start the app again; if this keeps "
            "happening, check that the desktop's notifications are working.");
        break;
    // These steps share one text because Startup::run() names a store for each; for StartReminders
    // that is the meeting items, so the wording and path follow the store, not the step.
    case StartupStep::StartReminders:
    case StartupStep::OpenTaskCategories:
    case StartupStep::OpenAppointments:
        r.text = QStringLiteral("Your %1 could not be read from this file:\n%2")
                     .arg(storeContents(failure.storeName), failure.storeFilePath);
        r.advice = QStringLiteral(
                       "The file has been left exactly as it was. If it is damaged, restore it from a backup, or "
                       "move it out of its folder (keep the copy) to start again with no %1.")
                       .arg(storeContents(failure.storeName));
        break;
    // Unlike the steps above this one failed while writing, so the advice concerns rights and disk
    // space, not restoring a backup.
    case StartupStep::SeedTaskCategories:
        r.text = QStringLiteral("The starter task catalogue could not be written to this file:\n%1")
                     .arg(failure.storeFilePath);
        r.advice = QStringLiteral(
                       "Check that you may write to this folder and that the disk is not full, then "
                       "start the app again:\n%1")
                       .arg(folder);
        break;
    }
    return r;
}

// Needs the stores of a successful run, as a failed one has closed them. The list matches the
// stores that Startup::run() names in its steps; a store added there must be added here too for
// its damage to be reported.
QString describeSkippedDamageAtStart(const StoreManager& stores) {
    return describeSkippedDamage(stores,
                                 {storenames::AppointmentsBox, storenames::TaskCategories, storenames::MeetingItems});
}
