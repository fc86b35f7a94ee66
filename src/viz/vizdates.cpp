#include "vizdates.h"

#include <QTime>

QDate localDateOf(const QDateTime& t) {
    return t.timeSpec() == Qt::LocalTime ? t.date() : t.toLocalTime().date();
}

QDateTime localDateTime(const QDate& date, const QTime& time) {
    QDateTime t(date, time, Qt::LocalTime);
    if (t.isValid()) return t;
    // The clocks skipped this wall-clock time: take the first minute after it
    // that exists, where they resumed.
    const int start = int(time.msecsSinceStartOfDay() / 60000);
    for (int minute = start + 1; minute <= start + 48 * 60; ++minute) {
        t = QDateTime(date.addDays(minute / 1440), QTime(0, 0).addSecs((minute % 1440) * 60), Qt::LocalTime);
        if (t.isValid()) return t;
    }
    return t;
}

QDateTime localMidnight(const QDate& date) { return localDateTime(date, QTime(0, 0)); }

QDateTime dateOnly(const QDateTime& t) { return localMidnight(localDateOf(t)); }

QString fmtYMD(const QDate& d) {
    return QStringLiteral("%1-%2-%3")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

QString fmtYMD(const QDateTime& t) { return fmtYMD(localDateOf(t)); }

QDateTime startOfWeekMonday(const QDateTime& t) {
    const QDate d = localDateOf(t);
    return localMidnight(d.addDays(-(d.dayOfWeek() - 1)));
}

QDateTime startOfMonth(const QDateTime& t) {
    const QDate d = localDateOf(t);
    return localMidnight(QDate(d.year(), d.month(), 1));
}

QDateTime addPeriod(const QDateTime& t, VizPeriod period) {
    if (period == VizPeriod::week) {
        const QDateTime local = t.timeSpec() == Qt::LocalTime ? t : t.toLocalTime();
        return localDateTime(local.date().addDays(7), local.time());
    }
    const QDate d = localDateOf(t);
    return localMidnight(QDate(d.year(), d.month(), 1).addMonths(1));
}

QString PeriodStack::label() const {
    if (period == VizPeriod::week) return fmtYMD(periodStart);
    const QDate d = localDateOf(periodStart);
    return QStringLiteral("%1-%2").arg(d.year()).arg(d.month(), 2, 10, QLatin1Char('0'));
}
