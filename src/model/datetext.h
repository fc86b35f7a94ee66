#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Date texts shared by the meetings and to-do screens. Month names are fixed
// English abbreviations, whatever the system's locale.

// "5 Jan 2026": day without padding, month abbreviation, year.
QString prettyDate(QDate date);
// prettyDate of the local date of the instant.
QString prettyDate(const QDateTime& t);

// "2026-03-07": the year padded to four digits, two-digit month and day (the
// one "yyyy-MM-dd" of the app). Such keys compare as texts in date order (for
// years up to 9999). Empty for an invalid date.
QString dateKey(QDate date);
// dateKey of the local date of the instant.
QString dateKey(const QDateTime& t);
