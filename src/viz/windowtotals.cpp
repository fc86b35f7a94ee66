#include "windowtotals.h"

#include "platform/daypieces.h"

TotalsResult buildWindowTotals(const EntryScan& entries, VizDetailLevel level, bool includeNotClassified,
                               const Lookups& lookups, const QDateTime& rangeStart, const QDateTime& rangeEnd,
                               int topN) {
    LocalDayPieces pieces(LocalTime::system());
    SegmentNumbers numbers(entries, level, includeNotClassified, lookups);
    // Whole seconds per segment, in the order segments are first met: a span
    // may hold every entry, and an integer sum costs less than a division and
    // a rounding per entry.
    std::vector<qint64> seconds;
    std::vector<int> order;
    const qint64 from = Instant(rangeStart).ms, to = Instant(rangeEnd).ms;
    forEachSelected(entries, numbers, from, to, [&](int segment, qint64 s, qint64 end) {
        qint64 secs = 0;
        pieces.forEach(s, end, [&](const QDate&, qint64 a, qint64 b) { secs += pieceSeconds(a, b); });
        if (secs <= 0) return;
        if (size_t(segment) >= seconds.size()) seconds.resize(size_t(segment) + 1, -1);
        if (seconds[size_t(segment)] < 0) {
            seconds[size_t(segment)] = 0;
            order.push_back(segment);
        }
        seconds[size_t(segment)] += secs;
    });
    NumberedMinutes totals;
    for (const int segment : order) totals.add(segment, secondsToMinutes(seconds[size_t(segment)]));
    const SegmentMinutes map = totals.toMap(numbers);
    const QList<Segment> segments = segmentsFromMap(level, lookups, map);

    TotalsResult result;
    result.spanStart = rangeStart;
    result.endExclusive = rangeEnd;
    result.items = topN < 1 ? segments : collapseToTopN(segments, topN);
    for (const Segment& s : result.items) result.totalMinutes += s.minutes;
    return result;
}

QList<Segment> collapseToTopN(const QList<Segment>& segments, int n) {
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
