#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// Points the C library at the system time zone file once. Without it, glibc
// checks /etc/localtime again on every local-time conversion Qt makes, which
// dominates opening a store of many time entries. A zone the user or a test
// has set already is left as it is.
void pinLocalTimeZone();

// The local date-time that shows date and time on the wall clock: the one
// place where typed-in and restored wall-clock times become date-times.
// A time the clocks skip (spring forward) is read with the offset in force
// before the gap, so it lands as far after the gap's end as it lay after its
// start (02:30 becomes 03:30 where 02:00 jumps to 03:00), which is also the
// time a store gives back for it. Never returns an invalid date-time for a
// valid date and time.
QDateTime localDateTime(const QDate& date, const QTime& time);

// The local calendar date of t (t converted to local time first when it is
// held in another zone).
QDate localDateOf(const QDateTime& t);
// The start of the given local day: 00:00, or where a zone skips midnight,
// the moment its clocks resume. Days step by calendar date and then take
// this start, so days of 23 or 25 hours still page one date at a time.
QDateTime localMidnight(const QDate& date);
