#include "appshell.h"

#include "apptray.h"
#include "awayquestion.h"
#include "comingback.h"
#include "featurescreens.h"
#include "homepage.h"
#include "recordingchips.h"
#include "startupreport.h"
#include "traywatcher.h"

#include "meetings/meetingreminderengine.h"
#include "meetings/notificationservice.h"
#include "platform/clock.h"
#include "platform/desktopidlesource.h"
#include "platform/desktopnotificationfacility.h"
#include "platform/freedesktopnotifier.h"
#include "platform/inprocessscheduler.h"
#include "platform/logindsleepwatcher.h"
#include "platform/systemdtimerscheduler.h"
#include "time/idlewatch.h"
#include "time/recordingcontroller.h"
#include "time/recordingguard.h"
#include "ui/page.h"
#include "ui/screenstack.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

// The services that need a desktop session: the notification server, the
// operating system's timers (with the in-process fallback) and the sleep
// watcher.
struct DesktopSession {
    DesktopSession(const QString& cliProgram, Clock& clock)
        : osTimers(cliProgram),
          inProcessTimers(notifier, clock),
          notifications(
              notifier, osTimers, [this] { return osTimers.isAvailable(); }, inProcessTimers, clock) {}

    FreedesktopNotifier notifier;
    SystemdTimerScheduler osTimers;
    InProcessScheduler inProcessTimers;
    DesktopNotificationFacility notifications;
    LogindSleepWatcher sleepWatcher;
    DesktopIdleSource idleSource;
};

namespace {
RecordingController& recorder() { return RecordingController::instance(); }

// A store that cannot be opened now is reported by the meetings screen.
template <typename F>
void tellReminders(F&& f) {
    try {
        f(MeetingReminderEngine::instance());
    } catch (const std::exception&) {}
}
}  // namespace

AppShell::AppShell(const QString& storeDirectory, Clock& clock, Desktop desktop, const QString& cliProgram)
    : m_clock(clock),
      m_startup(storeDirectory, clock),
      m_autostart(AutostartEntry::userAutostartDirectory(), QCoreApplication::applicationFilePath()) {
    if (desktop == Desktop::Session) {
        m_session = std::make_unique<DesktopSession>(cliProgram, clock);
        NotificationService::instance().attach(&m_session->notifications, &clock);
    }
}

AppShell::~AppShell() {
    recorder().setAwayHandler(nullptr);
    if (m_session) NotificationService::instance().attach(nullptr, nullptr);
}

std::optional<StartupFailure> AppShell::openStores() {
    if (auto failure = m_startup.run()) return failure;
    recorder().setClock(&m_clock);
    m_trayModel = std::make_unique<TrayModel>(recorder(), m_startup.stores(), m_clock);
    m_actions = std::make_unique<DesktopActions>(m_window, *m_trayModel, recorder(), m_startup.stores());
    return std::nullopt;
}

void AppShell::listenForSecondStarts() {
    m_instanceChannel.listen(m_startup.storeDirectory());
    QObject::connect(&m_instanceChannel, &InstanceChannel::showRequested, &m_window,
                     [this] { m_actions->bringToFront(); });
    m_instanceChannel.setHandler([this](const InstanceChannel::Request& r) { return m_actions->handle(r); });
}

void AppShell::resolveStoredRecording() {
    m_actions->setStartupQuestionOpen(true);
    comingback::resolveStoredRecording(recorder(), m_startup.stores(), m_clock, m_startup.storeDirectory());
    m_actions->setStartupQuestionOpen(false);
}

void AppShell::showWindow() {
    m_window.show();
    m_window.raise();
    m_window.activateWindow();

    if (m_session) {
        m_trayWatcher = std::make_unique<TrayWatcher>();
        QObject::connect(m_trayWatcher.get(), &TrayWatcher::availabilityChanged, &m_window,
                         [this](bool available) { followTray(available); });
        followTray(m_trayWatcher->isAvailable());
        m_window.setCloseGuard([this] {
            const bool trayShown = m_tray && m_trayWatcher->isAvailable();
            const bool mayClose = m_quitting || AppTray::confirmWindowClose(&m_window, *m_trayModel, trayShown);
            if (mayClose && trayShown) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            return mayClose;
        });

        // After the machine slept while recording, the user decides about the
        // time away once the event loop runs again (not inside the timer's tick).
        LogindSleepWatcher& sleep = m_session->sleepWatcher;
        QObject::connect(&sleep, &LogindSleepWatcher::goingToSleep, &m_window, [] { recorder().noteGoingToSleep(); });
        QObject::connect(&sleep, &LogindSleepWatcher::shuttingDown, &m_window, [] { recorder().saveLastSeen(); });
        QObject::connect(&sleep, &LogindSleepWatcher::wokeUp, &m_window, [] {
            recorder().noteWokeUp();
            // The reminder timer did not run while the machine slept.
            tellReminders([](MeetingReminderEngine& e) { e.notifyMeetingsChanged(); });
        });
    }
    recorder().setAwayHandler([this](const away::Gap&) {
        QTimer::singleShot(0, &m_window, [this] {
            awayquestion::ask(recorder(), m_startup.stores(), m_clock, m_window.isVisible() ? &m_window : nullptr);
        });
    });
    // Away from an awake machine: the same question once input resumes.
    if (m_session) m_idleWatch = std::make_unique<IdleWatch>(recorder(), m_session->idleSource);

    m_fileDialogs.setParentWidget(&m_window);
    m_context.emplace(AppContext{m_startup.stores(), m_clock, m_urlOpener, m_fileDialogs, recorder(),
                                 NotificationService::instance(), MeetingReminderEngine::instance()});
    m_home = new HomePage(featureScreens(*m_context, &m_autostart));
    m_window.setHome(m_home);
    m_actions->setHome(m_home);
    installRecordingChips(*m_home, *m_window.screenStack(), recorder(), m_startup.stores());
    // A store that passed over damaged bytes opened with the rest: say so once.
    if (const QString damage = describeSkippedDamageAtStart(m_startup.stores()); !damage.isEmpty()) {
        QPointer<HomePage> home(m_home);
        QTimer::singleShot(0, m_home, [home, damage] {
            if (home) home->showSnackBar(damage, 12000);
        });
    }

    if (m_session) {
        // A reminder's buttons: open the meeting's day, or show it again in
        // five minutes (while the app runs).
        m_actions->setSnoozeScheduler(&m_session->inProcessTimers, &m_clock);
        // Reminders are handed to systemd in the background; a failure is
        // told on the screen the user is on.
        QObject::connect(&m_session->osTimers, &SystemdTimerScheduler::failed, &m_window,
                         [this](const QString& message) {
                             if (Page* top = m_window.screenStack()->top()) top->showSnackBar(message, 6000);
                         });
        QObject::connect(&m_session->notifier, &FreedesktopNotifier::actionInvoked, &m_window,
                         [this](const QString& action, const FreedesktopNotifier::Shown& n) {
                             m_actions->reminderAction(action, n);
                         });
        // Reminders run only while the app is in the foreground.
        QObject::connect(qApp, &QGuiApplication::applicationStateChanged, &m_window, [](Qt::ApplicationState state) {
            tellReminders([state](MeetingReminderEngine& e) { e.setForeground(state == Qt::ApplicationActive); });
        });
    }
}

// The tray keeps a recording going without the window; with a tray the app
// ends when the window really closes, not when it hides. A panel may come
// after the app, or go and come back. The icon is made the first time a tray
// is there and then kept: Qt docks it again by itself when a tray comes back
// (making a new one then would race Qt's own re-docking).
void AppShell::followTray(bool available) {
    if (available && !m_tray) {
        m_tray = std::make_unique<AppTray>(*m_trayModel, recorder());
        QObject::connect(m_tray.get(), &AppTray::openRequested, &m_window, &MainWindow::bringToFront);
        QObject::connect(m_tray.get(), &AppTray::quitRequested, &m_window, [this] {
            if (!confirmCloseWhileRecording(recorder(), m_window.isVisible() ? &m_window : nullptr)) return;
            m_quitting = true;
            QCoreApplication::quit();  // closes the window first, through the guard
        });
        m_tray->show();
    }
    QApplication::setQuitOnLastWindowClosed(!available);
    // A window hidden in the tray would be out of reach.
    if (!available && !m_window.isVisible()) m_window.bringToFront();
}
