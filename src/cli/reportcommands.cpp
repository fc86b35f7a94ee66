#include "commands.h"

#include <cstdio>

namespace {
int notYet(const char* name) {
    std::fprintf(stderr, "plumwick-cli: %s is not available yet\n", name);
    return 2;
}
}  // namespace

int runCsv(const QStringList&) { return notYet("csv"); }
int runBackup(const QStringList&) { return notYet("backup"); }
int runRestore(const QStringList&) { return notYet("restore"); }
int runSummary(const QStringList&) { return notYet("summary"); }
int runWipe(const QStringList&) { return notYet("wipe"); }
