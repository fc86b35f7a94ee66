#pragma once

#include "viztypes.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// Calendar helpers of the visualisations. Every result is a local date-time and
// all stepping is done on calendar dates, so days of 23 or 25 hours still begin
// at their own local midnight.

// The local calendar date of t (t converted to local time first when it is
// held in another zone).
QDate localDateOf(const QDateTime& t);
// The local date-time of that date and wall-clock time; where the clocks
// skip that time, the first minute after it that exists.
QDateTime localDateTime(const QDate& date, const QTime& time);
// The start of the given local day: 00:00, or where a zone skips midnight,
// the moment its clocks resume.
QDateTime localMidnight(const QDate& date);

QDateTime dateOnly(const QDateTime& t);
// "yyyy-MM-dd", the year padded to at least four digits.
QString fmtYMD(const QDateTime& t);
QString fmtYMD(const QDate& date);
QDateTime startOfWeekMonday(const QDateTime& t);
QDateTime startOfMonth(const QDateTime& t);
// A week: 7 calendar days later at the same wall-clock time. A month: local
// midnight of the 1st of the following month.
QDateTime addPeriod(const QDateTime& t, VizPeriod period);
