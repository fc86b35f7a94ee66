#pragma once

#include <QDateTime>
#include <QtGlobal>
#include <compare>

// A moment as records and stores hold it: whole milliseconds since the epoch,
// and whether it was stored as UTC (kept only so files round-trip byte for
// byte; it never changes which moment it is). Comparing and subtracting cost
// an integer operation; local dates and wall-clock times come from LocalTime.
struct Instant {
    qint64 ms = 0;
    bool utc = false;

    constexpr Instant() = default;
    constexpr explicit Instant(qint64 msSinceEpoch, bool isUtc = false) : ms(msSinceEpoch), utc(isUtc) {}
    // The edge where a date-time typed in or shown becomes an instant. Explicit,
    // because converting a local QDateTime asks the C library for the zone.
    explicit Instant(const QDateTime& t) : ms(t.toMSecsSinceEpoch()), utc(t.timeSpec() == Qt::UTC) {}

    // The same moment as a QDateTime in local time (or UTC when stored so),
    // for the edges that need one. Invalid when out of QDateTime's range.
    QDateTime toDateTime() const { return QDateTime::fromMSecsSinceEpoch(ms, utc ? Qt::UTC : Qt::LocalTime); }

    qint64 secsTo(Instant other) const { return (other.ms - ms) / 1000; }
    qint64 msecsTo(Instant other) const { return other.ms - ms; }
    Instant addMSecs(qint64 d) const { return Instant(ms + d, utc); }
    Instant addSecs(qint64 s) const { return Instant(ms + s * 1000, utc); }

    // The same moment whatever the flag, as with QDateTime.
    friend constexpr bool operator==(Instant a, Instant b) { return a.ms == b.ms; }
    friend constexpr std::strong_ordering operator<=>(Instant a, Instant b) { return a.ms <=> b.ms; }
};
