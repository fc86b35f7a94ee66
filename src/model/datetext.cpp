#include "datetext.h"

namespace {
const char* const MonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}

QString prettyDate(QDate date) {
    if (!date.isValid()) return QString();
    return QStringLiteral("%1 %2 %3").arg(date.day()).arg(QLatin1String(MonthNames[date.month() - 1])).arg(date.year());
}

QString prettyDate(const QDateTime& t) { return prettyDate(t.toLocalTime().date()); }

QString dateKey(QDate date) {
    if (!date.isValid()) return QString();
    return QStringLiteral("%1-%2-%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString dateKey(const QDateTime& t) { return dateKey(t.toLocalTime().date()); }
