#pragma once

#include "instant.h"

#include <QDate>
#include <QTime>
#include <memory>

// Turns instants into local dates, wall-clock times and day starts and back,
// from a table of the local zone's offset changes: a conversion is a binary
// search and an add. The table is read from the C library, so it gives
// exactly what a local QDateTime gives (Qt 6.4's own zone tables lose the
// transitions of 2038); it covers 1950 to 2100, and outside that each
// conversion asks the C library.
//
// Reading all 150 years takes some 14,000 C library calls, while most runs
// ask about a few years, so the table is read in pieces of 2^PieceShift ms
// (about 8.7 years) counted from TableFrom, each the first time an instant
// inside it is asked for, by whichever thread asks first; others asking then
// wait for it. A piece reads the zone the C library has at that moment: after
// changing TZ in-process, call systemZoneChanged() before asking again.
//
// Wall-clock times the clocks skip (spring forward) are read with the offset
// in force before the gap, so 02:30 where 02:00 jumps to 03:00 is 03:30.
// Times the clocks show twice (fall back) are the first of the two.
class LocalTime {
public:
    // The system's zone (the C library's local time), built on first use.
    static const LocalTime& system();
    // UTC, for instants stored as UTC.
    static const LocalTime& utc();
    // Forgets the system table, so the next system() reads the zone again
    // (after TZ was changed in-process). References to the old table stay
    // valid.
    static void systemZoneChanged();

    // Seconds east of UTC in force at the instant.
    int offsetAt(qint64 ms) const;
    // The instant's wall-clock reading as milliseconds since 1970-01-01 00:00
    // on that clock.
    qint64 wallMs(qint64 ms) const { return ms + qint64(offsetAt(ms)) * 1000; }

    QDate dateOf(qint64 ms) const;
    QDate dateOf(Instant t) const { return dateOf(t.ms); }
    QTime timeOf(qint64 ms) const;
    QTime timeOf(Instant t) const { return timeOf(t.ms); }
    // Milliseconds since the local midnight on the wall clock (0 to 86,399,999).
    int msOfDay(qint64 ms) const;
    // The date and the milliseconds since its midnight with one offset lookup,
    // for those who write both.
    struct WallReading {
        QDate date;
        int msOfDay;
    };
    WallReading wallReading(qint64 ms) const;

    // The instant the wall clock shows date and time (the gap and overlap
    // rules above). Never invalid for a valid date and time.
    qint64 toMs(const QDate& date, const QTime& time) const;
    Instant toInstant(const QDate& date, const QTime& time) const { return Instant(toMs(date, time)); }
    // The start of the local day: 00:00, or where a zone skips midnight, the
    // moment its clocks resume.
    qint64 dayStart(const QDate& date) const;
    // Start of the local day holding ms.
    qint64 dayStartOf(qint64 ms) const { return dayStart(dateOf(ms)); }

    // Days since 1970-01-01 of a wall-clock reading, and back.
    static qint64 epochDay(const QDate& date) { return date.toJulianDay() - EpochJulianDay; }
    static QDate dateOfEpochDay(qint64 day) { return QDate::fromJulianDay(day + EpochJulianDay); }

    static constexpr qint64 MsPerDay = 86400000;
    // The table's span, 1950-01-01 to 2100-01-01 UTC in ms, and its pieces'
    // length as a power of two.
    static constexpr qint64 TableFrom = -631152000000;
    static constexpr qint64 TableTo = 4102444800000;
    static constexpr int PieceShift = 38;

    ~LocalTime();
    LocalTime(const LocalTime&) = delete;
    LocalTime& operator=(const LocalTime&) = delete;

private:
    enum class Source { CLibrary, Utc };
    explicit LocalTime(Source source);
    static constexpr qint64 EpochJulianDay = 2440588;
    struct Piece;
    const Piece& filled(size_t index) const;
    bool m_utc = false;
    // Filled behind const, each piece once; see the cpp file.
    std::unique_ptr<Piece[]> m_pieces;
};
