#pragma once

#include <QDateTime>
#include <QString>

// Texts and small time rules of the day calendar and its dialogs.
namespace timefmt {

// "mm:ss" of a duration under an hour, "h:mm:ss" under a day, "1 d 03:12:09"
// from a day on.
QString formatElapsedTime(qint64 ms);
// The time range dialog's hour labels: 0 and 24 "12:00 AM", 12 "12:00 PM",
// 13 "1:00 PM".
QString formatHour(double hour);
// "2:00 PM": 12-hour clock, two-digit minutes, AM for hours 0 to 11.
QString formatButtonTime(const QDateTime& t);
// Up to the next multiple of 30 minutes, seconds dropped: 10:00:40 -> 10:00,
// 10:01 -> 10:30, 23:45 -> 00:00 of the next day.
QDateTime roundUpToNextHalfHour(const QDateTime& t);

// Whole hours for the time range dialog.
struct HourRange {
    int startHour = 0;
    int endHour = 24;
    friend bool operator==(const HourRange&, const HourRange&) = default;
};
// The dialog's starting values from the visible (fractional) hours.
HourRange initialHourRange(double visibleStartHour, double visibleEndHour);
// After a choice: an end not after the start moves to start + 1 (at most 24).
HourRange normalizedHourRange(HourRange range);

}  // namespace timefmt
