#include "commands.h"

#include "meetings/notificationservice.h"
#include "platform/freedesktopnotifier.h"

#include <cstdio>
#include <exception>
#include <optional>

// Shows one notification now, as the app would. The operating system's
// timers run this at a reminder's instant, when the app may not be running.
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
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "notify: %s\n", e.what());
        return 1;
    }
}
