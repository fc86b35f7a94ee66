#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One block the calendar draws: a span of local wall-clock time with a subject
// and a colour. `id` and `notes` are the owner's: the day calendar keeps the
// entry's store key and its entry reference text there.
struct CalendarItem {
    QDateTime start;
    QDateTime end;
    QString subject;
    QColor color;
    std::optional<qint64> id;
    QString notes;

    friend bool operator==(const CalendarItem&, const CalendarItem&) = default;
};

using CalendarItems = QList<CalendarItem>;
