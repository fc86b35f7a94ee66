#pragma once

#include "bytesink.h"
#include "store/filestep.h"

#include <QByteArray>
#include <QString>

// Writes what write puts into its sink to path, a block at a time, into a
// temporary file beside it that is synced and then renamed over a file that
// is there. A failure, of the disk or thrown by write, leaves the old file as
// it was; a disk failure is an AppError naming the path. fault, a test hook,
// runs before every block's write and before the sync and rename. A device
// or pipe that is there is written to in place.
void writeWholeFile(const QString& path, const ByteWriter& write, const FileFault& fault = {});
// The same with the bytes all given.
void writeWholeFile(const QString& path, const QByteArray& bytes);
// Reads a whole file; fails with an AppError naming the path.
QByteArray readWholeFile(const QString& path);
