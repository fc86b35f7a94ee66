#pragma once

#include "vizdates.h"

#include <QDate>
#include <QDateTime>

// Cuts [from, to) at local midnights and calls f(day, pieceStart, pieceEnd)
// for each piece, oldest first. Every piece but the first begins at the local
// start of its day. A day the zone skipped whole holds no time and gets no
// call; nothing is called when to is not after from.
template <class F>
void forEachLocalDayPiece(const QDateTime& from, const QDateTime& to, F&& f) {
    if (!(from < to)) return;
    QDateTime p = from;
    QDate day = localDateOf(p);
    while (p < to) {
        const QDateTime next = localMidnight(day.addDays(1));
        if (p < next) {
            const QDateTime& pieceEnd = to < next ? to : next;
            f(day, p, pieceEnd);
            p = pieceEnd;
        }
        day = day.addDays(1);
    }
}
