#pragma once

#include "model/appointmentmodel.h"
#include "store/store.h"

#include <QStringList>
#include <algorithm>
#include <optional>

// What a time-entry store holds, one line a record, field by field, so two
// ways of reading it can be compared. Within a span, the integer-keyed
// entries that do not overlap it are left out, as a read for that span
// leaves them.
inline QStringList describeEntries(const Store& s, std::optional<MsSpan> within = std::nullopt) {
    QStringList out;
    s.forEach([&](const StoreKey& k, const Value& v) {
        if (auto e = v.toRecordOf<AppointmentModel>()) {
            if (within && k.isInt() &&
                !(e->startTime.ms < within->toMs && std::max(e->endTime.ms, e->startTime.ms + 1) > within->fromMs))
                return;
            out << QStringLiteral("%1: %2%3-%4%5 %6|%7|%8|%9")
                       .arg(k.toString())
                       .arg(e->startTime.ms)
                       .arg(e->startTime.utc ? "Z" : "")
                       .arg(e->endTime.ms)
                       .arg(e->endTime.utc ? "Z" : "")
                       .arg(e->taskId, e->subTaskId.value_or("-"), e->activityId, e->note.value_or("-"));
        } else {
            out << QStringLiteral("%1: %2").arg(k.toString(), v.kindName());
        }
    });
    return out;
}
