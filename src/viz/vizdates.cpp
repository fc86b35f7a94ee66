#include "vizdates.h"
#include "model/datetext.h"

#include <QTime>

QDateTime dateOnly(const QDateTime& t) { return localMidnight(localDateOf(t)); }

QDateTime startOfWeekMonday(const QDateTime& t) {
    const QDate d = localDateOf(t);
    return localMidnight(d.addDays(-(d.dayOfWeek() - 1)));
}

QDateTime startOfMonth(const QDateTime& t) {
    const QDate d = localDateOf(t);
    return localMidnight(QDate(d.year(), d.month(), 1));
}

QDateTime periodStartOf(const QDateTime& t, VizPeriod period) {
    return period == VizPeriod::week ? startOfWeekMonday(t) : startOfMonth(t);
}

QDateTime addPeriod(const QDateTime& t, VizPeriod period) {
    // Stepped by calendar date, then the local start of that day: a period
    // that began where the clocks resumed after a skipped midnight must not
    // push every later start off midnight.
    const QDate d = localDateOf(t);
    if (period == VizPeriod::week) return localMidnight(d.addDays(7));
    return localMidnight(QDate(d.year(), d.month(), 1).addMonths(1));
}

QString PeriodStack::label() const {
    if (period == VizPeriod::week) return dateKey(periodStart);
    const QDate d = localDateOf(periodStart);
    return QStringLiteral("%1-%2").arg(d.year()).arg(d.month(), 2, 10, QLatin1Char('0'));
}
