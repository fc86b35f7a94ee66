#include "store.h"

#include "bytebuffer.h"
#include "frame.h"
#include "storerecord.h"
#include "textpool.h"
#include "typeregistry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

const QString Store::FileExtension = QStringLiteral("plum");
const QString Store::CompactionExtension = QStringLiteral("plumc");

namespace {
constexpr qint64 CompactionBufferSize = 64000;

QByteArray native(const QString& path) { return QFile::encodeName(path); }

QString osError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

[[noreturn]] void fail(const QString& what, const QString& path, int err) {
    throw AppError(QStringLiteral("%1 %2: %3 (OS Error: errno = %4)")
                       .arg(what, QDir::toNativeSeparators(path), osError(err))
                       .arg(err));
}

bool exists(const QString& path) {
    struct stat st;
    return ::stat(native(path).constData(), &st) == 0;
}

void writeAll(int fd, const char* data, qint64 size, qint64 offset, const QString& path) {
    while (size > 0) {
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

// Owns one file descriptor and closes it on every way out of a scope, so no
// error path has to. Errors from close() are ignored: what mattered has been
// written and synced by then, or the file is being given up.
class FileHandle {
public:
    explicit FileHandle(int fd) : m_fd(fd) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() { reset(); }

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    void reset() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }
    // Hands the descriptor over; the caller closes it.
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// Reads size bytes from offset on; fewer only where the file ends first.
qint64 readAt(int fd, char* data, qint64 size, qint64 offset, const QString& path) {
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, data + done, size_t(size - done), off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(QStringLiteral("Cannot read"), path, errno);
        if (n == 0) break;
        done += n;
    }
    return done;
}

// Removes a half-written file unless the step that writes it succeeds.
class RemoveUnlessKept {
public:
    explicit RemoveUnlessKept(const QString& path) : m_path(native(path)) {}
    ~RemoveUnlessKept() {
        if (!m_kept) ::unlink(m_path.constData());
    }
    void keep() { m_kept = true; }

private:
    QByteArray m_path;
    bool m_kept = false;
};

// A read-only view of a whole file for the replay. Mapping serves the bytes
// straight from the page cache: a large store is neither copied into the heap
// nor faulted in page by page. Where mapping fails the file is read instead.
class FileBytes {
public:
    FileBytes(int fd, qint64 size, const QString& path) {
        if (size <= 0) return;
        void* p = ::mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (p != MAP_FAILED) {
            m_map = p;
            m_size = size;
            return;
        }
        m_copy = QByteArray(qsizetype(size), Qt::Uninitialized);
        m_copy.truncate(qsizetype(readAt(fd, m_copy.data(), m_copy.size(), 0, path)));
    }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes() {
        if (m_map) ::munmap(m_map, size_t(m_size));
    }

    const char* data() const { return m_map ? static_cast<const char*>(m_map) : m_copy.constData(); }
    qint64 size() const { return m_map ? m_size : m_copy.size(); }

private:
    void* m_map = nullptr;
    qint64 m_size = 0;
    QByteArray m_copy;
};

void syncOrFail(int fd, const QString& path) {
    // A failed fsync is never retried on the same handle: the kernel may have
    // dropped the dirty pages already, so a second success would be a lie.
    if (::fsync(fd) != 0) fail(QStringLiteral("Cannot flush"), path, errno);
}
}  // namespace

Store::Store(const QString& name, const QString& directory, const TypeRegistry& registry)
    : m_name(name.toLower()), m_directory(directory), m_registry(registry) {
    try {
        lockAndSettle();
        openFile();
        replay();
    } catch (...) {
        close();
        throw;
    }
}

Store::~Store() { close(); }

QString Store::filePath() const { return m_directory + QLatin1Char('/') + m_name + QLatin1Char('.') + FileExtension; }
QString Store::compactionPath() const {
    return m_directory + QLatin1Char('/') + m_name + QLatin1Char('.') + CompactionExtension;
}
QString Store::lockPath() const { return m_directory + QStringLiteral("/") + m_name + QStringLiteral(".lock"); }

void Store::lockAndSettle() {
    // The lock is taken before leftover files are settled, so a second copy of
    // the program never touches the files of a store that another one holds.
    const QString lock = lockPath();
    for (int attempt = 0; attempt < 3; ++attempt) {
        FileHandle fd(::open(native(lock).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (!fd.isOpen()) fail(QStringLiteral("Cannot open lock file"), lock, errno);
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            throw StoreLockedError(QStringLiteral("Cannot lock %1: %2 (OS Error: errno = %3)")
                                       .arg(QDir::toNativeSeparators(lock), osError(err))
                                       .arg(err),
                                   lock);
        }
        // The holder before us may have deleted the file between our open and
        // our lock; then the lock we hold guards nothing and we try again.
        struct stat byFd, byPath;
        if (::fstat(fd.get(), &byFd) == 0 && ::stat(native(lock).constData(), &byPath) == 0 &&
            byFd.st_ino == byPath.st_ino && byFd.st_dev == byPath.st_dev) {
            m_lockFd = fd.release();
            break;
        }
    }
    if (m_lockFd < 0) fail(QStringLiteral("Cannot lock"), lock, EAGAIN);

    const QString file = filePath();
    const QString compacted = compactionPath();
    const bool hasFile = exists(file);
    const bool hasCompacted = exists(compacted);
    if (hasFile && hasCompacted) {
        ::unlink(native(compacted).constData());
    } else if (!hasFile && hasCompacted) {
        std::fprintf(stderr, "Restoring compacted file.\n");
        if (::rename(native(compacted).constData(), native(file).constData()) != 0)
            fail(QStringLiteral("Cannot rename"), compacted, errno);
    }
}

void Store::openFile() {
    const QString file = filePath();
    m_fd = ::open(native(file).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd < 0) fail(QStringLiteral("Cannot open"), file, errno);
    struct stat st;
    if (::fstat(m_fd, &st) != 0) fail(QStringLiteral("Cannot read"), file, errno);
    m_writeOffset = st.st_size;
}

void Store::replay() {
    const QString file = filePath();
    // The store's lock keeps other copies of the program from changing the file while it is mapped.
    const FileBytes data(m_fd, m_writeOffset, file);

    TextPool pool;
    qint64 p = 0;
    const qint64 size = data.size();
    while (p < size) {
        std::optional<Frame> frame = decodeFrame(data.data(), size, p, m_registry, false, &pool);
        if (!frame) break;
        applyFrame(frame->key, frame->deleted ? nullptr : &frame->value, p, frame->length);  // takes the value
        p += frame->length;
    }
    if (p < m_writeOffset) {
        std::fprintf(stderr, "Recovering corrupted box.\n");
        if (::ftruncate(m_fd, off_t(p)) != 0) fail(QStringLiteral("Cannot truncate"), file, errno);
        m_writeOffset = p;
    }
}

void Store::applyFrame(const StoreKey& key, Value* value, qint64 offset, quint32 length) {
    // One search serves both the lookup and the insertion.
    auto it = m_index.lower_bound(key);
    const bool present = it != m_index.end() && !(key < it->first);
    if (!value) {
        if (present) {
            m_index.erase(it);
            ++m_deadEntries;
        }
        return;
    }
    if (present) {
        ++m_deadEntries;
        it->second = Entry{std::move(*value), offset, length};
    } else {
        it = m_index.emplace_hint(it, key, Entry{std::move(*value), offset, length});
    }
    if (key.isInt() && key.toInt() > m_counter) m_counter = key.toInt();
    attach(key, it->second.value);
}

void Store::attach(const StoreKey& key, const Value& value) {
    if (!value.isRecord() || !value.toRecord()) return;
    StoreRecord& record = *value.toRecord();
    record.m_store = this;
    record.m_key = key;
}

void Store::detach(const StoreKey& key, const Value& old, const Value* replacement) {
    // A record that left the store (deleted, cleared, or replaced by another
    // object) no longer belongs to it, so saving it cannot bring it back.
    if (!old.isRecord() || !old.toRecord()) return;
    if (replacement && replacement->isRecord() && replacement->toRecord() == old.toRecord()) return;
    StoreRecord& record = *old.toRecord();
    if (record.m_store == this && record.m_key == key) {
        record.m_store = nullptr;
        record.m_key = StoreKey();
    }
}

void Store::ensureOpen() const {
    if (m_fd < 0) throw AppError(QStringLiteral("Box has already been closed."));
}

Value Store::get(const StoreKey& key) const {
    auto it = m_index.find(key);
    return it == m_index.end() ? Value() : it->second.value;
}

QList<StoreKey> Store::keys() const {
    QList<StoreKey> out;
    out.reserve(qsizetype(m_index.size()));
    for (const auto& [k, e] : m_index) out.append(k);
    return out;
}

QList<Value> Store::values() const {
    QList<Value> out;
    out.reserve(qsizetype(m_index.size()));
    for (const auto& [k, e] : m_index) out.append(e.value);
    return out;
}

std::vector<Store::Pair> Store::entries() const {
    std::vector<Pair> out;
    out.reserve(m_index.size());
    for (const auto& [k, e] : m_index) out.emplace_back(k, e.value);
    return out;
}

qint64 Store::add(const Value& value) {
    ensureOpen();
    const qint64 key = m_counter + 1;
    put(StoreKey(key), value);
    return key;
}

void Store::put(const StoreKey& key, const Value& value) { writeBatch({Change{key, &value}}); }

void Store::putAll(const std::vector<Pair>& pairs) {
    std::vector<Change> changes;
    changes.reserve(pairs.size());
    for (const auto& [k, v] : pairs) changes.push_back(Change{k, &v});
    writeBatch(changes);
}

void Store::remove(const StoreKey& key) { removeAll({key}); }

void Store::removeAll(const QList<StoreKey>& keys) {
    std::vector<Change> changes;
    for (const StoreKey& k : keys)
        if (containsKey(k)) changes.push_back(Change{k, nullptr});
    writeBatch(changes);
}

void Store::appendBytes(const char* data, qint64 size) {
    if (m_appendFault) m_appendFault();
    writeAll(m_fd, data, size, m_writeOffset, filePath());
}

void Store::writeBatch(const std::vector<Change>& changes) {
    ensureOpen();
    if (changes.empty()) return;

    // Encode first: a value of an unregistered type fails here, before the
    // index or the file has changed.
    ByteBuffer buffer;
    std::vector<std::pair<qint64, quint32>> placement;  // offset in buffer, length
    placement.reserve(changes.size());
    for (const Change& c : changes) {
        const qint64 before = buffer.size();
        encodeFrame(buffer, m_registry, c.key, c.value);
        placement.emplace_back(before, quint32(buffer.size() - before));
    }

    // Apply to the index at once, remembering what each change replaced.
    struct Undo {
        StoreKey key;
        std::optional<Entry> previous;
    };
    std::vector<Undo> undo;
    undo.reserve(changes.size());
    const qint64 oldCounter = m_counter;
    const int oldDead = m_deadEntries;
    for (const Change& c : changes) {
        auto it = m_index.find(c.key);
        undo.push_back(Undo{c.key, it == m_index.end() ? std::nullopt : std::optional<Entry>(it->second)});
        if (c.value) {
            if (it != m_index.end()) {
                ++m_deadEntries;
                detach(c.key, it->second.value, c.value);
                it->second = Entry{*c.value, -1, 0};
            } else {
                m_index.emplace(c.key, Entry{*c.value, -1, 0});
            }
            if (c.key.isInt() && c.key.toInt() > m_counter) m_counter = c.key.toInt();
            attach(c.key, *c.value);
        } else if (it != m_index.end()) {
            detach(c.key, it->second.value, nullptr);
            m_index.erase(it);
            ++m_deadEntries;
        }
    }
    for (const Change& c : changes) emit changed(c.key, c.value == nullptr);

    const qint64 oldOffset = m_writeOffset;
    try {
        appendBytes(buffer.data(), buffer.size());
    } catch (...) {
        // Drop whatever part of the batch reached the file, then restore the
        // index as it was before this batch.
        if (::ftruncate(m_fd, off_t(oldOffset)) != 0) { /* the next append overwrites it */
        }
        m_writeOffset = oldOffset;
        for (auto u = undo.rbegin(); u != undo.rend(); ++u) {
            auto it = m_index.find(u->key);
            if (it != m_index.end()) detach(u->key, it->second.value, nullptr);
            if (u->previous) {
                m_index[u->key] = *u->previous;
                attach(u->key, u->previous->value);
            } else if (it != m_index.end()) {
                m_index.erase(it);
            }
        }
        m_counter = oldCounter;
        m_deadEntries = oldDead;
        for (const Undo& u : undo) emit changed(u.key, !u.previous.has_value());
        throw;
    }

    for (size_t i = 0; i < changes.size(); ++i) {
        if (!changes[i].value) continue;
        auto it = m_index.find(changes[i].key);
        if (it != m_index.end()) {
            it->second.offset = oldOffset + placement[i].first;
            it->second.length = placement[i].second;
        }
    }
    m_writeOffset = oldOffset + buffer.size();
    compactionCheck();
}

void Store::compactionCheck() {
    if (m_compactionError) return;
    const int live = length();
    if (m_deadEntries > 60 && (live == 0 || double(m_deadEntries) / live > 0.15)) {
        // The batch is already in the file: a failure here must not make the
        // caller believe it was not written (it would write it again).
        try {
            compact();
        } catch (const AppError& e) {
            m_compactionError = e.message();
        } catch (const std::exception& e) {
            m_compactionError = QString::fromLocal8Bit(e.what());
        }
        if (m_compactionError) {
            std::fprintf(stderr, "Could not compact %s: %s\n", qPrintable(m_name), qPrintable(*m_compactionError));
            emit compactionFailed(*m_compactionError);
        }
    }
}

void Store::compact() {
    ensureOpen();
    if (m_deadEntries == 0) return;

    std::vector<Entry*> live;
    live.reserve(m_index.size());
    for (auto& [k, e] : m_index)
        if (e.offset >= 0) live.push_back(&e);
    std::sort(live.begin(), live.end(), [](const Entry* a, const Entry* b) { return a->offset < b->offset; });

    const QString file = filePath();
    const QString compacted = compactionPath();
    FileHandle out(::open(native(compacted).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!out.isOpen()) fail(QStringLiteral("Cannot create"), compacted, errno);
    RemoveUnlessKept removeOnFailure(compacted);

    std::vector<qint64> newOffsets;
    newOffsets.reserve(live.size());
    QByteArray readBuffer(CompactionBufferSize, Qt::Uninitialized);
    QByteArray pending;
    pending.reserve(CompactionBufferSize * 2);
    qint64 written = 0;
    qint64 outSize = 0;
    auto flushPending = [&] {
        writeAll(out.get(), pending.constData(), pending.size(), written, compacted);
        written += pending.size();
        pending.clear();
    };
    // The read buffer is a window on the store file; it moves forward
    // (frames are taken in file order) whenever a frame is not wholly in it.
    qint64 windowStart = 0;
    qint64 windowLength = 0;
    for (const Entry* e : live) {
        if (e->offset < windowStart || e->offset + qint64(e->length) > windowStart + windowLength) {
            const qint64 want = qMax<qint64>(CompactionBufferSize, e->length);
            if (want > readBuffer.size()) readBuffer.resize(qsizetype(want));
            const qint64 got = readAt(m_fd, readBuffer.data(), want, e->offset, file);
            windowStart = e->offset;
            windowLength = got;
            if (got < qint64(e->length)) throw AppError(QStringLiteral("Could not compact box: Unexpected EOF."));
        }
        newOffsets.push_back(outSize);
        outSize += e->length;
        pending.append(readBuffer.constData() + (e->offset - windowStart), qsizetype(e->length));
        if (pending.size() >= CompactionBufferSize) flushPending();
    }
    flushPending();
    // The new file must be on the device before it replaces the old one,
    // or a power cut could leave an empty store file behind.
    if (m_syncFault) m_syncFault();
    syncOrFail(out.get(), compacted);
    out.reset();

    if (::rename(native(compacted).constData(), native(file).constData()) != 0)
        fail(QStringLiteral("Cannot rename"), compacted, errno);
    removeOnFailure.keep();
    const FileHandle dir(::open(native(m_directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.isOpen()) ::fsync(dir.get());

    ::close(m_fd);
    m_fd = -1;
    openFile();
    for (size_t i = 0; i < live.size(); ++i) live[i]->offset = newOffsets[i];
    m_deadEntries = 0;
}

int Store::clear() {
    ensureOpen();
    if (::ftruncate(m_fd, 0) != 0) fail(QStringLiteral("Cannot truncate"), filePath(), errno);
    m_writeOffset = 0;
    const int removed = length();
    std::map<StoreKey, Entry> old;
    old.swap(m_index);
    m_counter = -1;
    m_deadEntries = 0;
    for (const auto& [k, e] : old) detach(k, e.value, nullptr);
    for (const auto& [k, e] : old) emit changed(k, true);
    return removed;
}

void Store::flush() {
    ensureOpen();
    // After a failed fsync the kernel may have dropped the unwritten pages, so
    // a later fsync on this handle could succeed without them: keep failing.
    if (m_flushError) throw AppError(*m_flushError);
    try {
        if (m_syncFault) m_syncFault();
        syncOrFail(m_fd, filePath());
    } catch (const AppError& e) {
        m_flushError = e.message();
        throw;
    }
}

void Store::close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_lockFd >= 0) {
        // Delete while still holding the lock, so nobody locks a file that is
        // about to disappear.
        ::unlink(native(lockPath()).constData());
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}

#include "moc_store.cpp"
