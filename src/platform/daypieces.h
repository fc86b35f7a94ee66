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
        if (from >= m_start && to <= m_end) {
            f(m_day, from, to);
            return;
        }
        forEachLocalDayPiece(m_zone, from, to, f);
        remember(from);
    }

private:
    void remember(qint64 ms) {
        const QDate day = m_zone.dateOf(ms);
        const qint64 start = m_zone.dayStart(day), end = m_zone.dayStart(day.addDays(1));
        // With one offset all day, every instant in it falls on that date.
        if (start <= ms && ms < end && m_zone.offsetAt(start) == m_zone.offsetAt(end - 1)) {
            m_day = day;
            m_start = start;
            m_end = end;
        }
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
