#include "cliargs.h"
#include "commands.h"

#include "platform/localzone.h"

#include <QCoreApplication>
#include <cstdio>

// plumwick-cli-desktop: the plumwick-cli commands that need the desktop's
// libraries (D-Bus for reminders, libical). plumwick-cli runs it as
//   plumwick-cli-desktop --cli PATH COMMAND [ARGS...]
// where PATH is plumwick-cli itself, which the system's timers run.
namespace {
struct Command {
    const char* name;
    int (*run)(const QStringList&);
};

const Command commands[] = {
    {"restore", runRestore},      {"wipe", runWipe}, {"notify", runNotify}, {"ics-import", runIcsImport},
    {"ics-export", runIcsExport},
};
}  // namespace

int main(int argc, char** argv) {
    pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() < 3 || args.first() != QLatin1String("--cli")) {
        std::fprintf(stderr, "plumwick-cli-desktop: run by plumwick-cli (see plumwick-cli --help)\n");
        return cli::BadInput;
    }
    cli::setCliProgram(args.at(1));
    const QString name = args.at(2);
    args = args.mid(3);
    for (const Command& c : commands) {
        if (name == QLatin1String(c.name)) return c.run(args);
    }
    std::fprintf(stderr, "plumwick-cli: unknown command \"%s\" (see --help)\n", qPrintable(name));
    return cli::BadInput;
}
