#pragma once

#include "autostartentry.h"
#include "desktopactions.h"
#include "instancechannel.h"
#include "mainwindow.h"
#include "startup.h"
#include "traymodel.h"

#include "platform/desktopurlopener.h"
#include "platform/widgetfiledialogs.h"
#include "ui/appcontext.h"

#include <memory>
#include <optional>

class AppTray;
class Clock;
class HomePage;
class IdleWatch;
class TrayWatcher;
struct DesktopSession;

// The running application assembled from its parts: the stores and the
// reminder machinery, the window with its home screen and recording chips,
// and — with a desktop session — the notification server, the operating
// system's reminder timers, the single-instance channel, the tray and the
// sleep watcher. main() and the start-up benchmark build one and take the
// same steps, in this order.
class AppShell {
public:
    // Session: the real desktop. Offscreen: no session services (the
    // start-up benchmark), the rest as in the application.
    enum class Desktop { Session, Offscreen };

    // cliProgram: what the operating system's reminder timers run.
    AppShell(const QString& storeDirectory, Clock& clock, Desktop desktop, const QString& cliProgram = QString());
    ~AppShell();
    AppShell(const AppShell&) = delete;
    AppShell& operator=(const AppShell&) = delete;

    // Opens the stores and starts the reminders; a failure is for the caller
    // to show alone, without an empty window behind it.
    std::optional<StartupFailure> openStores();
    // From now on a second start hands its request over (and brings a
    // question that is open to the front) instead of finding no one.
    void listenForSecondStarts();
    // A recording left running by the last run goes on from its start, or
    // asks first when the app was away long enough.
    void resolveStoredRecording();
    // Shows the window on the home screen, with the tray, the sleep watcher
    // and the reminders following the window's state.
    void showWindow();

    const QString& storeDirectory() const { return m_startup.storeDirectory(); }
    StoreManager& stores() { return m_startup.stores(); }
    MainWindow& window() { return m_window; }
    HomePage* home() const { return m_home; }
    TrayModel& trayModel() { return *m_trayModel; }
    DesktopActions& actions() { return *m_actions; }

private:
    void followTray(bool available);

    Clock& m_clock;
    Startup m_startup;
    DesktopUrlOpener m_urlOpener;
    WidgetFileDialogs m_fileDialogs;
    AutostartEntry m_autostart;
    std::unique_ptr<DesktopSession> m_session;  // null offscreen
    std::unique_ptr<IdleWatch> m_idleWatch;     // uses the session's idle source
    std::optional<AppContext> m_context;
    MainWindow m_window;
    std::unique_ptr<TrayModel> m_trayModel;
    std::unique_ptr<DesktopActions> m_actions;
    InstanceChannel m_instanceChannel;
    std::unique_ptr<TrayWatcher> m_trayWatcher;
    std::unique_ptr<AppTray> m_tray;
    HomePage* m_home = nullptr;
    bool m_quitting = false;
};
