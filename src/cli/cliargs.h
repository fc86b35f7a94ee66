#pragma once

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <optional>

// What the plumwick-cli commands share: exit statuses, messages and options.
namespace cli {

// Exit statuses: 0 done, 1 the operation failed, 2 bad arguments or files.
constexpr int Done = 0;
constexpr int Failed = 1;
constexpr int BadInput = 2;

// The text and a line break, flushed.
void printLine(FILE* out, const QString& text);
// Says "plumwick-cli: text" on standard error; returns status.
int fail(int status, const QString& text);

struct Options {
    QStringList positional;
    QMap<QString, QString> values;
    QStringList flags;
    QString error;

    QString value(const QString& name, const QString& fallback = QString()) const {
        return values.value(name, fallback);
    }
    bool has(const QString& name) const { return values.contains(name) || flags.contains(name); }
};

// Splits the arguments into positionals, "--name VALUE" options and flags;
// anything not listed, a missing value, an option given twice or another
// number of positionals is an error.
Options parseOptions(const QStringList& args, const QStringList& valueOptions, const QStringList& flagOptions,
                     int positionals);

// The folder of --dir, else the documents folder.
QString storeDir(const Options& o);
// False, having said "no such folder", when dir is not a folder.
bool requireFolder(const QString& dir);

// A date written YYYY-MM-DD.
std::optional<QDate> parseDay(const QString& text);

// The plumwick-cli program: the one the system's timers run for a reminder,
// and beside which the app is found. Commands run by its helper program are
// told it; elsewhere it is this program.
QString cliProgram();
void setCliProgram(const QString& path);

}  // namespace cli
