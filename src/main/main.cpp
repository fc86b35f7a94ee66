#include "apptray.h"
#include "awayquestion.h"
#include "comingback.h"
#include "featurescreens.h"
#include "homepage.h"
#include "instancechannel.h"
#include "mainwindow.h"
#include "recordingchips.h"
#include "startup.h"
#include "startupfailuredialog.h"
#include "startupreport.h"
#include "traymodel.h"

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
#include "platform/widgetfiledialogs.h"
#include "ui/appcontext.h"
#include "ui/theme.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>
#include <memory>
#include <optional>

#include "time/recordingcontroller.h"
#include "time/recordingguard.h"

namespace {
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
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    QLocale::setDefault(appLocale());
    app.setApplicationName(QStringLiteral("Plum Wick's Time Management App"));
    app.setApplicationVersion(QStringLiteral("1.1"));
    // Ties the window to the installed menu entry (Wayland app id, startup notice).
    app.setDesktopFileName(QStringLiteral("com.plumwick.timemanagement"));
    app.setWindowIcon(MainWindow::appIcon());
    theme::apply(app);

    // One window per store folder: a second start shows the running copy's
    // window and ends. A copy that does not answer leaves it to the locks.
    const QString storeDirectory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (InstanceChannel::askRunningCopyToShow(storeDirectory)) return 0;

    // Declared before the window so that they outlive the screens built on them.
    SystemClock clock;
    Startup startup(storeDirectory, clock);
    DesktopUrlOpener urlOpener;
    WidgetFileDialogs fileDialogs;
    std::optional<AppContext> context;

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

    // A recording that was running when the app last ended goes on from its
    // original start, unless the app was away long enough to ask first.
    RecordingController::instance().setClock(&clock);
    comingback::resolveStoredRecording(RecordingController::instance(), startup.stores(), clock,
                                       startup.storeDirectory());

    MainWindow window;
    window.show();
    window.raise();
    window.activateWindow();

    InstanceChannel instanceChannel;
    instanceChannel.listen(startup.storeDirectory());
    QObject::connect(&instanceChannel, &InstanceChannel::showRequested, &window, &MainWindow::bringToFront);

    // The tray keeps a recording going without the window; with a tray the app
    // ends when the window really closes, not when it hides.
    TrayModel trayModel(RecordingController::instance(), startup.stores(), clock);
    std::unique_ptr<AppTray> tray;
    bool quitting = false;
    if (AppTray::isAvailable()) {
        tray = std::make_unique<AppTray>(trayModel, RecordingController::instance());
        QObject::connect(tray.get(), &AppTray::openRequested, &window, &MainWindow::bringToFront);
        QObject::connect(tray.get(), &AppTray::quitRequested, &app, [&] {
            if (!confirmCloseWhileRecording(RecordingController::instance(), window.isVisible() ? &window : nullptr))
                return;
            quitting = true;
            QCoreApplication::quit();  // closes the window first, through the guard
        });
        app.setQuitOnLastWindowClosed(false);
        tray->show();
    }
    window.setCloseGuard([&] {
        const bool mayClose = quitting || AppTray::confirmWindowClose(&window, trayModel, tray != nullptr);
        if (mayClose && tray) QTimer::singleShot(0, &app, &QCoreApplication::quit);
        return mayClose;
    });

    // After the machine slept while recording, the user decides about the
    // time away once the event loop runs again (not inside the timer's tick).
    LogindSleepWatcher sleepWatcher;
    QObject::connect(&sleepWatcher, &LogindSleepWatcher::goingToSleep, &app,
                     [] { RecordingController::instance().noteGoingToSleep(); });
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
    auto* home = new HomePage(*context, featureScreens(*context));
    window.setHome(home);
    installRecordingChips(*home, *window.screenStack(), RecordingController::instance(), startup.stores());

    // Reminders run only while the app is in the foreground.
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &app, [](Qt::ApplicationState state) {
        try {
            MeetingReminderEngine::instance().setForeground(state == Qt::ApplicationActive);
        } catch (const std::exception&) {
            // A store that cannot be opened now is reported by the meetings screen.
        }
    });
    const int status = app.exec();
    RecordingController::instance().setAwayHandler(nullptr);
    NotificationService::instance().attach(nullptr, nullptr);
    return status;
}
