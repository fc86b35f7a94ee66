/*
 * Supplies axis tops and steps, labels, tooltips, comparisons and averages as functions that keep
 * no state. A tooltip passes through segLinesFor, which drops empty segments, sorts and works out
 * shares, then renderSegLines, which cuts the list, and stackTooltip, which sets heading and total
 * above it. Its durations stay in minutes until hours2 writes them out.
 */
#include "chartrules.h"

#include "model/datetext.h"
#include "vizdates.h"

#include <algorithm>
#include <cmath>

// For a largest value of 37, c is 10, w is 3.7 and f is 5, so the top is ceil(0.74) * 5 * 10 = 50.
double niceMaxY(const QList<double>& values) {
    double v = 0;
    for (double x : values) v = std::max(v, x);
    if (!(v > 0)) return 1;
    // Held at 0 or above, so 0.3 gives a top of 1. Should rounding in the logarithms put 1000 at k
    // = 2, w is 10 and the top is still 1000.
    const int k = std::max(0, int(std::floor(std::log(v) / std::log(10.0))));
    const double c = std::pow(10.0, k);
    const double w = v / c;
    const double f = w <= 1 ? 1 : w <= 2 ? 2 : w <= 5 ? 5 : 10;
    return std::ceil(w / f) * f * c;
}

double dailyHoursInterval(double maxY) {
    if (maxY <= 4) return 1;
    if (maxY <= 12) return 2;
    if (maxY <= 24) return 4;
    return 6;
}

double periodHoursInterval(double maxY) {
    if (maxY <= 4) return 1;
    if (maxY <= 12) return 2;
    if (maxY <= 24) return 4;
    if (maxY <= 48) return 8;
    return 10;
}

QString hoursAxisLabel(double value) { return QString::number(value, 'f', value < 10 ? 1 : 0); }

QString percentAxisLabel(double value) { return QString::number(value, 'f', 0) + QLatin1Char('%'); }

QString dayAxisLabel(QDate day) {
    static const char* const names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    // Must come before the lookup: dayOfWeek is 1 for Monday but 0 for an invalid date, which
    // would index before the array.
    if (!day.isValid()) return QString();
    return QStringLiteral("%1 %2").arg(QLatin1String(names[day.dayOfWeek() - 1])).arg(day.day());
}

QString hours2(double minutes) { return QString::number(minutes / 60.0, 'f', 2); }

QList<SegLine> segLinesFor(const QList<Segment>& segments, double totalMinutes) {
    QList<SegLine> lines;
    for (const Segment& s : segments) {
        if (!(s.minutes > 0)) continue;
        lines.append(SegLine{s.label, s.minutes, totalMinutes > 0 ? s.minutes / totalMinutes * 100.0 : 0});
    }
    // Stable, so segments with equal minutes keep their order in the stack.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const SegLine& a, const SegLine& b) { return a.minutes > b.minutes; });
    return lines;
}

QStringList renderSegLines(const QList<SegLine>& lines) {
    QStringList out;
    const qsizetype shown = std::min<qsizetype>(lines.size(), TooltipLineLimit);
    for (qsizetype i = 0; i < shown; ++i) {
        const SegLine& l = lines[i];
        // Passing all texts in one arg call keeps a label that contains "%2" from being filled in
        // itself.
        out.append(QStringLiteral("%1: %2h (%3%)").arg(l.label, hours2(l.minutes), QString::number(l.percent, 'f', 0)));
    }
    if (lines.size() > TooltipLineLimit)
        out.append(QStringLiteral("\u2026 (%1 more)").arg(lines.size() - TooltipLineLimit));
    return out;
}

QString stackTooltip(const QString& heading, const QList<Segment>& segments, double totalMinutes,
                     const QString& totalSuffix) {
    if (!(totalMinutes > 0)) return QString();
    return heading + QStringLiteral("\nTotal: ") + hours2(totalMinutes) + totalSuffix + QLatin1Char('\n') +
           renderSegLines(segLinesFor(segments, totalMinutes)).join(QLatin1Char('\n'));
}

QString tooltipForDay(const DayStack& stack) {
    return stackTooltip(dateKey(stack.day), stack.segments, stack.totalMinutes, QStringLiteral("h"));
}

QString comparisonText(double minutes, double previousMinutes, const QString& unit) {
    // Rounding comes before the sign is chosen, so "+0.0" cannot appear: 2 minutes more gives
    // 0.33, rounds to 0 and reads as the same, while 75 minutes more gives 12.5, rounds to 13 and
    // reads "+1.3 h".
    const double tenths = std::round((minutes - previousMinutes) / 6.0);  // hours × 10
    if (tenths == 0) return QStringLiteral("same as previous ") + unit;
    const QString amount = QString::number(std::abs(tenths) / 10.0, 'f', 1);
    return (tenths > 0 ? QStringLiteral("+") : QStringLiteral("\u2212")) + amount + QStringLiteral(" h vs previous ") +
           unit;
}

QString periodUnit(VizPeriod period) {
    return period == VizPeriod::month ? QStringLiteral("month") : QStringLiteral("week");
}

// Totals 0, 0, 60, 120 with firstCounted 2 average to 90; a negative firstCounted counts from the
// start.
double averageOfShown(const QList<double>& totals, int firstCounted) {
    const int from = std::max(0, firstCounted);
    if (from >= totals.size()) return 0;
    double sum = 0;
    for (qsizetype i = from; i < totals.size(); ++i) sum += totals[i];
    return sum / double(totals.size() - from);
}

QString detailLevelLabel(VizDetailLevel level) {
    switch (level) {
    case VizDetailLevel::task: return QStringLiteral("Task");
    case VizDetailLevel::taskSubtask: return QStringLiteral("Task + Sub-task");
    case VizDetailLevel::taskSubtaskActivity: return QStringLiteral("Task + Sub-task + Activity");
    }
    return QString();
}
