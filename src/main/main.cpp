#include "appidentity.h"
#include "appshell.h"
#include "commandline.h"
#include "desktopactions.h"
#include "instancechannel.h"
#include "mainwindow.h"
#include "startupfailuredialog.h"
#include "startupreport.h"

#include "platform/applocale.h"
#include "platform/clock.h"
#include "platform/localzone.h"
#include "platform/terminationsignals.h"
#include "time/recordingcontroller.h"
#include "time/recordingpersistence.h"
#include "ui/theme.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

#include <cstdio>
#include <optional>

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
        if (version)
            std::printf("plumwick %s\n", appidentity::Version);
        else
            std::fputs(qPrintable(CommandLine::usage()), stdout);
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
    app.setApplicationName(QString::fromLatin1(appidentity::Title));
    app.setApplicationVersion(QString::fromLatin1(appidentity::Version));
    // Ties the window to the installed menu entry (Wayland app id, startup notice).
    app.setDesktopFileName(QString::fromLatin1(appidentity::Id));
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

    SystemClock clock;
    AppShell shell(storeDirectory, clock, AppShell::Desktop::Session, cliProgram());
    // A start-up that fails (e.g. a second copy) shows its message alone,
    // without an empty window behind it.
    if (const auto failure = shell.openStores()) {
        QMessageBox* box = showStartupFailure(nullptr, describeStartupFailure(*failure, shell.storeDirectory()));
        QObject::connect(box, &QMessageBox::finished, &app, &QApplication::quit);
        app.exec();
        return 1;
    }
    shell.listenForSecondStarts();
    shell.resolveStoredRecording();
    // Ended while start-up's question was open: it stays unanswered for the next start.
    if (terminated) return 0;
    shell.showWindow();

    // What this start was asked to do, now that the app runs.
    switch (commandLine.action) {
    case CommandLine::Action::StartLast: std::printf("%s\n", qPrintable(shell.actions().startLast())); break;
    case CommandLine::Action::Stop: std::printf("%s\n", qPrintable(shell.actions().stop())); break;
    case CommandLine::Action::OpenMeeting: shell.actions().openMeeting(commandLine.meetingId); break;
    default: break;
    }
    std::fflush(stdout);

    return app.exec();
}
