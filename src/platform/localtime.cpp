#include "localtime.h"

#include <QDateTime>
#include <algorithm>
#include <ctime>
#include <mutex>

namespace {
qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

int cLibraryOffset(qint64 secs) {
    const time_t t = time_t(secs);
    struct tm fields {};
    if (!localtime_r(&t, &fields)) return 0;
    return int(fields.tm_gmtoff);
}

qint64 utcSecs(int year) { return QDateTime(QDate(year, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch(); }

std::unique_ptr<LocalTime>& systemSlot() {
    static std::unique_ptr<LocalTime> slot;
    return slot;
}
std::mutex& systemMutex() {
    static std::mutex m;
    return m;
}
}  // namespace

LocalTime::LocalTime(Source source) {
    if (source == Source::Utc) {
        m_utc = true;
        m_offsets.push_back(0);
        return;
    }
    tzset();  // localtime_r need not read TZ again itself
    // Probed a week apart, each change then narrowed to its second. Zones
    // change offset at most twice a year, never twice within a week.
    constexpr qint64 Week = 7 * 86400;
    const qint64 from = utcSecs(1950), to = utcSecs(2100);
    m_tableFrom = from * 1000;
    m_tableTo = to * 1000;
    int previous = cLibraryOffset(from);
    m_offsets.push_back(previous);
    for (qint64 at = from; at < to;) {
        const qint64 next = std::min(at + Week, to);
        if (cLibraryOffset(next) == previous) {
            at = next;
            continue;
        }
        qint64 lo = at, hi = next;
        while (hi - lo > 1) {
            const qint64 mid = lo + (hi - lo) / 2;
            (cLibraryOffset(mid) == previous ? lo : hi) = mid;
        }
        previous = cLibraryOffset(hi);
        m_at.push_back(hi * 1000);
        m_offsets.push_back(previous);
        at = hi;
    }
}

const LocalTime& LocalTime::system() {
    std::lock_guard lock(systemMutex());
    auto& slot = systemSlot();
    if (!slot) slot.reset(new LocalTime(Source::CLibrary));
    return *slot;
}

const LocalTime& LocalTime::utc() {
    static const LocalTime zone(Source::Utc);
    return zone;
}

void LocalTime::systemZoneChanged() {
    std::lock_guard lock(systemMutex());
    systemSlot().reset();
}

int LocalTime::offsetAt(qint64 ms) const {
    if (m_utc) return 0;
    if (ms < m_tableFrom || ms >= m_tableTo) return cLibraryOffset(floorDiv(ms, 1000));
    const auto it = std::upper_bound(m_at.begin(), m_at.end(), ms);
    return m_offsets[size_t(it - m_at.begin())];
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
