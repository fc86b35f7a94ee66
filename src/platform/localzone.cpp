/*
 * Converts between QDateTime and local dates and times through LocalTime's table, with
 * milliseconds since the epoch as the common form, and pins the zone the C library reads.
 */
#include "localzone.h"

#include "localtime.h"

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

void pinLocalTimeZone() {
    if (qEnvironmentVariableIsSet("TZ")) return;
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    // localtime_r need not look at TZ itself, so the new value is taken over here.
    tzset();
}

QDateTime localDateTime(const QDate& date, const QTime& time) {
    if (!date.isValid() || !time.isValid()) return QDateTime(date, time, Qt::LocalTime);
    return QDateTime::fromMSecsSinceEpoch(LocalTime::system().toMs(date, time), Qt::LocalTime);
}

QDate localDateOf(const QDateTime& t) {
    return t.isValid() ? LocalTime::system().dateOf(t.toMSecsSinceEpoch()) : t.date();
}

QTime localTimeOf(const QDateTime& t) {
    return t.isValid() ? LocalTime::system().timeOf(t.toMSecsSinceEpoch()) : t.time();
}

QDateTime localMidnight(const QDate& date) { return localDateTime(date, QTime(0, 0)); }
