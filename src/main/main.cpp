#include "appinformationpage.h"
#include "apptray.h"
#include "autostartentry.h"
#include "awayquestion.h"
#include "comingback.h"
#include "commandline.h"
#include "desktopactions.h"
#include "featurescreens.h"
#include "homepage.h"
#include "instancechannel.h"
#include "mainwindow.h"
#include "recordingchips.h"
#include "startup.h"
#include "startupfailuredialog.h"
#include "startupreport.h"
#include "traymodel.h"
#include "traywatcher.h"

#include "meetings/meetingreminderengine.h"
#include "meetings/notificationservice.h"
#include "platform/applocale.h"
#include "platform/clock.h"
#include "platform/desktopnotificationfacility.h"
#include "platform/desktopurlopener.h"
#include "platform/freedesktopnotifier.h"
#include "platform/inprocessscheduler.h"
#include "platform/localzone.h"
#include "platform/logindsleepwatcher.h"
#include "platform/systemdtimerscheduler.h"
#include "platform/terminationsignals.h"
#include "platform/widgetfiledialogs.h"
#include "ui/appcontext.h"
#include "ui/theme.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>

#include "time/recordingcontroller.h"
#include "time/recordingguard.h"
#include "time/recordingpersistence.h"

namespace {
InstanceChannel::Request requestFor(const CommandLine& c) {
    switch (c.action) {
    case CommandLine::Action::StartLast: return {DesktopActions::StartLastCommand, QString()};
    case CommandLine::Action::Stop: return {DesktopActions::StopCommand, QString()};
    case CommandLine::Action::OpenMeeting: return {DesktopActions::MeetingCommand, c.meetingId};
    default: return {InstanceChannel::Show, QString()};
    }
}

QStringList arguments(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    return args;
}

bool asksRunningCopy(const CommandLine& c) {
    using A = CommandLine::Action;
    return c.action == A::StartLast || c.action == A::Stop || c.action == A::OpenMeeting;
}

// Hands the request to the copy that runs on the user's store folder; the
// exit status when that settles it (also: nothing runs and nothing was left
// recording, so there is nothing to stop).
std::optional<int> handOver(const CommandLine& c) {
    const QString storeDirectory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (const auto reply = InstanceChannel::send(storeDirectory, requestFor(c))) {
        if (c.action != CommandLine::Action::Open) std::printf("%s\n", qPrintable(*reply));
        return 0;
    }
    if (c.action == CommandLine::Action::Stop && !RecordingPersistence(storeDirectory).load()) {
        std::printf("Not recording\n");
        return 0;
    }
    return std::nullopt;
}

// plumwick-cli beside the app, or in its own folder of the build tree; the
// operating system's reminder timers run its notify command.
QString cliProgram() {
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString& candidate :
         {here.filePath(QStringLiteral("plumwick-cli")), here.filePath(QStringLiteral("../cli/plumwick-cli"))}) {
        const QFileInfo f(candidate);
        if (f.isFile() && f.isExecutable()) return f.canonicalFilePath();
    }
    return QString();
}
}  // namespace

int main(int argc, char** argv) {
    pinLocalTimeZone();
    // Help and version need no display.
    if (CommandLine::asksForText(argc, argv)) {
        const bool version = CommandLine::parse(arguments(argc, argv)).action == CommandLine::Action::Version;
        std::fputs(version ? "plumwick 1.1\n" : qPrintable(CommandLine::usage()), stdout);
        return 0;
    }
    // A request for the running copy needs no display (a shortcut, a script
    // over ssh): it is handed over before one is opened.
    if (const CommandLine early = CommandLine::parse(arguments(argc, argv)); asksRunningCopy(early)) {
        QCoreApplication probe(argc, argv);
        if (const std::optional<int> status = handOver(early)) return *status;
    }
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    const CommandLine commandLine = CommandLine::parse(app.arguments().mid(1));
    if (commandLine.action == CommandLine::Action::Invalid) {
        std::fprintf(stderr, "plumwick: %s\n\n%s", qPrintable(commandLine.error), qPrintable(CommandLine::usage()));
        return 2;
    }
    QLocale::setDefault(appLocale());
    app.setApplicationName(QStringLiteral("Plum Wick's Time Management App"));
    app.setApplicationVersion(QStringLiteral("1.1"));
    // Ties the window to the installed menu entry (Wayland app id, startup notice).
    app.setDesktopFileName(QStringLiteral("com.plumwick.timemanagement"));
    app.setWindowIcon(MainWindow::appIcon());
    theme::apply(app);

    // SIGTERM, SIGINT and SIGHUP end the app through the event loop, so the
    // running recording's last second is written like at any quit.
    TerminationSignals termination;
    bool terminated = false;
    QObject::connect(&termination, &TerminationSignals::received, &app, [&terminated] {
        terminated = true;
        QCoreApplication::exit(0);  // no questions: the window's close guard is not asked
    });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app,
                     [] { RecordingController::instance().saveLastSeen(); });

    // One window per store folder: a second start hands its request to the
    // running copy and ends. A copy that does not answer leaves it to the locks.
    const QString storeDirectory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (const std::optional<int> status = handOver(commandLine)) return *status;

    // Declared before the window so that they outlive the screens built on them.
    SystemClock clock;
    Startup startup(storeDirectory, clock);
    DesktopUrlOpener urlOpener;
    WidgetFileDialogs fileDialogs;
    std::optional<AppContext> context;
    AutostartEntry autostart(AutostartEntry::userAutostartDirectory(), QCoreApplication::applicationFilePath());

    FreedesktopNotifier notifier;
    SystemdTimerScheduler osTimers(cliProgram());
    InProcessScheduler inProcessTimers(notifier, clock);
    DesktopNotificationFacility notifications(
        notifier, osTimers, [&osTimers] { return osTimers.isAvailable(); }, inProcessTimers, clock);
    NotificationService::instance().attach(&notifications, &clock);

    // A start-up that fails (e.g. a second copy) shows its message alone,
    // without an empty window behind it.
    if (const auto failure = startup.run()) {
        QMessageBox* box = showStartupFailure(nullptr, describeStartupFailure(*failure, startup.storeDirectory()));
        QObject::connect(box, &QMessageBox::finished, &app, &QApplication::quit);
        app.exec();
        return 1;
    }

    RecordingController::instance().setClock(&clock);
    MainWindow window;
    TrayModel trayModel(RecordingController::instance(), startup.stores(), clock);
    DesktopActions actions(window, trayModel, RecordingController::instance(), startup.stores());

    // Listening before start-up's question: a second start meanwhile brings
    // the question forward instead of finding no one.
    InstanceChannel instanceChannel;
    instanceChannel.listen(startup.storeDirectory());
    QObject::connect(&instanceChannel, &InstanceChannel::showRequested, &app, [&actions] { actions.bringToFront(); });
    instanceChannel.setHandler([&actions](const InstanceChannel::Request& r) { return actions.handle(r); });

    // A recording that was running when the app last ended goes on from its
    // original start, unless the app was away long enough to ask first.
    actions.setStartupQuestionOpen(true);
    comingback::resolveStoredRecording(RecordingController::instance(), startup.stores(), clock,
                                       startup.storeDirectory());
    actions.setStartupQuestionOpen(false);
    // Ended while the question was open: it stays unanswered for the next start.
    if (terminated) return 0;

    window.show();
    window.raise();
    window.activateWindow();

    // The tray keeps a recording going without the window; with a tray the app
    // ends when the window really closes, not when it hides. A panel may come
    // after the app, or go and come back. The icon is made the first time a
    // tray is there and then kept: Qt docks it again by itself when a tray
    // comes back (making a new one then would race Qt's own re-docking).
    std::unique_ptr<AppTray> tray;
    TrayWatcher trayWatcher;
    bool quitting = false;
    auto followTray = [&](bool available) {
        if (available && !tray) {
            tray = std::make_unique<AppTray>(trayModel, RecordingController::instance());
            QObject::connect(tray.get(), &AppTray::openRequested, &window, &MainWindow::bringToFront);
            QObject::connect(tray.get(), &AppTray::quitRequested, &app, [&] {
                if (!confirmCloseWhileRecording(RecordingController::instance(),
                                                window.isVisible() ? &window : nullptr))
                    return;
                quitting = true;
                QCoreApplication::quit();  // closes the window first, through the guard
            });
            tray->show();
        }
        app.setQuitOnLastWindowClosed(!available);
        // A window hidden in the tray would be out of reach.
        if (!available && !window.isVisible()) window.bringToFront();
    };
    QObject::connect(&trayWatcher, &TrayWatcher::availabilityChanged, &app, followTray);
    followTray(trayWatcher.isAvailable());
    window.setCloseGuard([&] {
        const bool trayShown = tray && trayWatcher.isAvailable();
        const bool mayClose = quitting || AppTray::confirmWindowClose(&window, trayModel, trayShown);
        if (mayClose && trayShown) QTimer::singleShot(0, &app, &QCoreApplication::quit);
        return mayClose;
    });

    // After the machine slept while recording, the user decides about the
    // time away once the event loop runs again (not inside the timer's tick).
    LogindSleepWatcher sleepWatcher;
    QObject::connect(&sleepWatcher, &LogindSleepWatcher::goingToSleep, &app,
                     [] { RecordingController::instance().noteGoingToSleep(); });
    QObject::connect(&sleepWatcher, &LogindSleepWatcher::shuttingDown, &app,
                     [] { RecordingController::instance().saveLastSeen(); });
    QObject::connect(&sleepWatcher, &LogindSleepWatcher::wokeUp, &app, [] {
        RecordingController::instance().noteWokeUp();
        // The reminder timer did not run while the machine slept.
        try {
            MeetingReminderEngine::instance().notifyMeetingsChanged();
        } catch (const std::exception&) {
            // A store that cannot be opened now is reported by the meetings screen.
        }
    });
    RecordingController::instance().setAwayHandler([&](const away::Gap&) {
        QTimer::singleShot(0, &window, [&] {
            awayquestion::ask(RecordingController::instance(), startup.stores(), clock,
                              window.isVisible() ? &window : nullptr);
        });
    });

    fileDialogs.setParentWidget(&window);
    context.emplace(AppContext{startup.stores(), clock, urlOpener, fileDialogs, RecordingController::instance()});
    ScreenFactories screens = featureScreens(*context);
    screens[HomeDestination::AppInformation] = [&] {
        return new AppInformationPage(urlOpener, HomePage::VersionText, HomePage::WebsiteAddress, &autostart);
    };
    auto* home = new HomePage(*context, std::move(screens));
    window.setHome(home);
    actions.setHome(home);
    installRecordingChips(*home, *window.screenStack(), RecordingController::instance(), startup.stores());

    // A reminder's buttons: open the meeting's day, or show it again in five
    // minutes (while the app runs).
    actions.setSnoozeScheduler(&inProcessTimers, &clock);
    QObject::connect(
        &notifier, &FreedesktopNotifier::actionInvoked, &app,
        [&actions](const QString& action, const FreedesktopNotifier::Shown& n) { actions.reminderAction(action, n); });

    // Reminders run only while the app is in the foreground.
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &app, [](Qt::ApplicationState state) {
        try {
            MeetingReminderEngine::instance().setForeground(state == Qt::ApplicationActive);
        } catch (const std::exception&) {
            // A store that cannot be opened now is reported by the meetings screen.
        }
    });

    // What this start was asked to do, now that the app runs.
    switch (commandLine.action) {
    case CommandLine::Action::StartLast: std::printf("%s\n", qPrintable(actions.startLast())); break;
    case CommandLine::Action::Stop: std::printf("%s\n", qPrintable(actions.stop())); break;
    case CommandLine::Action::OpenMeeting: actions.openMeeting(commandLine.meetingId); break;
    default: break;
    }
    std::fflush(stdout);

    const int status = app.exec();
    RecordingController::instance().setAwayHandler(nullptr);
    NotificationService::instance().attach(nullptr, nullptr);
    return status;
}
