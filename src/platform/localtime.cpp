#include "localtime.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <mutex>
#include <vector>

namespace {
qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

int cLibraryOffset(qint64 secs) {
    const time_t t = time_t(secs);
    struct tm fields {};
    if (!localtime_r(&t, &fields)) return 0;
    return int(fields.tm_gmtoff);
}

constexpr size_t PieceCount = size_t(((LocalTime::TableTo - LocalTime::TableFrom - 1) >> LocalTime::PieceShift) + 1);

// The offset in force at fromMs, then each change up to toMs: probed a week
// apart, each change then narrowed to its second. Zones change offset at most
// twice a year, never twice within a week. Pieces' edges are not whole
// seconds, so a piece reads from the second holding its first millisecond to
// the one holding its last: a change on the second holding an edge is the
// last change of the piece before and the starting offset of the one after.
void readZonePiece(qint64 fromMs, qint64 toMs, std::vector<qint64>& at, std::vector<int>& offsets) {
    constexpr qint64 Week = 7 * 86400;
    const qint64 first = floorDiv(fromMs, 1000), last = floorDiv(toMs - 1, 1000);
    int previous = cLibraryOffset(first);
    offsets.push_back(previous);
    for (qint64 probed = first; probed < last;) {
        const qint64 next = std::min(probed + Week, last);
        if (cLibraryOffset(next) == previous) {
            probed = next;
            continue;
        }
        qint64 lo = probed, hi = next;
        while (hi - lo > 1) {
            const qint64 mid = lo + (hi - lo) / 2;
            (cLibraryOffset(mid) == previous ? lo : hi) = mid;
        }
        previous = cLibraryOffset(hi);
        at.push_back(hi * 1000);
        offsets.push_back(previous);
        probed = hi;
    }
}

// The system table in use, read without a lock on every question.
std::atomic<const LocalTime*>& systemTable() {
    static std::atomic<const LocalTime*> table{nullptr};
    return table;
}
// Every system table made, kept until exit: a thread may still hold a
// reference to one that a zone change has replaced.
std::vector<std::unique_ptr<const LocalTime>>& systemTablesMade() {
    static std::vector<std::unique_ptr<const LocalTime>> made;
    return made;
}
std::mutex& systemMutex() {
    static std::mutex m;
    return m;
}
}  // namespace

// A piece of the table, filled on the first question inside it. ready lets
// the hot path skip call_once; its release store publishes the vectors.
struct LocalTime::Piece {
    std::atomic<bool> ready{false};
    std::once_flag once;
    // offsets[i] is in force from at[i - 1] (inclusive) up to at[i];
    // offsets[0] from the piece's start.
    std::vector<qint64> at;
    std::vector<int> offsets;
};

LocalTime::LocalTime(Source source) {
    if (source == Source::Utc) {
        m_utc = true;
        return;
    }
    tzset();  // localtime_r need not read TZ again itself
    m_pieces = std::make_unique<Piece[]>(PieceCount);
}

LocalTime::~LocalTime() = default;

const LocalTime& LocalTime::system() {
    if (const LocalTime* table = systemTable().load(std::memory_order_acquire)) return *table;
    std::lock_guard lock(systemMutex());
    if (const LocalTime* table = systemTable().load(std::memory_order_relaxed)) return *table;
    const LocalTime* table = systemTablesMade().emplace_back(new LocalTime(Source::CLibrary)).get();
    systemTable().store(table, std::memory_order_release);
    return *table;
}

const LocalTime& LocalTime::utc() {
    static const LocalTime zone(Source::Utc);
    return zone;
}

void LocalTime::systemZoneChanged() {
    std::lock_guard lock(systemMutex());
    systemTable().store(nullptr, std::memory_order_release);
}

int LocalTime::offsetAt(qint64 ms) const {
    if (m_utc) return 0;
    if (ms < TableFrom || ms >= TableTo) return cLibraryOffset(floorDiv(ms, 1000));
    const size_t index = size_t((ms - TableFrom) >> PieceShift);
    const Piece& piece = m_pieces[index].ready.load(std::memory_order_acquire) ? m_pieces[index] : filled(index);
    const auto it = std::upper_bound(piece.at.begin(), piece.at.end(), ms);
    return piece.offsets[size_t(it - piece.at.begin())];
}

const LocalTime::Piece& LocalTime::filled(size_t index) const {
    Piece& piece = m_pieces[index];
    std::call_once(piece.once, [&] {
        const qint64 from = TableFrom + (qint64(index) << PieceShift);
        readZonePiece(from, std::min(from + (qint64(1) << PieceShift), TableTo), piece.at, piece.offsets);
        piece.ready.store(true, std::memory_order_release);
    });
    return piece;
}

LocalTime::WallReading LocalTime::wallReading(qint64 ms) const {
    const qint64 wall = wallMs(ms);
    const qint64 day = floorDiv(wall, MsPerDay);
    return WallReading{dateOfEpochDay(day), int(wall - day * MsPerDay)};
}

QDate LocalTime::dateOf(qint64 ms) const { return dateOfEpochDay(floorDiv(wallMs(ms), MsPerDay)); }

int LocalTime::msOfDay(qint64 ms) const { return wallReading(ms).msOfDay; }

QTime LocalTime::timeOf(qint64 ms) const { return QTime::fromMSecsSinceStartOfDay(msOfDay(ms)); }

qint64 LocalTime::toMs(const QDate& date, const QTime& time) const {
    const qint64 wall = epochDay(date) * MsPerDay + (time.isValid() ? time.msecsSinceStartOfDay() : 0);
    // Offsets never exceed a day, so the offsets in force a day either side
    // of the wall reading are the only candidates.
    const int early = offsetAt(wall - MsPerDay);
    const int late = offsetAt(wall + MsPerDay);
    const qint64 a = wall - qint64(early) * 1000;
    const qint64 b = wall - qint64(late) * 1000;
    const bool aHolds = offsetAt(a) == early;
    const bool bHolds = offsetAt(b) == late;
    if (aHolds && bHolds) return std::min(a, b);
    if (aHolds) return a;
    if (bHolds) return b;
    return a;  // in a gap: the offset before it
}

qint64 LocalTime::dayStart(const QDate& date) const { return toMs(date, QTime(0, 0)); }
