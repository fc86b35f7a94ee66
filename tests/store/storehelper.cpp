// Opens a store in another process, for the tests that need two processes:
//   pw_store_helper hold DIR NAME    opens the store, prints "open", waits for stdin to close
//   pw_store_helper write DIR NAME   adds one time entry, local 2026-03-07 10:00:00.250, prints its key
//   pw_store_helper replace DIR N    replaces the stores of storesetfixture.h, killing itself (SIGKILL)
//                                    just before the change's disk step N (1 the first); prints the
//                                    number of steps when it lives to the end
#include "storesetfixture.h"

#include "model/appointmentmodel.h"
#include "model/recordtypes.h"
#include "store/storemanager.h"
#include "support/registeredstores.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) return 2;
    try {
        RegisteredStores manager(args[2]);
        if (args[1] == QLatin1String("hold")) {
            manager.open(args[3]);
            std::printf("open\n");
            std::fflush(stdout);
            char buf[64];
            while (std::fread(buf, 1, sizeof buf, stdin) > 0) {}
            return 0;
        }
        if (args[1] == QLatin1String("write")) {
            auto entries = manager.openTyped<AppointmentModel>(args[3]);
            const QDateTime start(QDate(2026, 3, 7), QTime(10, 0, 0, 250));
            const qint64 key =
                entries.add(std::make_shared<AppointmentModel>(start, start.addSecs(1800), "t", std::nullopt, "a"));
            std::printf("%lld %lld\n", static_cast<long long>(key), static_cast<long long>(start.toMSecsSinceEpoch()));
            return 0;
        }
        if (args[1] == QLatin1String("replace")) {
            const int killAt = args[3].toInt();
            int steps = 0;
            manager.setFileFaultForTesting([&](FileStep, const QString&) {
                if (++steps == killAt) std::raise(SIGKILL);
            });
            manager.replaceAll(storeset::newContent());
            std::printf("%d\n", steps);
            return 0;
        }
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 2;
}
