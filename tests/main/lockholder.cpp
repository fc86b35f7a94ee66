// Usage: pw_lock_holder [--as PROGRAM] DIR STORE...
// PROGRAM: who the lock files name as the holder (default: pw_lock_holder).
#include "model/recordtypes.h"
#include "store/storemanager.h"
#include "support/registeredstores.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <iostream>
#include <string>

// Holds the named stores open until standard input ends. The exit code is 2 for missing arguments,
// 1 for an exception and 0 otherwise.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    QString owner;
    if (args.size() > 2 && args.at(1) == QLatin1String("--as")) {
        owner = args.at(2);
        // Drops the option and its value, so DIR is at index 1 and the first store at index 2
        // either way.
        args.remove(1, 2);
    }
    if (args.size() < 3) return 2;
    try {
        RegisteredStores stores(args.at(1));
        // The owner is set before the first store is opened.
        if (!owner.isEmpty()) stores.setLockOwner(owner);
        for (qsizetype i = 2; i < args.size(); ++i) stores.open(args.at(i));
        std::printf("ready\n");
        // Output to a pipe is buffered, so without the flush a waiting parent process would not
        // see the line.
        std::fflush(stdout);
        std::string line;
        // Blocks until end of input; the lines themselves are ignored.
        while (std::getline(std::cin, line)) {}
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
