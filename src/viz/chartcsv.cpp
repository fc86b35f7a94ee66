/*
 * Turns finished chart numbers into tables of text, a header and rows in the same column order.
 * Day and period tables share one row builder, which drops segments without time; the totals table
 * applies the same test itself, and the cumulative table writes every point. Minutes are rounded
 * first and hours derived from the rounded value, so the two columns agree. Percentages use the
 * unrounded minutes.
 */
#include "chartcsv.h"

#include "cumulativehoursmodel.h"
#include "model/datetext.h"
#include "platform/localzone.h"
#include "vizdates.h"

#include <cmath>

namespace {
// A total of zero or less gives "0.0" instead of a division by zero; 30 of 90 minutes give "33.3".
QString percentOf(double minutes, double total) {
    return QString::number(total > 0 ? minutes / total * 100.0 : 0.0, 'f', 1);
}

// "yyyy-MM-dd HH:mm" on the local wall clock.
QString localDateTimeText(const QDateTime& t) {
    return dateKey(localDateOf(t)) + QLatin1Char(' ') + localTimeOf(t).toString(QStringLiteral("HH:mm"));
}

void appendSegments(ChartCsv& csv, const QString& when, const QList<Segment>& segments, double total) {
    for (const Segment& s : segments) {
        // Written as a negated test so that NaN is skipped too, along with zero and negative
        // minutes.
        if (!(s.minutes > 0)) continue;
        // A segment of 0.4 minutes passes the test above and still gives a row, with 0 minutes and
        // "0.000" hours.
        const qint64 m = wholeMinutes(s.minutes);
        csv.rows.append({when, s.label, QString::number(m), csvHoursText(m), percentOf(s.minutes, total)});
    }
}
}  // namespace

qint64 wholeMinutes(double minutes) { return std::llround(minutes); }

QString csvHoursText(qint64 minutes) {
    // A whole number of minutes over 60 never lies half-way between two
    // thousandths, so this rounds as the CSV writer does.
    return QString::number(double(minutes) / 60.0, 'f', 3);
}

ChartCsv dailyChartCsv(const QList<DayStack>& stacks) {
    ChartCsv csv{{QStringLiteral("date_local"), QStringLiteral("label"), QStringLiteral("minutes"),
                  QStringLiteral("hours"), QStringLiteral("percent")},
                 {}};
    for (const DayStack& d : stacks) appendSegments(csv, dateKey(d.day), d.segments, d.totalMinutes);
    return csv;
}

ChartCsv periodChartCsv(const QList<PeriodStack>& stacks, VizPeriod period) {
    ChartCsv csv{
        {period == VizPeriod::week ? QStringLiteral("week_start_local") : QStringLiteral("month_start_local"),
         QStringLiteral("label"), QStringLiteral("minutes"), QStringLiteral("hours"), QStringLiteral("percent")},
        {}};
    for (const PeriodStack& p : stacks)
        appendSegments(csv, localDateTimeText(p.periodStart), p.segments, p.totalMinutes);
    return csv;
}

ChartCsv cumulativeChartCsv(const QList<CumulativeCsvLine>& lines) {
    ChartCsv csv{{QStringLiteral("date_local"), QStringLiteral("series"), QStringLiteral("cumulative_minutes"),
                  QStringLiteral("cumulative_hours")},
                 {}};
    for (const CumulativeCsvLine& line : lines) {
        for (const QPointF& p : line.points) {
            // y is in hours: 1.508 gives 90.48 minutes, written as 90 and "1.500".
            const qint64 m = wholeMinutes(p.y() * 60.0);
            csv.rows.append({dateKey(dateAtPosition(p.x())), line.label, QString::number(m), csvHoursText(m)});
        }
    }
    return csv;
}

ChartCsv totalsChartCsv(const TotalsResult& result) {
    ChartCsv csv{{QStringLiteral("start_date_local"), QStringLiteral("end_date_local"), QStringLiteral("label"),
                  QStringLiteral("minutes"), QStringLiteral("hours"), QStringLiteral("percent")},
                 {}};
    const QString first = dateKey(result.spanStart);
    // The end is exclusive, hence one day back: an end on 8 March gives 7 March. Each row carries
    // the same two dates.
    const QString last = dateKey(localDateOf(result.endExclusive).addDays(-1));
    for (const Segment& s : result.items) {
        if (!(s.minutes > 0)) continue;
        const qint64 m = wholeMinutes(s.minutes);
        csv.rows.append(
            {first, last, s.label, QString::number(m), csvHoursText(m), percentOf(s.minutes, result.totalMinutes)});
    }
    return csv;
}
