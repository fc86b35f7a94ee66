/*
 * Brings the stores and reminders up in a fixed order and turns an exception from a step into a
 * StartupFailure. run() notes the step and store before each piece of work, so the handlers only
 * add what the exception knows. Failure and destruction both end in shutDown(), which may be
 * called repeatedly.
 */
#include "startup.h"

#include "meetings/meetingreminderengine.h"
#include "meetings/notificationservice.h"
#include "model/appointmentmodel.h"
#include "model/recordtypes.h"
#include "model/seedcatalogues.h"
#include "model/storenames.h"
#include "model/taskcategory.h"
#include "store/storemanager.h"

#include <QDir>
#include <exception>

namespace {
// The store name is lower-cased for the file: "taskCategories" in /data becomes
// /data/taskcategories, a dot and Store::FileExtension.
QString storeFile(const QString& directory, const QString& name) {
    return QDir::toNativeSeparators(directory + QLatin1Char('/') + name.toLower() + QLatin1Char('.') +
                                    Store::FileExtension);
}
}  // namespace

Startup::Startup(QString storeDirectory, const Clock& clock) : m_directory(std::move(storeDirectory)), m_clock(clock) {}

Startup::~Startup() { shutDown(); }

std::optional<StartupFailure> Startup::run() {
    StartupFailure failure;
    // Must be called before the work it names, since a throw leaves failure as last set. Leaving
    // out the store clears both store fields, so a step without one does not inherit the previous
    // step's.
    auto at = [&](StartupStep step, const QString& store = QString()) {
        failure.step = step;
        failure.storeName = store;
        failure.storeFilePath = store.isEmpty() ? QString() : storeFile(m_directory, store);
    };
    try {
        at(StartupStep::OpenStoreFolder);
        // If the constructor throws, m_stores stays null and shutDown() has nothing to close.
        m_stores = std::make_unique<StoreManager>(m_directory);
        m_stores->setLockOwner(storenames::AppLockOwner);
        // An entry the user recorded is on the device before the app forgets
        // its own copy of it (the running recording's file).
        m_stores->setSyncEachWrite(true);
        at(StartupStep::RegisterRecordTypes);
        registerRecordTypes(m_stores->registry());
        at(StartupStep::InitNotifications);
        NotificationService::instance().init();
        at(StartupStep::StartReminders, storenames::MeetingItems);
        MeetingReminderEngine::instance().start(*m_stores, m_clock);
        at(StartupStep::OpenTaskCategories, storenames::TaskCategories);
        m_stores->openTyped<TaskCategory>(storenames::TaskCategories);
        at(StartupStep::OpenAppointments, storenames::AppointmentsBox);
        m_stores->openTyped<AppointmentModel>(storenames::AppointmentsBox);
        at(StartupStep::SeedTaskCategories, storenames::TaskCategories);
        seedDefaultTaskCategoriesIfEmpty();
        return std::nullopt;
    } catch (const StoreLockedError& e) {
        // C++ takes the first handler that matches, so those that copy extra details stand ahead
        // of the general ones.
        failure.message = e.message();
        failure.lockedByAnotherProcess = true;
        failure.lockHolder = e.holderProgram();
        failure.lockHolderPid = e.holderPid();
    } catch (const StoreFileError& e) {
        failure.message = e.message();
        failure.refusedFilePath = QDir::toNativeSeparators(e.path());
        failure.osError = e.errorNumber();
    } catch (const AppError& e) {
        failure.message = e.message();
    } catch (const std::exception& e) {
        failure.message = QString::fromLocal8Bit(e.what());
    }
    // Close what was opened so the stores are free for a copy that does run,
    // and so nothing later can write to them.
    shutDown();
    return failure;
}

void Startup::shutDown() {
    if (!m_stores) return;
    // The engine is a shared instance that was given these stores, so it is detached before they
    // are closed and destroyed.
    MeetingReminderEngine::instance().detach();
    m_stores->closeAll();
    m_stores.reset();
}

void Startup::seedDefaultTaskCategoriesIfEmpty() {
    const TypedStore<TaskCategory> tasks = m_stores->typed<TaskCategory>(storenames::TaskCategories);
    // One existing task is enough to leave the catalogue alone; a user who deleted every task gets
    // the starter set again at the next start.
    if (tasks.isNotEmpty()) return;
    for (const auto& task : seedcatalogues::atFirstStart()) tasks.add(task);
}
