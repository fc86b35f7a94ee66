/*
 * Wraps the POSIX calls for positioned reads and writes, syncing, renaming, deleting and locking;
 * the steps whose failure matters end in fail(), which throws with the path and errno. Paths pass
 * through native() before they reach the system. lockFile() and unlockFile() are a pair: the
 * descriptor returned by the first carries the lock and goes to the second with the same path.
 * FileHandle and RemoveUnlessKept clean up when an exception leaves a scope.
 */
#include "fileops.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace fileops {

namespace {
QString osError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// "<pid> <program>" as the holder wrote it; nothing when it wrote nothing yet.
std::pair<qint64, QString> readHolder(int fd) {
    char buffer[512];
    // pread takes its own offset, so the descriptor's position does not move. An empty file or a
    // failed read gives pid 0 and no name.
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return {};
    const QString text = QString::fromUtf8(buffer, qsizetype(n)).trimmed();
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    bool ok = false;
    // For "4711 my app" the space is at 4, so the pid is 4711 and the name "my app"; without a
    // space the whole text must be the number.
    const qint64 pid = text.left(space < 0 ? text.size() : space).toLongLong(&ok);
    if (!ok || pid <= 0) return {};
    return {pid, space < 0 ? QString() : text.mid(space + 1).trimmed()};
}
}  // namespace

QByteArray native(const QString& path) { return QFile::encodeName(path); }

void fail(const QString& what, const QString& path, int err) {
    // The errno travels in the exception as well as in the text, because isAccessDenied() and
    // isDiskFull() decide by it.
    throw StoreFileError(QStringLiteral("%1 %2: %3 (OS Error: errno = %4)")
                             .arg(what, QDir::toNativeSeparators(path), osError(err))
                             .arg(err),
                         path, err);
}

bool exists(const QString& path) {
    struct stat st;
    return ::stat(native(path).constData(), &st) == 0;
}

void writeAll(int fd, const char* data, qint64 size, qint64 offset, const QString& path) {
    while (size > 0) {
        // One call may write fewer bytes than asked, so the loop goes on from where it stopped; an
        // interrupted call is repeated unchanged.
        const ssize_t n = ::pwrite(fd, data, size_t(size), off_t(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(QStringLiteral("Cannot write to"), path, errno);
        }
        data += n;
        size -= n;
        offset += n;
    }
}

qint64 readAt(int fd, char* data, qint64 size, qint64 offset, const QString& path) {
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, data + done, size_t(size - done), off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(QStringLiteral("Cannot read"), path, errno);
        // Zero bytes means the end of the file, which is no error here: the caller sees it as a
        // count below size.
        if (n == 0) break;
        done += n;
    }
    return done;
}

void syncOrFail(int fd, const QString& path) {
    if (::fsync(fd) != 0) fail(QStringLiteral("Cannot flush"), path, errno);
}

void syncDirectory(const QString& directory) {
    // A rename or a new name lives in the directory, so it is the directory's own descriptor that
    // gets synced.
    const FileHandle dir(::open(native(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.isOpen()) fail(QStringLiteral("Cannot open"), directory, errno);
    syncOrFail(dir.get(), directory);
}

void renameOrFail(const QString& from, const QString& to) {
    if (::rename(native(from).constData(), native(to).constData()) != 0)
        fail(QStringLiteral("Cannot rename"), from, errno);
}

void removeOrFail(const QString& path) {
    // A file that is already gone counts as deleted.
    if (::unlink(native(path).constData()) != 0 && errno != ENOENT) fail(QStringLiteral("Cannot delete"), path, errno);
}

void FileHandle::reset() {
    if (m_fd >= 0) ::close(m_fd);
    // With -1 stored, a second reset() or the destructor cannot close a number the system may have
    // reused.
    m_fd = -1;
}

RemoveUnlessKept::~RemoveUnlessKept() {
    if (!m_kept) ::unlink(m_path.constData());
}

int lockFile(const QString& lockPath, const QString& owner) {
    const QByteArray path = native(lockPath);
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Not truncated before the lock is ours: the holder's name in it is
        // what a refused copy reads.
        FileHandle fd(::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
        if (!fd.isOpen()) fail(QStringLiteral("Cannot open lock file"), lockPath, errno);
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            // Saved first, since the read in readHolder() can overwrite errno.
            const int err = errno;
            const auto [pid, program] = readHolder(fd.get());
            throw StoreLockedError(QStringLiteral("Cannot lock %1: %2 (OS Error: errno = %3)")
                                       .arg(QDir::toNativeSeparators(lockPath), osError(err))
                                       .arg(err),
                                   lockPath, pid, program);
        }
        // The holder before us may have deleted the file between our open and
        // our lock; then the lock we hold guards nothing and we try again.
        struct stat byFd, byPath;
        // The path must still lead to the locked file, so both inode and device have to match.
        // Otherwise the handle closes at the end of this pass, and the next one opens or creates
        // the file anew.
        if (::fstat(fd.get(), &byFd) == 0 && ::stat(path.constData(), &byPath) == 0 && byFd.st_ino == byPath.st_ino &&
            byFd.st_dev == byPath.st_dev) {
            // Who holds it, for the message of a copy that is refused. A
            // failure here (a full disk) only leaves that message vaguer.
            const QByteArray holder = QByteArray::number(qint64(::getpid())) + ' ' + owner.toUtf8() + '\n';
            if (::ftruncate(fd.get(), 0) == 0) {
                [[maybe_unused]] const ssize_t n = ::pwrite(fd.get(), holder.constData(), size_t(holder.size()), 0);
            }
            // Releasing keeps the destructor from closing the descriptor, which would drop the
            // lock.
            return fd.release();
        }
    }
    fail(QStringLiteral("Cannot lock"), lockPath, EAGAIN);
}

void unlockFile(int fd, const QString& lockPath) {
    if (fd < 0) return;
    ::unlink(native(lockPath).constData());
    ::close(fd);
}

void adviseHugePages(const void* data, size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr uintptr_t Huge = uintptr_t(2) << 20;
    // The start rounds up and the end down to 2 MiB. An array of 6 MiB at address 3 MiB gives 4 to
    // 8 MiB; one of 1 MiB there gives an empty range and no call.
    const uintptr_t from = (reinterpret_cast<uintptr_t>(data) + Huge - 1) & ~(Huge - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(Huge - 1);
    if (data && to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);  // advice only
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

}  // namespace fileops

bool StoreFileError::isAccessDenied() const {
    return m_errorNumber == EACCES || m_errorNumber == EPERM || m_errorNumber == EROFS;
}

// An exhausted quota counts as a full disk.
bool StoreFileError::isDiskFull() const { return m_errorNumber == ENOSPC || m_errorNumber == EDQUOT; }
