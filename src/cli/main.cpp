#include "commands.h"

#include "platform/localzone.h"

#include <QCoreApplication>
#include <cstdio>

namespace {
struct Command {
    const char* name;
    const char* usage;
    int (*run)(const QStringList&);
};

const Command commands[] = {
    {"dump", "dump FILE                      print every live entry of one store file", runDump},
    {"generate-demo",
     "generate-demo DIR [--days N] [--seed S] [--today YYYY-MM-DD]\n"
     "                                 write a demo catalogue and time entries",
     runGenerateDemo},
    {"csv",
     "csv KIND [--dir DIR] [--out FILE]   one CSV export (task-lookup, time-log, weekly,\n"
     "                                 daily-detailed, daily-by-task)",
     runCsv},
    {"backup", "backup [--dir DIR] [--out FILE]   the JSON backup", runBackup},
    {"restore", "restore FILE [--dir DIR]       restore a JSON backup", runRestore},
    {"summary",
     "summary [--dir DIR] [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--level task|subtask|activity]\n"
     "        [--top N] [--no-not-classified]   the workload summary of a span",
     runSummary},
    {"wipe", "wipe --yes [--dir DIR]         delete all data and restore the built-in catalogue", runWipe},
    {"notify", "notify --id N --title T --body B [--payload P]   show one desktop notification now", runNotify},
    {"ics-import", "ics-import FILE [--dir DIR]    import the meetings of an iCalendar file", runIcsImport},
    {"ics-export",
     "ics-export [--dir DIR] [--out FILE] [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--entries]\n"
     "                                 meetings (or time entries) as an iCalendar file",
     runIcsExport},
};

void usage(FILE* out) {
    std::fprintf(out, "usage: plumwick-cli COMMAND [ARGS...]\n\ncommands:\n");
    for (const Command& c : commands) std::fprintf(out, "  %s\n", c.usage);
}
}  // namespace

int main(int argc, char** argv) {
    pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        usage(args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    const QString name = args.takeFirst();
    for (const Command& c : commands) {
        if (name == QLatin1String(c.name)) return c.run(args);
    }
    std::fprintf(stderr, "plumwick-cli: unknown command \"%s\" (see --help)\n", qPrintable(name));
    return 2;
}
