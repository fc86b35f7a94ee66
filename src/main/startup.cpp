#include "startup.h"

#include "meetings/meetingreminderengine.h"
#include "meetings/notificationservice.h"
#include "model/appointmentmodel.h"
#include "model/recordtypes.h"
#include "model/taskcategory.h"
#include "store/storemanager.h"

#include <QDir>
#include <exception>

const QString Startup::TaskStore = QStringLiteral("taskCategories");
const QString Startup::AppointmentStore = QStringLiteral("appointmentsBox");
const QString Startup::MeetingStore = QStringLiteral("meetingItems");

namespace {
QString storeFile(const QString& directory, const QString& name) {
    return QDir::toNativeSeparators(directory + QLatin1Char('/') + name.toLower() + QLatin1Char('.') +
                                    Store::FileExtension);
}
}  // namespace

Startup::Startup(QString storeDirectory, const Clock& clock) : m_directory(std::move(storeDirectory)), m_clock(clock) {}

Startup::~Startup() { shutDown(); }

std::optional<StartupFailure> Startup::run() {
    StartupFailure failure;
    auto at = [&](StartupStep step, const QString& store = QString()) {
        failure.step = step;
        failure.storeName = store;
        failure.storeFilePath = store.isEmpty() ? QString() : storeFile(m_directory, store);
    };
    try {
        at(StartupStep::OpenStoreFolder);
        m_stores = std::make_unique<StoreManager>(m_directory);
        at(StartupStep::RegisterRecordTypes);
        registerRecordTypes(m_stores->registry());
        at(StartupStep::InitNotifications);
        NotificationService::instance().init();
        at(StartupStep::StartReminders, MeetingStore);
        MeetingReminderEngine::instance().start(*m_stores, m_clock);
        at(StartupStep::OpenTaskCategories, TaskStore);
        m_stores->openTyped<TaskCategory>(TaskStore);
        at(StartupStep::OpenAppointments, AppointmentStore);
        m_stores->openTyped<AppointmentModel>(AppointmentStore);
        at(StartupStep::SeedTaskCategories, TaskStore);
        seedDefaultTaskCategoriesIfEmpty();
        return std::nullopt;
    } catch (const StoreLockedError& e) {
        failure.message = e.message();
        failure.lockedByAnotherProcess = true;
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
    MeetingReminderEngine::instance().detach();
    m_stores->closeAll();
    m_stores.reset();
}

void Startup::seedDefaultTaskCategoriesIfEmpty() {
    const TypedStore<TaskCategory> tasks = m_stores->typed<TaskCategory>(TaskStore);
    if (tasks.isNotEmpty()) return;
    struct Seed {
        const char* name;
        quint32 color;
        bool teaching;
    };
    static const Seed seeds[] = {
        {"Teaching", 0xFF2196F3, true},
        {"Research", 0xFF4CAF50, false},
        {"Supervision", 0xFF9C27B0, false},
        {"Media", 0xFFFF9800, false},
    };
    for (const Seed& seed : seeds) {
        auto task = std::make_shared<TaskCategory>(
            QString::fromLatin1(seed.name), std::nullopt, seed.color, std::nullopt,
            seed.teaching ? defaultTeachingActivities() : defaultGenericActivities());
        tasks.add(task);
    }
}

QList<ActivityTag> Startup::defaultTeachingActivities() {
    return {
        ActivityTag(QStringLiteral("Not Classified"), std::nullopt, true),
        ActivityTag(QStringLiteral("Student comms"), std::nullopt, true),
        ActivityTag(QStringLiteral("Facilitator comms"), std::nullopt, true),
        ActivityTag(QStringLiteral("Marking"), std::nullopt, true),
        ActivityTag(QStringLiteral("Assessment admin"), std::nullopt, true),
        ActivityTag(QStringLiteral("Prep / development"), std::nullopt, true),
        ActivityTag(QStringLiteral("Meetings"), std::nullopt, false),
        ActivityTag(QStringLiteral("Delivery"), std::nullopt, false),
        ActivityTag(QStringLiteral("General admin"), std::nullopt, false),
    };
}

QList<ActivityTag> Startup::defaultGenericActivities() {
    return {
        ActivityTag(QStringLiteral("Not Classified"), std::nullopt, true),
        ActivityTag(QStringLiteral("Meetings"), std::nullopt, true),
        ActivityTag(QStringLiteral("Email / comms"), std::nullopt, true),
        ActivityTag(QStringLiteral("Admin / compliance"), std::nullopt, true),
        ActivityTag(QStringLiteral("Writing"), std::nullopt, false),
        ActivityTag(QStringLiteral("Analysis"), std::nullopt, false),
    };
}
