#include "homepage.h"
#include "mainwindow.h"
#include "startup.h"
#include "startupfailuredialog.h"
#include "startupreport.h"

#include "meetings/meetingreminderengine.h"
#include "platform/clock.h"
#include "platform/desktopurlopener.h"
#include "platform/widgetfiledialogs.h"
#include "ui/appcontext.h"
#include "ui/theme.h"

#include <QApplication>
#include <QMessageBox>
#include <QStandardPaths>
#include <optional>

#if defined(PW_HAVE_TIME_UI) && __has_include("time/timemanagementcalendarpage.h")
#include "time/timemanagementcalendarpage.h"
#define PW_WIRE_CALENDAR 1
#endif
#if defined(PW_HAVE_TASKS_UI) && __has_include("tasks/tasksettingspage.h")
#include "tasks/tasksettingspage.h"
#define PW_WIRE_TASK_SETTINGS 1
#endif

namespace {
// The feature screens in this build; the rest open as "coming soon".
ScreenFactories featureScreens(AppContext& context) {
    ScreenFactories f;
#ifdef PW_WIRE_CALENDAR
    f[HomeDestination::Calendar] = [&context] { return new TimeManagementCalendarPage(context); };
#endif
#ifdef PW_WIRE_TASK_SETTINGS
    f[HomeDestination::TaskSettings] = [&context] { return new TaskSettingsPage(context); };
#endif
    Q_UNUSED(context);
    return f;
}
}  // namespace

int main(int argc, char** argv) {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Plum Wick's Time Management App"));
    app.setApplicationVersion(QStringLiteral("1.1"));
    app.setWindowIcon(MainWindow::appIcon());
    theme::apply(app);

    // Declared before the window so that they outlive the screens built on them.
    SystemClock clock;
    Startup startup(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), clock);
    DesktopUrlOpener urlOpener;
    WidgetFileDialogs fileDialogs;
    std::optional<AppContext> context;

    MainWindow window;
    window.show();
    window.raise();
    window.activateWindow();

    if (const auto failure = startup.run()) {
        QMessageBox* box = showStartupFailure(&window, describeStartupFailure(*failure, startup.storeDirectory()));
        QObject::connect(box, &QMessageBox::finished, &app, &QApplication::quit);
        app.exec();
        return 1;
    }

    fileDialogs.setParentWidget(&window);
    context.emplace(AppContext{startup.stores(), clock, urlOpener, fileDialogs});
    window.setHome(new HomePage(*context, featureScreens(*context)));

    // Reminders run only while the app is in the foreground.
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &app, [](Qt::ApplicationState state) {
        try {
            MeetingReminderEngine::instance().setForeground(state == Qt::ApplicationActive);
        } catch (const std::exception&) {
            // A store that cannot be opened now is reported by the meetings screen.
        }
    });
    return app.exec();
}
