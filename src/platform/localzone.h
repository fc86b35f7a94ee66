#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// Points the C library at the system time zone file once. Without it, glibc
// checks /etc/localtime again on every local-time conversion Qt makes, which
// dominates opening a store of many time entries. A zone the user or a test
// has set already is left as it is.
void pinLocalTimeZone();

// The same conversions as LocalTime::system() (which makes them), for code
// that holds QDateTime values.
//
// The local date-time that shows date and time on the wall clock, with
// LocalTime's rules for the times the clocks skip or show twice. Never
// returns an invalid date-time for a valid date and time.
QDateTime localDateTime(const QDate& date, const QTime& time);

// The local calendar date and wall-clock time of t, whatever zone t is held in.
QDate localDateOf(const QDateTime& t);
QTime localTimeOf(const QDateTime& t);
// The start of the given local day: 00:00, or where a zone skips midnight,
// the moment its clocks resume. Days step by calendar date and then take
// this start, so days of 23 or 25 hours still page one date at a time.
QDateTime localMidnight(const QDate& date);
