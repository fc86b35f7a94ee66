/*
 * Turns segments of minutes into bars measured in axis units. Both builders stack through one
 * helper and differ only in the scale they pass it.
 */
#include "stackedbars.h"

#include "chartrules.h"

namespace {
ChartBar stacked(const QList<Segment>& segments, double totalMinutes, double scale) {
    ChartBar bar;
    // Written as a negation so that a NaN total also gives the empty bar.
    if (!(totalMinutes > 0)) return bar;
    bar.value = totalMinutes * scale;
    double sum = 0;
    for (const Segment& s : segments) {
        if (!(s.minutes > 0)) continue;
        const double h = s.minutes * scale;
        // Each piece starts where the last ended: at 1/60, 30 and 60 minutes span 0 to 0.5 and 0.5
        // to 1.5.
        bar.pieces.append(BarPiece{sum, sum + h, s.color});
        sum += h;
    }
    return bar;
}
}  // namespace

QString StackedBarChartData::yLabel(double value) const {
    return yFormat == BarAxisFormat::percent ? percentAxisLabel(value) : hoursAxisLabel(value);
}

ChartBar hoursBar(const QList<Segment>& segments, double totalMinutes) {
    return stacked(segments, totalMinutes, 1.0 / 60.0);
}

ChartBar proportionBar(const QList<Segment>& segments, double totalMinutes) {
    ChartBar bar = stacked(segments, totalMinutes, totalMinutes > 0 ? 100.0 / totalMinutes : 0);
    if (bar.value > 0) bar.value = 100;  // exactly, whatever the rounding of the pieces
    return bar;
}
