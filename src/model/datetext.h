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

// "2026-03-07": year, two-digit month and day. Such keys compare as texts in
// date order (for years 1000 to 9999).
QString dateKey(QDate date);
// dateKey of the local date of the instant.
QString dateKey(const QDateTime& t);
