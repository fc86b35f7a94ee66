#include "cliargs.h"
#include "commands.h"

#include "platform/localzone.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// A command without `run` is carried out by the helper program (see
// runInHelper).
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
    {"restore", "restore FILE [--dir DIR]       restore a JSON backup", nullptr},
    {"summary",
     "summary [--dir DIR] [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--level task|subtask|activity]\n"
     "        [--top N] [--no-not-classified]   the workload summary of a span",
     runSummary},
    {"wipe", "wipe --yes [--dir DIR]         delete all data and restore the built-in catalogue", nullptr},
    {"notify", "notify --id N --title T --body B [--payload P]   show one desktop notification now", nullptr},
    {"ics-import", "ics-import FILE [--dir DIR]    import the meetings of an iCalendar file", nullptr},
    {"ics-export",
     "ics-export [--dir DIR] [--out FILE] [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--entries]\n"
     "                                 meetings (or time entries) as an iCalendar file",
     nullptr},
};

// The helper program: beside this one in the build tree, else where it is
// installed.
QString helperProgram() {
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString& candidate : {here.filePath(QStringLiteral("plumwick-cli-desktop")),
                                     here.filePath(QStringLiteral(PLUMWICK_CLI_HELPER_FROM_BINDIR))}) {
        const QFileInfo f(candidate);
        if (f.isFile() && f.isExecutable()) return f.absoluteFilePath();
    }
    return {};
}

// The commands that reach the desktop (reminders through D-Bus and the
// system's timers) or read and write iCalendar run in a helper program that
// links those libraries, so the others start without loading them. It gets
// the arguments as they came, and this program's path for the timers.
int runInHelper(int argc, char** argv) {
    const QString helper = helperProgram();
    if (helper.isEmpty())
        return cli::fail(cli::Failed, QStringLiteral("the helper program plumwick-cli-desktop is missing"));
    const QByteArray program = QFile::encodeName(helper);
    const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
    std::vector<char*> args{const_cast<char*>(program.constData()), const_cast<char*>("--cli"),
                            const_cast<char*>(self.constData())};
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    std::fflush(nullptr);
    ::execv(args[0], args.data());
    return cli::fail(cli::Failed,
                     QStringLiteral("cannot run %1: %2").arg(helper, QString::fromLocal8Bit(std::strerror(errno))));
}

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
        if (name == QLatin1String(c.name)) return c.run ? c.run(args) : runInHelper(argc, argv);
    }
    std::fprintf(stderr, "plumwick-cli: unknown command \"%s\" (see --help)\n", qPrintable(name));
    return 2;
}
