#pragma once

#include <QByteArray>
#include <QString>

// Writes the bytes to path whole, replacing a file that is there; fails with
// an AppError naming the path.
void writeWholeFile(const QString& path, const QByteArray& bytes);
// Reads a whole file; fails with an AppError naming the path.
QByteArray readWholeFile(const QString& path);
