#pragma once

#include "viztypes.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// Axis and tooltip rules shared by the stacked bar charts (daily, weekly and
// monthly). Plain text and numbers, so tests check them without a chart.

// A round top for a y axis: 1, 2 or 5 times a power of ten (at least 1) times
// the leading part, rounded up; 1 when there is nothing above 0.
double niceMaxY(const QList<double>& values);

// Label step of an hours axis on the daily charts: 1 up to 4 h, 2 up to 12,
// 4 up to 24, else 6.
double dailyHoursInterval(double maxY);
// Label step of an hours axis on the week and month chart: 1 up to 4 h, 2 up
// to 12, 4 up to 24, 8 up to 48, else 10.
double periodHoursInterval(double maxY);

// "2.0" below 10, "12" from 10 up.
QString hoursAxisLabel(double value);
// "40%".
QString percentAxisLabel(double value);
// "Mon 5": English weekday abbreviation and day of month.
QString dayAxisLabel(QDate day);

// Hours with exactly two decimals: 90 minutes gives "1.50".
QString hours2(double minutes);

// One line per segment with time, sorted largest first; percent is the share
// of total.
QList<SegLine> segLinesFor(const QList<Segment>& segments, double totalMinutes);
// At most 14 lines "Label: 1.50h (38%)", then "… (n more)" for the rest.
QStringList renderSegLines(const QList<SegLine>& lines);
inline constexpr int TooltipLineLimit = 14;

// heading, "\nTotal: 3.25" + totalSuffix, "\n" and the rendered lines; empty
// for a stack without recorded time (it shows no tooltip).
QString stackTooltip(const QString& heading, const QList<Segment>& segments, double totalMinutes,
                     const QString& totalSuffix);
// "2025-03-07\nTotal: 3.25h\n" and the rendered lines; empty for a day
// without recorded time (it shows no tooltip).
QString tooltipForDay(const DayStack& stack);

// How a bar compares with the one before it, in hours to one decimal:
// "+1.2 h vs previous week", "−0.5 h vs previous day" (a minus sign, not a
// hyphen), or "same as previous month" when the difference rounds to 0.0. unit is
// "day", "week" or "month".
QString comparisonText(double minutes, double previousMinutes, const QString& unit);
QString periodUnit(VizPeriod period);  // "week" or "month"

// The average of the bar totals from index firstCounted on (the bars before
// it lie before any recorded time); 0 when none is counted.
double averageOfShown(const QList<double>& totals, int firstCounted = 0);

// Drop-down labels: "Task", "Task + Sub-task", "Task + Sub-task + Activity".
QString detailLevelLabel(VizDetailLevel level);
