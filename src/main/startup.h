#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

class Clock;
class StoreManager;

// The steps of start-up after the window is shown, in the order they run.
enum class StartupStep {
    OpenStoreFolder,
    RegisterRecordTypes,
    InitNotifications,
    StartReminders,
    OpenTaskCategories,
    OpenAppointments,
    SeedTaskCategories,
};

// Why start-up stopped: the step, the store it was working on (if any) and
// the error raised there.
struct StartupFailure {
    StartupStep step = StartupStep::OpenStoreFolder;
    QString storeName;      // e.g. "taskCategories"; empty for steps without a store
    QString storeFilePath;  // the store's file in the store folder
    QString message;        // the error's own text
    bool lockedByAnotherProcess = false;
    // Who holds the lock, as its lock file says ("plumwick" for the app);
    // empty when it does not say.
    QString lockHolder;
    qint64 lockHolderPid = 0;
    // A file the operating system refused to open, create or change, and its
    // error number; empty and 0 when something else stopped start-up.
    QString refusedFilePath;
    int osError = 0;
};

// Prepares the record stores and the reminder machinery, then makes sure a
// first-time user has a task catalogue. Each step completes before the next;
// the first failure stops the sequence, so nothing after it touches a store.
// Runs without any window, so tests drive it over a temporary folder.
class Startup {
public:
    Startup(QString storeDirectory, const Clock& clock);
    ~Startup();
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    // Runs every step; returns the failure that stopped it, if any. After a
    // failure the stores opened so far are closed again.
    std::optional<StartupFailure> run();

    const QString& storeDirectory() const { return m_directory; }
    // Valid after a successful run.
    StoreManager& stores() const { return *m_stores; }

private:
    void seedDefaultTaskCategoriesIfEmpty();
    void shutDown();

    QString m_directory;
    const Clock& m_clock;
    std::unique_ptr<StoreManager> m_stores;
};
