#pragma once

#include "platform/instant.h"

#include <QDateTime>
#include <QTest>

// Lets a test compare a stored instant with the date-time it was built from,
// and prints instants readably when a comparison fails.
inline bool operator==(const Instant& a, const QDateTime& b) { return a == Instant(b); }

namespace QTest {
template <>
inline char* toString(const Instant& t) {
    return qstrdup(QStringLiteral("%1 (%2 ms%3)")
                       .arg(t.toDateTime().toString(Qt::ISODateWithMs))
                       .arg(t.ms)
                       .arg(t.utc ? QStringLiteral(", UTC") : QString())
                       .toUtf8()
                       .constData());
}
}  // namespace QTest
