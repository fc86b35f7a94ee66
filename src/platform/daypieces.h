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

// Whole seconds (each piece truncated on its own) of [from, to) in minutes, the
// way every chart and report counts an entry's time.
inline double pieceMinutes(qint64 from, qint64 to) { return double((to - from) / 1000) / 60.0; }
