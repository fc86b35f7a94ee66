#pragma once

#include "entrycolumns.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

// Which frames of a time-entry store file hold the live records, by start, so
// a read-only command over a day or a month reads those frames and what was
// appended since instead of the whole file. It is a cache kept beside the
// store file ("appointmentsbox.plumidx"): derived from the file, checked
// against it before use (the file's identity, its size when indexed and a
// checksum of the bytes before that point, then each frame's own checks),
// never needed, rebuilt when it does not match, and removed whenever the
// program replaces the store file.
namespace spanindex {

extern const QString Extension;  // "plumidx"
// Smaller store files are read whole: their index would save next to nothing.
constexpr qint64 MinFileSize = 1 << 20;
// An index is rebuilt once this much has been appended since (or an eighth of
// the indexed size, when that is more).
constexpr qint64 MaxUnindexedTail = 1 << 20;

QString pathFor(const QString& storeFile);

struct Row {
    qint64 startMs;
    qint64 offset;
    quint32 length;
};

struct Content {
    // Live records the columns do not hold: read for every span.
    std::vector<Row> always;
    std::vector<Row> byStart;
    // The longest record, end minus start (at least 1: an empty record counts
    // as one millisecond long).
    qint64 maxDurationMs = 1;
};

// Writes the index of the first coveredSize bytes of the store file open on
// fd, through a temporary file renamed into place; false when it could not
// (a read-only folder, a full disk), which leaves no file behind.
bool write(const QString& storeFile, int fd, qint64 coveredSize, Content content);

struct Selection {
    // The frames of records that may overlap the span, in file order.
    std::vector<std::pair<qint64, quint32>> frames;
    // Where the frames appended since the index was written start.
    qint64 coveredSize = 0;
};
// The frames to read for the span, when an index of the store file open on fd
// exists and matches it and little has been appended since; nothing
// otherwise.
std::optional<Selection> select(const QString& storeFile, int fd, MsSpan span);

// Removes the index of a store file, if there is one (and what a write of it
// cut short left).
void remove(const QString& storeFile);

}  // namespace spanindex
