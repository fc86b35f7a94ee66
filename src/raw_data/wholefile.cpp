#include "wholefile.h"

#include "store/apperror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
AppError cannotWrite(const QString& path, const QFileDevice& file) {
    return AppError(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
}

class FileSink final : public ByteSink {
public:
    FileSink(QFileDevice& file, const QString& path, const FileFault& fault)
        : m_file(file), m_path(path), m_fault(fault) {}

private:
    void deliver(const char* data, qsizetype size) override {
        if (m_fault) m_fault(FileStep::Write, m_path);
        if (m_file.write(data, size) != size) throw cannotWrite(m_path, m_file);
    }
    QFileDevice& m_file;
    const QString& m_path;
    const FileFault& m_fault;
};
}  // namespace

void writeWholeFile(const QString& path, const ByteWriter& write, const FileFault& fault) {
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir()) {
        // A device or pipe (/dev/stdout, a FIFO) is written to: renaming a
        // file over it would replace it, where the folder lets us.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) throw cannotWrite(path, file);
        FileSink sink(file, path, fault);
        write(sink);
        sink.flush();
        if (!file.flush()) throw cannotWrite(path, file);
        return;
    }
    // Unless committed, the temporary file goes when this does.
    QSaveFile file(path);
    // A folder without write access for a temporary file still takes the file.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) throw cannotWrite(path, file);
    FileSink sink(file, path, fault);
    write(sink);
    sink.flush();
    if (fault) {
        fault(FileStep::Sync, path);
        fault(FileStep::Rename, path);
    }
    // Flushes, syncs and renames over the target.
    if (!file.commit()) throw cannotWrite(path, file);
}

void writeWholeFile(const QString& path, const QByteArray& bytes) {
    writeWholeFile(path, [&](ByteSink& sink) { sink.write(bytes); });
}

QByteArray readWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw AppError(QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    return bytes;
}
