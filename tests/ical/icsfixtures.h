/*
 * Gives the calendar tests their fixture files and turns readable UTC text into the epoch
 * milliseconds or date-times they compare with.
 */
#pragma once

#include "raw_data/wholefile.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

// The iCalendar files under tests/data/ics.
inline QString icsFixturePath(const QString& name) { return QStringLiteral(PW_TEST_DATA_DIR "/ics/") + name; }
inline QByteArray icsFixture(const QString& name) { return readWholeFile(icsFixturePath(name)); }

// An instant written as UTC text: "2027-03-01 10:00".
inline qint64 utcMs(const char* text) {
    QDateTime t = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
    // setTimeZone keeps the parsed digits and relabels them as UTC; converting instead would shift
    // them by the machine's offset.
    t.setTimeZone(QTimeZone::utc());
    return t.toMSecsSinceEpoch();
}

inline QDateTime utcAt(const char* text) { return QDateTime::fromMSecsSinceEpoch(utcMs(text), QTimeZone::utc()); }
