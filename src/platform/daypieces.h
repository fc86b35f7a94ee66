#pragma once

#include "platform/localtime.h"

#include <QDate>
#include <algorithm>

// Cuts [from, to) (instants in ms) at local midnights and calls
// f(day, pieceStart, pieceEnd) for each piece, oldest first. Every piece but
// the first begins at the local start of its day. A day the zone skipped whole
// holds no time and gets no call; nothing is called when to is not after from.
template <class F>
void forEachLocalDayPiece(const LocalTime& zone, qint64 from, qint64 to, F&& f) {
    if (!(from < to)) return;
    qint64 p = from;
    QDate day = zone.dateOf(p);
    while (p < to) {
        const qint64 next = zone.dayStart(day.addDays(1));
        if (p < next) {
            const qint64 pieceEnd = std::min(to, next);
            f(day, p, pieceEnd);
            p = pieceEnd;
        }
        day = day.addDays(1);
    }
}

// forEachLocalDayPiece over many spans that mostly lie on the day of the span
// before (entries in start order): the last day met whose offset does not
// change keeps its bounds, so a span inside it is one piece for two
// comparisons instead of two searches of the zone's table.
class LocalDayPieces {
public:
    explicit LocalDayPieces(const LocalTime& zone) : m_zone(zone) {}
    template <class F>
    void forEach(qint64 from, qint64 to, F&& f) {
        if (!(from < to)) return;
        if (!(from >= m_start && from < m_end)) remember(from);
        if (from >= m_start && to <= m_end) {
            f(m_day, from, to);
            return;
        }
        forEachLocalDayPiece(m_zone, from, to, f);
    }

private:
    void remember(qint64 ms) {
        // The day of ms runs from its wall-clock midnight for 24 hours when the
        // offset holds from a day before it to a day after it: zones never
        // change offset twice within a week, so no change hides between the
        // four instants looked at. Otherwise the day is not kept.
        constexpr qint64 Day = LocalTime::MsPerDay;
        const LocalTime::WallReading wall = m_zone.wallReading(ms);
        const qint64 start = ms - wall.msOfDay, end = start + Day;
        const int offset = m_zone.offsetAt(start);
        for (const qint64 at : {start - Day, end - 1, end + Day})
            if (m_zone.offsetAt(at) != offset) return;
        m_day = wall.date;
        m_start = start;
        m_end = end;
    }
    const LocalTime& m_zone;
    QDate m_day;
    qint64 m_start = 1, m_end = 0;  // no day yet
};

// Whole seconds (each piece truncated on its own) of [from, to), the way every
// chart and report counts an entry's time; pieceMinutes gives them in minutes.
inline qint64 pieceSeconds(qint64 from, qint64 to) { return (to - from) / 1000; }
inline double secondsToMinutes(qint64 seconds) { return double(seconds) / 60.0; }
inline double pieceMinutes(qint64 from, qint64 to) { return secondsToMinutes(pieceSeconds(from, to)); }
