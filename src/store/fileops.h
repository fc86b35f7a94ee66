#pragma once

// The store's file operations on POSIX descriptors. Every failure raises a
// StoreFileError naming the file and the operating system's error.

#include "filestep.h"
#include "storeerrors.h"

#include <QByteArray>
#include <QString>
#include <utility>

namespace fileops {

QByteArray native(const QString& path);
[[noreturn]] void fail(const QString& what, const QString& path, int err);
bool exists(const QString& path);

void writeAll(int fd, const char* data, qint64 size, qint64 offset, const QString& path);
// Reads size bytes from offset on; fewer only where the file ends first.
qint64 readAt(int fd, char* data, qint64 size, qint64 offset, const QString& path);
// A failed fsync is never retried on the same handle: the kernel may have
// dropped the dirty pages already, so a second success would be a lie.
void syncOrFail(int fd, const QString& path);
// Makes renames, creations and removals in the folder durable.
void syncDirectory(const QString& directory);
void renameOrFail(const QString& from, const QString& to);
void removeOrFail(const QString& path);
// Asks the system to back the memory of a large array with huge pages where
// it can: its pages are first touched one by one as it fills, and on virtual
// machines each fault of a small page costs microseconds. Only whole huge
// pages inside the range are advised; nothing happens where not supported.
void adviseHugePages(const void* data, size_t bytes);

// Owns one file descriptor and closes it on every way out of a scope, so no
// error path has to. Errors from close() are ignored: what mattered has been
// written and synced by then, or the file is being given up.
class FileHandle {
public:
    explicit FileHandle(int fd = -1) : m_fd(fd) {}
    FileHandle(FileHandle&& other) noexcept : m_fd(other.release()) {}
    FileHandle& operator=(FileHandle&& other) noexcept {
        if (this != &other) {
            reset();
            m_fd = other.release();
        }
        return *this;
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() { reset(); }

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    void reset();
    // Hands the descriptor over; the caller closes it.
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// Removes a half-written file unless the step that writes it succeeds.
class RemoveUnlessKept {
public:
    explicit RemoveUnlessKept(const QString& path) : m_path(native(path)) {}
    RemoveUnlessKept(const RemoveUnlessKept&) = delete;
    RemoveUnlessKept& operator=(const RemoveUnlessKept&) = delete;
    ~RemoveUnlessKept();
    void keep() { m_kept = true; }

private:
    QByteArray m_path;
    bool m_kept = false;
};

// Takes the exclusive lock on a store's lock file without waiting and writes
// the holder ("<pid> <owner>") into it; returns the descriptor that holds the
// lock. Fails with StoreLockedError, naming the holder, when another process
// holds it.
int lockFile(const QString& lockPath, const QString& owner);
// Deletes the lock file while still holding it (so nobody locks a file that
// is about to disappear), then lets go.
void unlockFile(int fd, const QString& lockPath);

}  // namespace fileops
