#pragma once

#include "windowtotals.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

// The numbers of a chart as CSV fields, with the column conventions of the
// CSV exports: snake_case columns, local dates as "yyyy-MM-dd" (period
// starts as "yyyy-MM-dd HH:mm", like "week_start_local"), whole minutes and
// hours with three decimals. The CSV writer turns them into a file.
struct ChartCsv {
    QStringList header;
    QList<QStringList> rows;
};

// "date_local", "label", "minutes", "hours", "percent": one row per day and
// segment with time, in the bars' order; percent is the share of the day's
// shown total with one decimal. Days without time give no row.
ChartCsv dailyChartCsv(const QList<DayStack>& stacks);
// The same per week ("week_start_local") or month ("month_start_local").
ChartCsv periodChartCsv(const QList<PeriodStack>& stacks, VizPeriod period);

// One line of a cumulative chart: x is a day position (see dayPosition), y
// the hours so far.
struct CumulativeCsvLine {
    QString label;
    QList<QPointF> points;
};
// "date_local", "series", "cumulative_minutes", "cumulative_hours": one row
// per point of each line, line by line.
ChartCsv cumulativeChartCsv(const QList<CumulativeCsvLine>& lines);

// "start_date_local", "end_date_local", "label", "minutes", "hours",
// "percent": one row per ranked row, "Other" included.
ChartCsv totalsChartCsv(const TotalsResult& result);

// Minutes rounded to whole ones, and those as hours with three decimals
// (90 give "1.500"), as the CSV exports write them.
qint64 wholeMinutes(double minutes);
QString csvHoursText(qint64 minutes);
