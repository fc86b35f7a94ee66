#pragma once

#include "bytesink.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <exception>
#include <functional>

class FileDialogs;
class MessageSink;

// What the user sees of an error: an AppError's message, else what() read as
// UTF-8.
QString failureText(const std::exception& e);

// base, "_", the local time as "yyyyMMdd_HHmmss", "." and the extension:
// time_log_raw_20250131_142501.csv.
QString timestampedFileName(const QString& base, const QDateTime& now, const QString& extension);

// The save dialog of one export, and what its failures are called.
struct ExportTarget {
    QString dialogTitle;
    QString suggestedName;
    QString filter;
    QString failurePrefix;  // put before the error's text
};

// Builds the file's bytes, asks where to save them and writes them. True when
// a file was written; a cancelled dialog returns false quietly; a failure in
// any step shows the prefix and its text and returns false.
bool exportToFile(const ExportTarget& target, FileDialogs& files, MessageSink& messages,
                  const std::function<QByteArray()>& build);
// The same for a file written as a stream: prepare makes and checks what it
// can before the dialog and returns the writer, which runs once a path is
// chosen. A failure while writing leaves a file that was there as it was.
bool exportToFile(const ExportTarget& target, FileDialogs& files, MessageSink& messages,
                  const std::function<ByteWriter()>& prepare);
