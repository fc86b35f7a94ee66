#pragma once

#include <QStringList>

// One plumwick-cli command: its arguments after the command word; returns the
// exit status (0 done, 1 the operation failed, 2 bad arguments or files).
int runDump(const QStringList& args);
int runGenerateDemo(const QStringList& args);
int runCsv(const QStringList& args);
int runBackup(const QStringList& args);
int runRestore(const QStringList& args);
int runSummary(const QStringList& args);
int runWipe(const QStringList& args);
int runNotify(const QStringList& args);
int runIcsImport(const QStringList& args);
int runIcsExport(const QStringList& args);
