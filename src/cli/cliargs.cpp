/*
 * Parses arguments and dates, prints messages, and finds the store folder and the program's own
 * path for the commands. parseOptions reports trouble in the error text of the Options it returns,
 * so a caller tests that before it reads positionals or values. A failure is printed to standard
 * error and its status handed back, which lets a command end in one return.
 */
#include "cliargs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace cli {

void printLine(FILE* out, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
    std::fputc('\n', out);
    std::fflush(out);
}

int fail(int status, const QString& text) {
    printLine(stderr, QStringLiteral("plumwick-cli: ") + text);
    return status;
}

Options parseOptions(const QStringList& args, const QStringList& valueOptions, const QStringList& flagOptions,
                     int positionals) {
    Options o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Two dashes mark an option: "-x" counts as a positional, and a bare "--" is looked up
        // like a name.
        if (!a.startsWith(QLatin1String("--"))) {
            o.positional.append(a);
        } else if (flagOptions.contains(a)) {
            o.flags.append(a);
        } else if (!valueOptions.contains(a)) {
            o.error = QStringLiteral("unknown option %1").arg(a);
            return o;
        } else if (i + 1 >= args.size()) {
            o.error = QStringLiteral("%1 needs a value").arg(a);
            return o;
        } else if (o.values.contains(a)) {
            o.error = QStringLiteral("%1 given twice").arg(a);
            return o;
        } else {
            // The next argument is taken as it stands, even with leading dashes: "--dir --yes"
            // makes "--yes" the folder.
            o.values.insert(a, args[++i]);
        }
    }
    if (o.positional.size() != positionals)
        o.error = positionals == 0
                      ? QStringLiteral("unexpected argument %1").arg(o.positional.value(0))
                      : QStringLiteral("expected %1 argument(s), got %2").arg(positionals).arg(o.positional.size());
    return o;
}

QString storeDir(const Options& o) {
    // The documents folder is looked up only when no folder is given: the
    // lookup reads the user's folder settings.
    if (o.values.contains(QStringLiteral("--dir"))) return o.value(QStringLiteral("--dir"));
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

bool requireFolder(const QString& dir) {
    if (QFileInfo(dir).isDir()) return true;
    fail(BadInput, QStringLiteral("no such folder: %1").arg(QDir::toNativeSeparators(dir)));
    return false;
}

std::optional<QDate> parseDay(const QString& text) {
    // Checked by hand: a regular expression here cost the command line a
    // pattern compile at every start.
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-') return std::nullopt;
    // Gives -1 at the first character outside 0 to 9, a value no run of digits can produce.
    auto digits = [&](int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9') return -1;
            n = n * 10 + (c - u'0');
        }
        return n;
    };
    const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
    if (y < 0 || m < 0 || d < 0) return std::nullopt;
    // Digits alone don't make a date: 2023-02-29 gets this far and is turned down by isValid.
    const QDate day(y, m, d);
    if (!day.isValid()) return std::nullopt;
    return day;
}

namespace {
// A function's static is built at the first call, so the path can be set or read whatever the
// order in which globals are built.
QString& cliProgramSlot() {
    static QString path;
    return path;
}
}  // namespace

QString cliProgram() {
    const QString& set = cliProgramSlot();
    return set.isEmpty() ? QCoreApplication::applicationFilePath() : set;
}

void setCliProgram(const QString& path) { cliProgramSlot() = path; }

}  // namespace cli
