#pragma once

#include <QString>
#include <functional>

// The steps of a change that touch the disk. Tests hook in before each one
// and throw to make exactly that step fail.
enum class FileStep { Write, Sync, Rename, Remove };
using FileFault = std::function<void(FileStep step, const QString& path)>;
