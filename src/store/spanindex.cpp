#include "spanindex.h"

#include "apperror.h"
#include "crc32.h"
#include "fileops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace spanindex {

const QString Extension = QStringLiteral("plumidx");

namespace {
// The file: a head (a fixed part, a table with the first start and the
// checksum of each block of rows, the rows read for every span, and the
// checksum of all of it), then the rows by start in blocks. A read for a day
// checks the head and reads one or two blocks: fresh memory is costly to
// fault in, so nothing is read whole.
constexpr char Magic[8] = {'P', 'W', 'S', 'P', 'A', 'N', 'I', 'X'};
constexpr quint32 Version = 1;
constexpr qint64 FixedSize = 60;
constexpr qint64 RowSize = 20;
constexpr qint64 BlockEntrySize = 12;
constexpr qint64 RowsPerBlock = 1024;
// Far beyond what the program writes: the block table of a billion rows
// takes 12 MB.
constexpr qint64 MaxHeadSize = 64 << 20;
// The store file's bytes just before the indexed size are checksummed: a
// file that was replaced or rewritten since shows there.
constexpr qint64 CheckedBytes = 4096;

void put32(char* p, quint32 v) { qToLittleEndian(v, p); }
void put64(char* p, quint64 v) { qToLittleEndian(v, p); }
quint32 get32(const char* p) { return qFromLittleEndian<quint32>(p); }
quint64 get64(const char* p) { return qFromLittleEndian<quint64>(p); }

// Reads exactly size bytes at offset; false on any failure or a short read
// (an index is never worth an error).
bool readExactly(int fd, char* data, qint64 size, qint64 offset) {
    try {
        return fileops::readAt(fd, data, size, offset, QString()) == size;
    } catch (const AppError&) {
        return false;
    }
}

bool writeExactly(int fd, const char* data, qint64 size, qint64 offset) {
    try {
        fileops::writeAll(fd, data, size, offset, QString());
        return true;
    } catch (const AppError&) {
        return false;
    }
}

// The checksum of the bytes of the store file just before `covered`.
std::optional<quint32> tailCrcOf(int fd, qint64 covered) {
    char bytes[CheckedBytes];
    const qint64 from = std::max<qint64>(0, covered - CheckedBytes);
    if (!readExactly(fd, bytes, covered - from, from)) return std::nullopt;
    return crc32Of(bytes, covered - from);
}

char* putRow(char* out, const Row& r) {
    put64(out, quint64(r.startMs));
    put64(out + 8, quint64(r.offset));
    put32(out + 16, r.length);
    return out + RowSize;
}

Row rowAt(const char* p) { return Row{qint64(get64(p)), qint64(get64(p + 8)), get32(p + 16)}; }

struct Fixed {
    quint32 alwaysCount = 0;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 coveredSize = 0;
    qint64 maxDurationMs = 1;
    quint32 rowCount = 0;
    quint32 tailCrc = 0;
    qint64 blockCount() const { return (qint64(rowCount) + RowsPerBlock - 1) / RowsPerBlock; }
    qint64 headSize() const { return FixedSize + blockCount() * BlockEntrySize + qint64(alwaysCount) * RowSize + 4; }

    void writeTo(char* h) const {
        std::memcpy(h, Magic, sizeof Magic);
        put32(h + 8, Version);
        put32(h + 12, alwaysCount);
        put64(h + 16, device);
        put64(h + 24, inode);
        put64(h + 32, quint64(coveredSize));
        put64(h + 40, quint64(maxDurationMs));
        put32(h + 48, rowCount);
        put32(h + 52, tailCrc);
        put32(h + 56, 0);
    }
    // Nothing when the bytes are not the fixed part of an index of this version.
    static std::optional<Fixed> readFrom(const char* h) {
        if (std::memcmp(h, Magic, sizeof Magic) != 0 || get32(h + 8) != Version) return std::nullopt;
        Fixed f;
        f.alwaysCount = get32(h + 12);
        f.device = get64(h + 16);
        f.inode = get64(h + 24);
        f.coveredSize = qint64(get64(h + 32));
        f.maxDurationMs = qint64(get64(h + 40));
        f.rowCount = get32(h + 48);
        f.tailCrc = get32(h + 52);
        return f;
    }
};

QString temporaryPath(const QString& indexPath) { return indexPath + QStringLiteral(".new"); }
}  // namespace

QString pathFor(const QString& storeFile) {
    const qsizetype dot = storeFile.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > storeFile.lastIndexOf(QLatin1Char('/')) ? storeFile.left(dot) : storeFile;
    return base + QLatin1Char('.') + Extension;
}

bool write(const QString& storeFile, int fd, qint64 coveredSize, Content content) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return false;
    const std::optional<quint32> tailCrc = tailCrcOf(fd, coveredSize);
    if (!tailCrc) return false;
    std::sort(content.byStart.begin(), content.byStart.end(), [](const Row& a, const Row& b) {
        return a.startMs != b.startMs ? a.startMs < b.startMs : a.offset < b.offset;
    });
    if (content.always.size() + content.byStart.size() > std::numeric_limits<quint32>::max()) return false;
    Fixed f;
    f.alwaysCount = quint32(content.always.size());
    f.device = quint64(st.st_dev);
    f.inode = quint64(st.st_ino);
    f.coveredSize = coveredSize;
    f.maxDurationMs = content.maxDurationMs;
    f.rowCount = quint32(content.byStart.size());
    f.tailCrc = *tailCrc;

    const QString path = pathFor(storeFile);
    // One name, so a write cut short leaves at most one stray file, which the
    // next write replaces. Two writers at once give an index that fails its
    // checksums.
    const QString temporary = temporaryPath(path);
    fileops::FileHandle out(
        ::open(fileops::native(temporary).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!out.isOpen()) return false;
    fileops::RemoveUnlessKept removeOnFailure(temporary);

    // The rows go out a block at a time through one small buffer (fresh
    // memory is dear to fault in), then the head with their checksums.
    const qint64 headSize = f.headSize();
    QByteArray head(headSize, Qt::Uninitialized);
    char* h = head.data();
    f.writeTo(h);
    char* table = h + FixedSize;
    char* always = table + f.blockCount() * BlockEntrySize;
    for (const Row& r : content.always) always = putRow(always, r);
    bool written = true;
    std::vector<char> block(size_t(RowsPerBlock * RowSize));
    for (qint64 b = 0; written && b < f.blockCount(); ++b) {
        const qint64 first = b * RowsPerBlock;
        const qint64 last = std::min<qint64>(first + RowsPerBlock, f.rowCount);
        char* end = block.data();
        for (qint64 i = first; i < last; ++i) end = putRow(end, content.byStart[size_t(i)]);
        put64(table + b * BlockEntrySize, quint64(content.byStart[size_t(first)].startMs));
        put32(table + b * BlockEntrySize + 8, crc32Of(block.data(), end - block.data()));
        written = writeExactly(out.get(), block.data(), end - block.data(), headSize + first * RowSize);
    }
    put32(h + headSize - 4, crc32Of(h, headSize - 4));
    written = written && writeExactly(out.get(), h, headSize, 0);
    // No sync: a torn index fails its checksums and is rebuilt.
    if (!written || ::close(out.release()) != 0 ||
        ::rename(fileops::native(temporary).constData(), fileops::native(path).constData()) != 0)
        return false;
    removeOnFailure.keep();
    return true;
}

std::optional<Selection> select(const QString& storeFile, int fd, MsSpan span) {
    const fileops::FileHandle index(::open(fileops::native(pathFor(storeFile)).constData(), O_RDONLY | O_CLOEXEC));
    if (!index.isOpen()) return std::nullopt;
    const int in = index.get();

    struct stat indexStat;
    if (::fstat(in, &indexStat) != 0) return std::nullopt;
    const qint64 indexSize = qint64(indexStat.st_size);
    char fixed[FixedSize];
    if (indexSize < FixedSize || !readExactly(in, fixed, FixedSize, 0)) return std::nullopt;
    const std::optional<Fixed> read = Fixed::readFrom(fixed);
    if (!read) return std::nullopt;
    const Fixed& f = *read;
    const qint64 headSize = f.headSize();
    // The head is read whole: one that claims more than the program writes
    // (a damaged or foreign file) is not read at all.
    if (indexSize != headSize + qint64(f.rowCount) * RowSize || headSize > MaxHeadSize) return std::nullopt;
    QByteArray head(headSize, Qt::Uninitialized);
    if (!readExactly(in, head.data(), headSize, 0) ||
        get32(head.constData() + headSize - 4) != crc32Of(head.constData(), headSize - 4))
        return std::nullopt;

    struct stat st;
    if (::fstat(fd, &st) != 0 || quint64(st.st_dev) != f.device || quint64(st.st_ino) != f.inode) return std::nullopt;
    const qint64 appended = qint64(st.st_size) - f.coveredSize;
    if (f.coveredSize < 0 || appended < 0 || appended > std::max(MaxUnindexedTail, f.coveredSize / 8) ||
        f.maxDurationMs < 1)
        return std::nullopt;
    if (tailCrcOf(fd, f.coveredSize) != f.tailCrc) return std::nullopt;

    Selection s;
    s.coveredSize = f.coveredSize;
    auto take = [&](const Row& r) { s.frames.emplace_back(r.offset, r.length); };
    const char* table = head.constData() + FixedSize;
    const char* always = table + f.blockCount() * BlockEntrySize;
    for (qint64 i = 0; i < f.alwaysCount; ++i) take(rowAt(always + i * RowSize));

    // A record overlaps the span only when it starts before the span's end
    // and less than the longest record before the span's start.
    const qint64 after = span.fromMs > std::numeric_limits<qint64>::min() + f.maxDurationMs
                             ? span.fromMs - f.maxDurationMs
                             : std::numeric_limits<qint64>::min();
    auto firstStart = [&](qint64 b) { return qint64(get64(table + b * BlockEntrySize)); };
    // The first block that can hold a start after `after`: the one before the
    // first block starting after it.
    qint64 b = 0, hi = f.blockCount();
    while (b < hi) {
        const qint64 mid = b + (hi - b) / 2;
        if (firstStart(mid) <= after)
            b = mid + 1;
        else
            hi = mid;
    }
    b = std::max<qint64>(0, b - 1);
    std::vector<char> block(size_t(RowsPerBlock * RowSize));
    for (; b < f.blockCount() && firstStart(b) < span.toMs; ++b) {
        const qint64 first = b * RowsPerBlock;
        const qint64 rows = std::min<qint64>(RowsPerBlock, qint64(f.rowCount) - first);
        if (!readExactly(in, block.data(), rows * RowSize, headSize + first * RowSize) ||
            crc32Of(block.data(), rows * RowSize) != get32(table + b * BlockEntrySize + 8))
            return std::nullopt;
        for (qint64 i = 0; i < rows; ++i) {
            const Row row = rowAt(block.data() + i * RowSize);
            if (row.startMs > after && row.startMs < span.toMs) take(row);
        }
    }
    std::sort(s.frames.begin(), s.frames.end());
    for (const auto& [offset, length] : s.frames)
        if (offset < 0 || length == 0 || offset + qint64(length) > f.coveredSize) return std::nullopt;
    return s;
}

void remove(const QString& storeFile) {
    const QString path = pathFor(storeFile);
    ::unlink(fileops::native(path).constData());
    ::unlink(fileops::native(temporaryPath(path)).constData());
}

}  // namespace spanindex
