/*
 * Turns the command line into one action with its meeting id or an error text. parse() expects the
 * arguments without the program name, since it reports anything it does not know as an unknown
 * option. asksForText() is a separate quick look at the raw arguments, which needs no Qt objects.
 */
#include "commandline.h"

#include <cstring>

CommandLine CommandLine::parse(const QStringList& arguments) {
    CommandLine c;
    // Open stands for no option chosen yet. Repeating an option is accepted, but "--stop
    // --start-last" turns the action into Invalid and ends the parsing.
    auto set = [&c](Action a) {
        if (c.action != Action::Open && c.action != a) {
            c.action = Action::Invalid;
            c.error = QStringLiteral("only one option at a time");
            return false;
        }
        c.action = a;
        return true;
    };
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        bool ok = true;
        if (a == QLatin1String("--start-last")) {
            ok = set(Action::StartLast);
        } else if (a == QLatin1String("--stop")) {
            ok = set(Action::Stop);
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            ok = set(Action::Help);
        } else if (a == QLatin1String("--version")) {
            ok = set(Action::Version);
        } else if (a == QLatin1String("--meeting") || a.startsWith(QLatin1String("--meeting="))) {
            // The prefix "--meeting=" is ten characters long, so "--meeting=abc" gives "abc". For
            // the form with a space, the id is replaced by the next argument, which the loop then
            // skips.
            QString id = a.mid(10);
            if (a == QLatin1String("--meeting")) {
                if (i + 1 >= arguments.size()) return {Action::Invalid, {}, QStringLiteral("--meeting needs an id")};
                id = arguments.at(++i);
            }
            // Catches "--meeting=" with nothing after it as well as an empty argument.
            if (id.isEmpty()) return {Action::Invalid, {}, QStringLiteral("--meeting needs an id")};
            ok = set(Action::OpenMeeting);
            c.meetingId = id;
        } else {
            return {Action::Invalid, {}, QStringLiteral("unknown option %1").arg(a)};
        }
        if (!ok) return c;
    }
    return c;
}

QString CommandLine::usage() {
    return QStringLiteral(
        "Usage: plumwick [OPTION]\n"
        "Plum Wick's Time Management App: record where your working time goes.\n"
        "\n"
        "Without an option the app opens its window, or brings the running copy's\n"
        "window to the front. Each option is carried out by the copy that is\n"
        "running; when none runs, the app starts and then carries it out.\n"
        "\n"
        "  --start-last    start recording the last used task, sub-task and activity\n"
        "  --stop          stop the running recording and save it as a time entry\n"
        "  --meeting ID    show the meetings of the day of the meeting ID\n"
        "  -h, --help      show this help and exit\n"
        "      --version   show the version and exit\n");
}

bool CommandLine::asksForText(int argc, char** argv) {
    // Starts at 1 because argv[0] is the program itself.
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h") || !std::strcmp(a, "--version")) return true;
    }
    return false;
}
