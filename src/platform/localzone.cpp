#include "localzone.h"

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

void pinLocalTimeZone() {
    if (qEnvironmentVariableIsSet("TZ")) return;
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    tzset();
}

QDateTime localDateTime(const QDate& date, const QTime& time) {
    const QDateTime t(date, time, Qt::LocalTime);
    if (t.isValid() || !date.isValid() || !time.isValid()) return t;
    // In a gap: the offset a day earlier is the one before the transition.
    const QDateTime dayBefore = QDateTime(date.addDays(-1), time, Qt::LocalTime);
    const int offsetBefore = dayBefore.isValid() ? dayBefore.offsetFromUtc() : 0;
    const qint64 wall = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    return QDateTime::fromMSecsSinceEpoch(wall - qint64(offsetBefore) * 1000, Qt::LocalTime);
}

QDate localDateOf(const QDateTime& t) { return t.timeSpec() == Qt::LocalTime ? t.date() : t.toLocalTime().date(); }

QDateTime localMidnight(const QDate& date) { return localDateTime(date, QTime(0, 0)); }
