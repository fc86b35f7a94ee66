// Usage: pw_lock_holder DIR STORE...
#include "model/recordtypes.h"
#include "store/storemanager.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) return 2;
    try {
        StoreManager stores(args.at(1));
        registerRecordTypes(stores.registry());
        for (qsizetype i = 2; i < args.size(); ++i) stores.open(args.at(i));
        std::printf("ready\n");
        std::fflush(stdout);
        std::string line;
        while (std::getline(std::cin, line)) {}
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
