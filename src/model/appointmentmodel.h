#pragma once

#include "platform/instant.h"
#include "store/storerecord.h"

#include <QDateTime>
#include <QString>
#include <optional>

// One recorded span of working time, booked against a task, an optional
// sub-task and an activity by their text ids. Its identity is its store key.
class AppointmentModel : public StoreRecord {
public:
    static constexpr int TypeId = 1;
    AppointmentModel(Instant start, Instant end, QString task, std::optional<QString> subTask, QString activity,
                     std::optional<QString> noteText = std::nullopt)
        : startTime(start),
          endTime(end),
          taskId(std::move(task)),
          subTaskId(std::move(subTask)),
          activityId(std::move(activity)),
          note(std::move(noteText)) {}
    // From date-times typed in or built by hand (converted once, here).
    AppointmentModel(const QDateTime& start, const QDateTime& end, QString task, std::optional<QString> subTask,
                     QString activity, std::optional<QString> noteText = std::nullopt)
        : AppointmentModel(Instant(start), Instant(end), std::move(task), std::move(subTask), std::move(activity),
                           std::move(noteText)) {}
    QString typeName() const override { return QStringLiteral("AppointmentModel"); }

    Instant startTime;
    Instant endTime;
    QString taskId;
    std::optional<QString> subTaskId;
    QString activityId;
    std::optional<QString> note;
};
