#include "cliargs.h"
#include "commands.h"

#include "meetings/notificationservice.h"
#include "platform/freedesktopnotifier.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <optional>

namespace {
// Longest a reminder is waited on: by then the meeting is long over.
constexpr int LongestWaitMs = 12 * 60 * 60 * 1000;

// The app beside plumwick-cli (installed) or in its folder of the build tree.
QString appProgram() {
    const QDir here = QFileInfo(cli::cliProgram()).absoluteDir();
    for (const QString& candidate :
         {here.filePath(QStringLiteral("plumwick")), here.filePath(QStringLiteral("../main/plumwick"))}) {
        const QFileInfo f(candidate);
        if (f.isFile() && f.isExecutable()) return f.canonicalFilePath();
    }
    return QStringLiteral("plumwick");
}

// Opens the app (or brings the running copy forward) on the reminder's meeting.
void openApp(const std::optional<QString>& meetingId) {
    QStringList args;
    if (meetingId && !meetingId->isEmpty()) args << QStringLiteral("--meeting") << *meetingId;
    if (!QProcess::startDetached(appProgram(), args))
        std::fprintf(stderr, "notify: could not start %s\n", qPrintable(appProgram()));
}
}  // namespace

// Shows one notification now, as the app would. The operating system's
// timers run this at a reminder's instant, when the app may not be running.
// Where the server offers actions it stays until the notification goes, to
// carry out what the user picks: a click or "Open meeting" opens the app,
// "Snooze 5 minutes" shows it again five minutes later.
int runNotify(const QStringList& args) {
    std::optional<int> id;
    std::optional<QString> title, body, payload;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "notify: %s needs a value\n", qPrintable(a));
            return 2;
        }
        const QString& v = args.at(++i);
        if (a == QLatin1String("--id")) {
            bool ok = false;
            const int n = v.toInt(&ok);
            if (!ok || n < 0) {
                std::fprintf(stderr, "notify: --id must be a non-negative integer\n");
                return 2;
            }
            id = n;
        } else if (a == QLatin1String("--title")) {
            title = v;
        } else if (a == QLatin1String("--body")) {
            body = v;
        } else if (a == QLatin1String("--payload")) {
            payload = v;
        } else {
            std::fprintf(stderr, "notify: unknown option %s\n", qPrintable(a));
            return 2;
        }
    }
    if (!id || !title || !body) {
        std::fprintf(stderr, "notify: --id, --title and --body are required\n");
        return 2;
    }
    try {
        FreedesktopNotifier notifier;
        notifier.initialise(NotificationService::settings());
        notifier.show(*id, *title, *body, payload);
        if (!notifier.supportsActions()) return 0;

        QEventLoop loop;
        QTimer snooze;
        snooze.setSingleShot(true);
        // The notification goes once an action is chosen, on servers that
        // keep it too; a snooze waits for its time, anything else is done.
        QObject::connect(&notifier, &FreedesktopNotifier::actionInvoked, &loop,
                         [&](const QString& action, const FreedesktopNotifier::Shown& shown) {
                             notifier.close(shown.id);
                             if (action == FreedesktopNotifier::SnoozeAction) {
                                 snooze.start(FreedesktopNotifier::SnoozeMinutes * 60'000);
                             } else {
                                 openApp(shown.payload);
                                 loop.quit();
                             }
                         });
        QObject::connect(&notifier, &FreedesktopNotifier::closed, &loop, [&] {
            if (!snooze.isActive()) loop.quit();
        });
        QObject::connect(&snooze, &QTimer::timeout, &loop, [&] {
            try {
                notifier.show(*id, *title, *body, payload);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "notify: %s\n", e.what());
                loop.quit();
            }
        });
        QTimer::singleShot(LongestWaitMs, &loop, &QEventLoop::quit);
        loop.exec();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "notify: %s\n", e.what());
        return 1;
    }
}
