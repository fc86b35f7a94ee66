#pragma once

#include "platform/instant.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// One block of the day calendar, kept free of widget types so the rules that
// build it run without a GUI: a time entry (id = its store key, notes = its
// entry reference text) or the running recording (no id, no notes).
struct DisplayItem {
    Instant start;
    Instant end;
    QString subject;
    quint32 color = 0;  // ARGB
    std::optional<qint64> id;
    QString notes;
};

// Items are shared so that the running recording's item can be recognised by
// identity in a list and moved in place while it grows.
using DisplayItemPtr = std::shared_ptr<DisplayItem>;
using DisplayItems = QList<DisplayItemPtr>;
