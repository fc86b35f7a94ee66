/*
 * Turns durations and hours into calendar texts and rounds times and hour ranges for the dialogs.
 * The functions keep no state, and each result depends on the arguments alone.
 */
#include "timeformat.h"

#include <QtGlobal>

#include <cmath>

namespace timefmt {

QString formatElapsedTime(qint64 ms) {
    // A negative duration shows as 00:00. 3,725,000 ms are 3725 seconds: 1 hour, 62 % 60 = 2
    // minutes and 5 seconds, so "1:02:05".
    const qint64 totalSeconds = qMax<qint64>(0, ms / 1000);
    const qint64 days = totalSeconds / 86400;
    const int hours = int((totalSeconds / 3600) % 24);
    const int minutes = int((totalSeconds / 60) % 60);
    const int seconds = int(totalSeconds % 60);
    const QString mmss =
        QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(seconds, 2, 10, QLatin1Char('0'));
    // A long recording must never read like a short one: hours from the first
    // hour on, days from the first day on.
    if (days > 0) return QStringLiteral("%1 d %2:%3").arg(days).arg(hours, 2, 10, QLatin1Char('0')).arg(mmss);
    if (totalSeconds >= 3600) return QStringLiteral("%1:%2").arg(hours).arg(mmss);
    return mmss;
}

QString formatHour(double hour) {
    const int h = int(hour);
    if (h == 0 || h == 24) return QStringLiteral("12:00 AM");
    if (h < 12) return QStringLiteral("%1:00 AM").arg(h);
    if (h == 12) return QStringLiteral("12:00 PM");
    return QStringLiteral("%1:00 PM").arg(h - 12);
}

QString formatButtonTime(const QDateTime& t) {
    const QTime time = t.time();
    const int h = time.hour();
    // Hours 0 and 12 both read as 12; 15 becomes 3.
    const int h12 = h % 12 == 0 ? 12 : h % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(h12)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(h < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QDateTime roundUpToNextHalfHour(const QDateTime& t) {
    QDateTime r = t;
    const int minute = t.time().minute();
    // 10:45:20 gains 15 minutes and becomes 11:00:20 before the seconds are cut. addSecs also
    // carries the date past midnight.
    if (minute % 30 != 0) r = r.addSecs(qint64(30 - minute % 30) * 60);
    const QTime time = r.time();
    r.setTime(QTime(time.hour(), time.minute()));
    return r;
}

HourRange initialHourRange(double visibleStartHour, double visibleEndHour) {
    HourRange r;
    // Rounds outwards so that no visible part is lost: 8.5 to 17.2 becomes 8 to 18. A start of at
    // most 23 leaves room for an end at 24.
    r.startHour = qBound(0, int(std::floor(visibleStartHour)), 23);
    r.endHour = qBound(1, int(std::ceil(visibleEndHour)), 24);
    return normalizedHourRange(r);
}

HourRange normalizedHourRange(HourRange r) {
    if (r.endHour <= r.startHour) r.endHour = qBound(1, r.startHour + 1, 24);
    return r;
}

}  // namespace timefmt
