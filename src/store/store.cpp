#include "store.h"

#include "bytebuffer.h"
#include "frame.h"
#include "spanindex.h"
#include "storerecord.h"
#include "textpool.h"
#include "typeregistry.h"

#include "fileops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

const QString Store::FileExtension = QStringLiteral("plum");
const QString Store::CompactionExtension = QStringLiteral("plumc");
const QString Store::StagingExtension = QStringLiteral("plumnew");

using namespace fileops;

namespace {
constexpr qint64 CompactionBufferSize = 64000;
// A staging file is written in pieces of about this size.
constexpr qint64 StagingChunk = 1 << 20;

// Reads a store file front to back in pieces for the replay. A piece stays in
// the processor's cache while its frames are decoded, and nothing is mapped:
// faulting in a mapping of a large file costs several times a read of it on
// virtual machines, and a copy of the whole file would double the memory.
class FrameReader {
public:
    FrameReader(int fd, qint64 fileSize, const QString& path) : m_fd(fd), m_fileSize(fileSize), m_path(path) {}

    // Makes the `need` bytes from pos (pos never moving back) readable at
    // at(pos), as far as the file has them; returns how many bytes from pos
    // are readable.
    qint64 available(qint64 pos, qint64 need) {
        const qint64 have = std::max<qint64>(0, m_base + m_filled - pos);
        if (have >= need || (have > 0 && m_base + m_filled >= m_fileSize)) return have;
        if (pos >= m_fileSize) return 0;
        // Keep the bytes from pos, then fill the rest of the buffer.
        if (have > 0) std::memmove(m_buffer.get(), m_buffer.get() + (pos - m_base), size_t(have));
        m_base = pos;
        m_filled = have;
        const qint64 capacity = std::max<qint64>(Piece, need);
        if (m_capacity < capacity) {
            // Not zeroed first: the read fills it, and a short-lived command
            // would pay for touching it twice.
            auto grown = std::make_unique_for_overwrite<char[]>(size_t(capacity));
            if (m_filled > 0) std::memcpy(grown.get(), m_buffer.get(), size_t(m_filled));
            m_buffer = std::move(grown);
            m_capacity = capacity;
        }
        const qint64 wanted = std::min(capacity, m_fileSize - m_base) - m_filled;
        m_filled += readAt(m_fd, m_buffer.get() + m_filled, wanted, m_base + m_filled, m_path);
        return m_filled;
    }
    const char* at(qint64 pos) const { return m_buffer.get() + (pos - m_base); }

private:
    static constexpr qint64 Piece = 256 * 1024;
    int m_fd;
    qint64 m_fileSize;
    const QString& m_path;
    std::unique_ptr<char[]> m_buffer;
    qint64 m_capacity = 0;
    qint64 m_base = 0;  // the file offset of the buffer's first byte
    qint64 m_filled = 0;
};

// The offset of the first good frame after the damaged one at `damaged`,
// looked for through windows of the file; -1 when the damage runs to its end
// (or the search has spent its budget: then it counts as a damaged tail).
qint64 frameAfterDamage(FrameReader& in, qint64 damaged, qint64 fileSize) {
    constexpr qint64 Window = 4 * MaxFrameAfterDamage;
    qint64 at = damaged;
    qint64 from = 1;
    qint64 budget = DamageSearchBytes;
    for (;;) {
        const qint64 have = in.available(at, Window);
        const bool last = at + have >= fileSize;
        // A frame starting in the window's last stretch may end past it: the
        // next window starts there.
        const qint64 to = last ? have : have - MaxFrameAfterDamage;
        const qint64 found = findGoodFrame(in.at(at), have, from, to, &budget);
        if (found >= 0) return at + found;
        if (last || budget <= 0) return -1;
        at += to;
        from = 0;
    }
}
}  // namespace

Store::Store(const QString& name, const QString& directory, const TypeRegistry& registry, const QString& lockOwner)
    : m_name(name.toLower()), m_directory(directory), m_registry(registry), m_lockOwner(lockOwner) {
    if (m_lockOwner.isEmpty() && QCoreApplication::instance())
        m_lockOwner = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (const EntryLayout* layout = registry.entryLayoutFor(m_name))
        m_columns = std::make_unique<EntryColumns>(*layout);
    try {
        lockAndSettle();
        openFile();
        replay(filePath(), true);
    } catch (...) {
        close();
        throw;
    }
}

Store::Store(ReadOnly, const QString& file, const QString& name, const TypeRegistry& registry,
             std::optional<MsSpan> entriesIn)
    : m_name(name.toLower()), m_directory(QFileInfo(file).absolutePath()), m_registry(registry) {
    if (const EntryLayout* layout = registry.entryLayoutFor(m_name))
        m_columns = std::make_unique<EntryColumns>(*layout);
    m_fd = ::open(native(file).constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        if (errno == ENOENT) return;
        fail(QStringLiteral("Cannot read"), file, errno);
    }
    try {
        struct stat st;
        if (::fstat(m_fd, &st) != 0) fail(QStringLiteral("Cannot read"), file, errno);
        m_writeOffset = st.st_size;
        // A large store file read for one span goes through its span index
        // (spanindex.h), which a whole read makes when it is missing or stale.
        const bool indexed = entriesIn && m_columns && m_writeOffset >= spanindex::MinFileSize &&
                             file.endsWith(QLatin1Char('.') + FileExtension);
        if (!indexed) {
            if (entriesIn && m_columns) m_columns->keepOnlyOverlapping(*entriesIn);
            replay(file, false);
        } else if (!replayThroughIndex(file, *entriesIn)) {
            replay(file, false);
            if (m_skippedDamage.empty() && m_writeOffset == qint64(st.st_size)) writeSpanIndex(file);
            m_columns->keepOnlyOverlapping(*entriesIn);
        }
    } catch (...) {
        close();
        throw;
    }
    close();
}

std::unique_ptr<Store> Store::readFile(const QString& file, const QString& name, const TypeRegistry& registry,
                                       std::optional<MsSpan> entriesIn) {
    return std::unique_ptr<Store>(new Store(ReadOnly{}, file, name, registry, entriesIn));
}

Store::~Store() { close(); }

QString Store::filePath() const { return m_directory + QLatin1Char('/') + m_name + QLatin1Char('.') + FileExtension; }
QString Store::compactionPath() const {
    return m_directory + QLatin1Char('/') + m_name + QLatin1Char('.') + CompactionExtension;
}
QString Store::stagingPath() const {
    return m_directory + QLatin1Char('/') + m_name + QLatin1Char('.') + StagingExtension;
}
QString Store::lockPath() const { return m_directory + QStringLiteral("/") + m_name + QStringLiteral(".lock"); }

void Store::lockAndSettle() {
    // The lock is taken before leftover files are settled, so a second copy of
    // the program never touches the files of a store that another one holds.
    m_lockFd = lockFile(lockPath(), m_lockOwner);

    const QString file = filePath();
    const QString compacted = compactionPath();
    const bool hasFile = exists(file);
    const bool hasCompacted = exists(compacted);
    if (hasFile && hasCompacted) {
        ::unlink(native(compacted).constData());
    } else if (!hasFile && hasCompacted) {
        std::fprintf(stderr, "Restoring compacted file.\n");
        renameOrFail(compacted, file);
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

// Inlined: replay calls it once a frame.
[[gnu::always_inline]] inline void Store::takeCheckedFrame(const char* frameBytes, quint32 length, qint64 p,
                                                           TextPool& pool) {
    if (m_columns) {
        // The frames the program writes go straight into the columns;
        // anything else takes the generic decoder below.
        const auto* body = reinterpret_cast<const unsigned char*>(frameBytes + 4);
        const qint64 bodySize = qint64(length) - 8;
        if (bodySize > 5 && body[0] == 0) {
            const qint64 key = qFromLittleEndian<quint32>(body + 1);
            const EntryColumns::Taken taken =
                m_columns->takeEncoded(key, reinterpret_cast<const char*>(body + 5), bodySize - 5, p, length);
            if (taken != EntryColumns::Taken::NotMine) {
                if (taken == EntryColumns::Taken::Replaced || (!m_index.empty() && m_index.erase(StoreKey(key))))
                    ++m_deadEntries;
                if (key > m_counter) m_counter = key;
                return;
            }
        }
    }
    Frame frame = decodeCheckedFrame(frameBytes, length, m_registry, false, &pool);
    applyFrame(frame.key, frame.deleted ? nullptr : &frame.value, p, frame.length);  // takes the value
}

void Store::replay(const QString& file, bool repair, qint64 from) {
    const qint64 size = m_writeOffset;
    FrameReader in(m_fd, size, file);
    // Hardly any entry's frame is shorter than this. Room reserved beyond
    // what the rows use is never touched, so it costs no memory.
    constexpr qint64 ShortEntryFrame = 64;
    if (m_columns && !m_columns->keepsOnlyASpan()) m_columns->reserve(size_t((size - from) / ShortEntryFrame));

    TextPool pool;
    m_skippedDamage.clear();
    qint64 p = from;
    while (p < size) {
        // The whole frame, as far as its length field is believable; a
        // damaged one fails its checks below.
        qint64 have = in.available(p, 4);
        if (have >= 4) {
            const quint32 length = qFromLittleEndian<quint32>(in.at(p));
            if (length > 4 && qint64(length) <= size - p) have = in.available(p, length);
        }
        const char* frameBytes = in.at(p);
        const quint32 length = checkFrame(frameBytes, have, 0);
        if (length == 0) {
            // Good frames after the damage are kept: cutting the file here
            // would lose every later entry for one damaged byte.
            const qint64 next = frameAfterDamage(in, p, size);
            if (next < 0) break;  // the damage runs to the end: a torn or damaged tail
            std::fprintf(stderr, "Skipping damaged bytes %lld to %lld of %s.\n", static_cast<long long>(p),
                         static_cast<long long>(next), qPrintable(QDir::toNativeSeparators(file)));
            m_skippedDamage.emplace_back(p, next);
            p = next;
            continue;
        }
        takeCheckedFrame(frameBytes, length, p, pool);
        p += length;
    }
    if (p < m_writeOffset && !repair) {
        m_writeOffset = p;
    } else if (p < m_writeOffset) {
        std::fprintf(stderr, "Recovering corrupted box.\n");
        if (::ftruncate(m_fd, off_t(p)) != 0) fail(QStringLiteral("Cannot truncate"), file, errno);
        m_writeOffset = p;
    }
}

bool Store::replayThroughIndex(const QString& file, MsSpan span) {
    const std::optional<spanindex::Selection> selection = spanindex::select(file, m_fd, span);
    if (!selection) return false;
    const qint64 size = m_writeOffset;
    auto startOver = [&] {
        m_columns = std::make_unique<EntryColumns>(*m_registry.entryLayoutFor(m_name));
        m_index.clear();
        m_counter = -1;
        m_deadEntries = 0;
        m_skippedDamage.clear();
        m_writeOffset = size;
        return false;
    };
    m_columns->keepOnlyOverlapping(span);
    TextPool pool;
    // Frames close together are read at once, in runs of a bounded size
    // through one buffer: fresh memory costs more to fault in than reading.
    constexpr qint64 Gap = 64 * 1024;
    constexpr qint64 RunBytes = 256 * 1024;
    std::vector<char> buffer;
    const auto& frames = selection->frames;
    for (size_t i = 0; i < frames.size();) {
        size_t j = i + 1;
        qint64 end = frames[i].first + frames[i].second;
        while (j < frames.size() && frames[j].first - end < Gap &&
               frames[j].first + qint64(frames[j].second) - frames[i].first <= RunBytes) {
            end = std::max(end, frames[j].first + qint64(frames[j].second));
            ++j;
        }
        const qint64 base = frames[i].first;
        buffer.resize(size_t(end - base));
        if (readAt(m_fd, buffer.data(), end - base, base, file) != end - base) return startOver();
        for (; i < j; ++i) {
            const auto [offset, length] = frames[i];
            const char* bytes = buffer.data() + (offset - base);
            if (checkFrame(bytes, length, 0) != length) return startOver();
            takeCheckedFrame(bytes, length, offset, pool);
        }
    }
    replay(file, false, selection->coveredSize);
    if (!m_skippedDamage.empty() || m_writeOffset != size) return startOver();
    return true;
}

void Store::writeSpanIndex(const QString& file) const {
    spanindex::Content content;
    for (const auto& [key, e] : m_index)
        if (e.offset >= 0) content.always.push_back({0, e.offset, e.length});
    const EntryColumns& c = *m_columns;
    content.byStart.reserve(size_t(c.size()));
    for (EntryColumns::Row r = 0; r < c.rowCount(); ++r) {
        if (!c.isLive(r)) continue;
        content.byStart.push_back({c.startMs(r), c.offsetAt(r), c.lengthAt(r)});
        content.maxDurationMs = std::max(content.maxDurationMs, c.endMs(r) - c.startMs(r));
    }
    spanindex::write(file, m_fd, m_writeOffset, std::move(content));
}

void Store::applyFrame(const StoreKey& key, Value* value, qint64 offset, quint32 length) {
    if (m_columns) {
        if (value) {
            putInIndex(key, *value, offset, length);
        } else if (removeFromIndex(key)) {
            ++m_deadEntries;
        }
        return;
    }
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

void Store::putInIndex(const StoreKey& key, const Value& value, qint64 offset, quint32 length) {
    if (key.isInt() && key.toInt() > m_counter) m_counter = key.toInt();
    if (m_columns && key.isInt()) {
        std::shared_ptr<StoreRecord> replaced;
        const auto taken = m_columns->takeValue(key.toInt(), value, offset, length, &replaced);
        if (taken != EntryColumns::Taken::NotMine) {
            if (taken == EntryColumns::Taken::Replaced) {
                ++m_deadEntries;
                if (replaced) detachRecord(key, replaced);
            } else if (auto it = m_index.find(key); it != m_index.end()) {
                ++m_deadEntries;
                detach(key, it->second.value, &value);
                m_index.erase(it);
            }
            attach(key, value);
            return;
        }
        // A value the columns cannot hold: the key moves to the generic index.
        std::shared_ptr<StoreRecord> removed;
        if (m_columns->remove(key.toInt(), &removed)) {
            ++m_deadEntries;
            if (removed) detachRecord(key, removed);
        }
    }
    auto it = m_index.find(key);
    if (it != m_index.end()) {
        ++m_deadEntries;
        detach(key, it->second.value, &value);
        it->second = Entry{value, offset, length};
    } else {
        m_index.emplace(key, Entry{value, offset, length});
    }
    attach(key, value);
}

bool Store::removeFromIndex(const StoreKey& key) {
    if (m_columns && key.isInt()) {
        std::shared_ptr<StoreRecord> removed;
        if (m_columns->remove(key.toInt(), &removed)) {
            if (removed) detachRecord(key, removed);
            return true;
        }
    }
    auto it = m_index.find(key);
    if (it == m_index.end()) return false;
    detach(key, it->second.value, nullptr);
    m_index.erase(it);
    return true;
}

std::optional<Store::Entry> Store::entryOf(const StoreKey& key) const {
    if (m_columns && key.isInt()) {
        if (const auto row = m_columns->rowOf(key.toInt()))
            return Entry{columnValue(*row), m_columns->offsetAt(*row), m_columns->lengthAt(*row)};
    }
    auto it = m_index.find(key);
    return it == m_index.end() ? std::nullopt : std::optional<Entry>(it->second);
}

void Store::setPlacement(const StoreKey& key, qint64 offset, quint32 length) {
    if (m_columns && key.isInt() && m_columns->contains(key.toInt())) {
        m_columns->setPlacement(key.toInt(), offset, length);
        return;
    }
    auto it = m_index.find(key);
    if (it != m_index.end()) {
        it->second.offset = offset;
        it->second.length = length;
    }
}

void Store::detachRecord(const StoreKey& key, const std::shared_ptr<StoreRecord>& record) {
    if (record && record->m_store == this && record->m_key == key) {
        record->m_store = nullptr;
        record->m_key = StoreKey();
    }
}

std::shared_ptr<StoreRecord> Store::columnRecord(EntryColumns::Row row) const {
    std::shared_ptr<StoreRecord> record = m_columns->recordAt(row);
    // A record just made belongs to this store's key.
    if (!record->isInStore()) {
        record->m_store = const_cast<Store*>(this);
        record->m_key = StoreKey(m_columns->keyAt(row));
    }
    return record;
}

Value Store::columnValue(EntryColumns::Row row) const { return Value(columnRecord(row)); }

std::vector<StoreKey> Store::dropIndex() {
    std::vector<StoreKey> keys;
    keys.reserve(size_t(length()));
    if (m_columns) {
        for (const auto& record : m_columns->handedOut()) detachRecord(record->key(), record);
        m_columns->forEachRow([&](EntryColumns::Row r) { keys.emplace_back(m_columns->keyAt(r)); });
        m_columns->clear();
    }
    for (const auto& [k, e] : m_index) {
        detach(k, e.value, nullptr);
        keys.push_back(k);
    }
    m_index.clear();
    std::sort(keys.begin(), keys.end());
    return keys;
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
    if (m_columns && key.isInt()) {
        if (const auto row = m_columns->rowOf(key.toInt())) return columnValue(*row);
    }
    auto it = m_index.find(key);
    return it == m_index.end() ? Value() : it->second.value;
}

QList<StoreKey> Store::keys() const {
    QList<StoreKey> out;
    out.reserve(qsizetype(length()));
    if (m_columns) m_columns->forEachRow([&](EntryColumns::Row r) { out.append(StoreKey(m_columns->keyAt(r))); });
    for (const auto& [k, e] : m_index) out.append(k);
    if (m_columns && !m_index.empty()) std::sort(out.begin(), out.end());
    return out;
}

QList<Value> Store::values() const {
    QList<Value> out;
    out.reserve(qsizetype(length()));
    forEach([&out](const StoreKey&, const Value& v) { out.append(v); });
    return out;
}

std::vector<Store::Pair> Store::entries() const {
    std::vector<Pair> out;
    out.reserve(size_t(length()));
    forEach([&out](const StoreKey& k, const Value& v) { out.emplace_back(k, v); });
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

void Store::syncToDevice(int fd, const QString& path) {
    if (m_syncFault) m_syncFault();
    syncOrFail(fd, path);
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
        undo.push_back(Undo{c.key, entryOf(c.key)});
        if (c.value) {
            putInIndex(c.key, *c.value, -1, 0);
        } else if (removeFromIndex(c.key)) {
            ++m_deadEntries;
        }
    }
    for (const Change& c : changes) emit changed(c.key, c.value == nullptr);

    const qint64 oldOffset = m_writeOffset;
    try {
        appendBytes(buffer.data(), buffer.size());
        if (m_syncEachWrite) syncToDevice(m_fd, filePath());
    } catch (...) {
        // Drop whatever part of the batch reached the file, then restore the
        // index as it was before this batch.
        if (::ftruncate(m_fd, off_t(oldOffset)) != 0) { /* the next append overwrites it */
        }
        m_writeOffset = oldOffset;
        for (auto u = undo.rbegin(); u != undo.rend(); ++u) {
            if (u->previous)
                putInIndex(u->key, u->previous->value, u->previous->offset, u->previous->length);
            else
                removeFromIndex(u->key);
        }
        m_counter = oldCounter;
        m_deadEntries = oldDead;
        for (const Undo& u : undo) emit changed(u.key, !u.previous.has_value());
        throw;
    }

    for (size_t i = 0; i < changes.size(); ++i)
        if (changes[i].value) setPlacement(changes[i].key, oldOffset + placement[i].first, placement[i].second);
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

    // Each live frame's offset (to be rewritten) and length.
    std::vector<std::pair<qint64*, quint32>> live;
    live.reserve(size_t(length()));
    for (auto& [k, e] : m_index)
        if (e.offset >= 0) live.emplace_back(&e.offset, e.length);
    if (m_columns) m_columns->placements(live);
    std::sort(live.begin(), live.end(), [](const auto& a, const auto& b) { return *a.first < *b.first; });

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
    for (const auto& [offsetOf, length] : live) {
        const qint64 offset = *offsetOf;
        if (offset < windowStart || offset + qint64(length) > windowStart + windowLength) {
            const qint64 want = qMax<qint64>(CompactionBufferSize, length);
            if (want > readBuffer.size()) readBuffer.resize(qsizetype(want));
            const qint64 got = readAt(m_fd, readBuffer.data(), want, offset, file);
            windowStart = offset;
            windowLength = got;
            if (got < qint64(length)) throw AppError(QStringLiteral("Could not compact box: Unexpected EOF."));
        }
        newOffsets.push_back(outSize);
        outSize += length;
        pending.append(readBuffer.constData() + (offset - windowStart), qsizetype(length));
        if (pending.size() >= CompactionBufferSize) flushPending();
    }
    flushPending();
    // The new file must be on the device before it replaces the old one,
    // or a power cut could leave an empty store file behind.
    syncToDevice(out.get(), compacted);
    out.reset();

    if (::rename(native(compacted).constData(), native(file).constData()) != 0)
        fail(QStringLiteral("Cannot rename"), compacted, errno);
    removeOnFailure.keep();
    spanindex::remove(file);  // it lists the old file's frames
    const FileHandle dir(::open(native(m_directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.isOpen()) ::fsync(dir.get());

    ::close(m_fd);
    m_fd = -1;
    openFile();
    for (size_t i = 0; i < live.size(); ++i) *live[i].first = newOffsets[i];
    m_deadEntries = 0;
}

int Store::clear() {
    ensureOpen();
    if (::ftruncate(m_fd, 0) != 0) fail(QStringLiteral("Cannot truncate"), filePath(), errno);
    spanindex::remove(filePath());
    m_writeOffset = 0;
    const int removed = length();
    const std::vector<StoreKey> old = dropIndex();
    m_counter = -1;
    m_deadEntries = 0;
    for (const StoreKey& k : old) emit changed(k, true);
    return removed;
}

void Store::flush() {
    ensureOpen();
    // After a failed fsync the kernel may have dropped the unwritten pages, so
    // a later fsync on this handle could succeed without them: keep failing.
    if (m_flushError) throw AppError(*m_flushError);
    try {
        syncToDevice(m_fd, filePath());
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
    unlockFile(std::exchange(m_lockFd, -1), lockPath());
}

Store::Staged::Staged(Staged&& other) noexcept
    : path(std::move(other.path)),
      fd(std::exchange(other.fd, -1)),
      size(other.size),
      counter(other.counter),
      index(std::move(other.index)) {}

Store::Staged::~Staged() {
    if (fd < 0) return;
    // Never adopted: the change did not go through, so its file goes.
    ::close(fd);
    ::unlink(native(path).constData());
}

Store::Staged Store::stage(const std::vector<Pair>& pairs, const FileFault& fault) {
    ensureOpen();
    // Of a key given twice only the later frame would stay live, in the place
    // of the later write: the file a compaction of the engine's file would be.
    std::map<StoreKey, size_t> last;
    for (size_t i = 0; i < pairs.size(); ++i) last[pairs[i].first] = i;

    Staged staged(stagingPath());
    if (fault) fault(FileStep::Write, staged.path);
    staged.fd = ::open(native(staged.path).constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (staged.fd < 0) fail(QStringLiteral("Cannot create"), staged.path, errno);

    ByteBuffer buffer;
    auto writeOut = [&] {
        if (buffer.size() == 0) return;
        if (fault) fault(FileStep::Write, staged.path);
        writeAll(staged.fd, buffer.data(), buffer.size(), staged.size, staged.path);
        staged.size += buffer.size();
        buffer.clear();
    };
    for (size_t i = 0; i < pairs.size(); ++i) {
        const auto& [key, value] = pairs[i];
        if (last[key] != i) continue;
        const qint64 before = buffer.size();
        encodeFrame(buffer, m_registry, key, &value);
        staged.index.insert_or_assign(key, Entry{value, staged.size + before, quint32(buffer.size() - before)});
        if (key.isInt() && key.toInt() > staged.counter) staged.counter = key.toInt();
        if (buffer.size() >= StagingChunk) writeOut();
    }
    writeOut();
    if (fault) fault(FileStep::Sync, staged.path);
    syncOrFail(staged.fd, staged.path);
    return staged;
}

std::vector<Store::KeyChange> Store::adopt(Staged& staged) {
    std::vector<KeyChange> changes;
    changes.reserve(size_t(length()) + staged.index.size());
    for (const StoreKey& k : dropIndex())
        if (!staged.index.count(k)) changes.emplace_back(k, true);
    for (const auto& [k, e] : staged.index) {
        putInIndex(k, e.value, e.offset, e.length);
        changes.emplace_back(k, false);
    }
    staged.index.clear();
    // The descriptor opened on the staging file now reaches the store file.
    if (m_fd >= 0) ::close(m_fd);
    spanindex::remove(filePath());  // it lists the old file's frames
    m_fd = std::exchange(staged.fd, -1);
    m_writeOffset = staged.size;
    m_counter = staged.counter;
    m_deadEntries = 0;
    // A new file on a new handle: what failed on the old one does not carry over.
    m_compactionError.reset();
    m_flushError.reset();
    return changes;
}

void Store::notify(const std::vector<KeyChange>& changes) {
    for (const auto& [key, deleted] : changes) emit changed(key, deleted);
}

void Store::abandon() {
    const std::vector<StoreKey> old = dropIndex();
    m_counter = -1;
    m_deadEntries = 0;
    close();
    for (const StoreKey& k : old) emit changed(k, true);
}

#include "moc_store.cpp"
