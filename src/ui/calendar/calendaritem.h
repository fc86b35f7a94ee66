#pragma once

#include "platform/instant.h"

#include <QList>
#include <QString>

#include <optional>

// One block the calendar draws: a span of time (shown on the local wall clock) with a subject
// and a colour (0xAARRGGBB; 0 draws the neutral grey). The layout and
// hit-testing that use it link Qt Core only, hence no QColor here. `id` and `notes` are the owner's: the day calendar
// keeps the entry's store key and its entry reference text there.
struct CalendarItem {
    Instant start;
    Instant end;
    QString subject;
    quint32 color = 0;
    std::optional<qint64> id;
    QString notes;

    friend bool operator==(const CalendarItem&, const CalendarItem&) = default;
};

using CalendarItems = QList<CalendarItem>;
