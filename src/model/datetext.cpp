/*
 * Formats dates as display texts and as sortable keys; the date-time versions first take the local
 * date.
 */
#include "datetext.h"

#include "platform/localzone.h"

namespace {
const char* const MonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}

QString prettyDate(QDate date) {
    if (!date.isValid()) return QString();
    // Months count from 1 and the table from 0, so March reads index 2. An invalid date has month
    // 0 and must have returned before this.
    return QStringLiteral("%1 %2 %3").arg(date.day()).arg(QLatin1String(MonthNames[date.month() - 1])).arg(date.year());
}

QString prettyDate(const QDateTime& t) { return prettyDate(localDateOf(t)); }

QString dateKey(QDate date) {
    if (!date.isValid()) return QString();
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString dateKey(const QDateTime& t) { return dateKey(localDateOf(t)); }
