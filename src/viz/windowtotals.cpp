/*
 * Adds up the time in a span per group, ranks the groups and can fold the smaller ones into one
 * "Other" row.
 */
#include "windowtotals.h"

#include "platform/daypieces.h"

TotalsResult buildWindowTotals(const EntryScan& entries, VizDetailLevel level, bool includeNotClassified,
                               const Lookups& lookups, const QDateTime& rangeStart, const QDateTime& rangeEnd,
                               int topN) {
    LocalDayPieces pieces(LocalTime::system());
    SegmentNumbers numbers(entries, level, includeNotClassified, lookups);
    // A span may hold every entry: whole seconds are summed.
    NumberedSums<qint64> seconds;
    // Both ends are compared as milliseconds, so the selection works on instants, not on local
    // dates.
    const qint64 from = Instant(rangeStart).ms, to = Instant(rangeEnd).ms;
    forEachSelected(entries, numbers, from, to, [&](int segment, qint64 s, qint64 end) {
        qint64 secs = 0;
        // An entry running over midnight is counted day by day, and its pieces are added up again
        // here.
        pieces.forEach(s, end, [&](const QDate&, qint64 a, qint64 b) { secs += pieceSeconds(a, b); });
        if (secs > 0) seconds.add(segment, secs);
    });
    // Minutes are derived only after the whole seconds are summed, so no rounding builds up.
    const SegmentMinutes map = seconds.toMap(numbers, secondsToMinutes);
    const QList<Segment> segments = segmentsFromMap(level, lookups, map);

    TotalsResult result;
    result.spanStart = rangeStart;
    result.endExclusive = rangeEnd;
    result.items = topN < 1 ? segments : collapseToTopN(segments, topN);
    for (const Segment& s : result.items) result.totalMinutes += s.minutes;
    return result;
}

QList<Segment> collapseToTopN(const QList<Segment>& segments, int n) {
    // With n = 2, rows of 60, 30, 20 and 10 minutes become 60, 30 and "Other" with 30. A negative
    // n counts as 0.
    if (n >= segments.size()) return segments;
    const qsizetype keep = std::max(n, 0);
    QList<Segment> out = segments.first(keep);
    double rest = 0;
    for (qsizetype i = keep; i < segments.size(); ++i) rest += segments[i].minutes;
    if (rest <= 0) return out;
    out.append(Segment{QStringLiteral("Other"), UnknownTaskColor, rest});
    return out;
}

QString fmtHours(double minutes) { return QString::number(minutes / 60.0, 'f', 1); }
