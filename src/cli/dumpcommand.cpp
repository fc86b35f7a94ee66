#include "commands.h"

#include <cstdio>

int runDump(const QStringList&) {
    std::fprintf(stderr, "plumwick-cli: dump is not available yet\n");
    return 2;
}

int runGenerateDemo(const QStringList&) {
    std::fprintf(stderr, "plumwick-cli: generate-demo is not available yet\n");
    return 2;
}
