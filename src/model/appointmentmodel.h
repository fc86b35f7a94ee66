#pragma once

#include "store/storerecord.h"

#include <QDateTime>
#include <QString>
#include <optional>

// One recorded span of working time, booked against a task, an optional
// sub-task and an activity by their text ids. Its identity is its store key.
class AppointmentModel : public StoreRecord {
public:
    static constexpr int TypeId = 1;
    AppointmentModel(QDateTime startTime, QDateTime endTime, QString taskId, std::optional<QString> subTaskId,
                     QString activityId, std::optional<QString> note = std::nullopt)
        : startTime(std::move(startTime)),
          endTime(std::move(endTime)),
          taskId(std::move(taskId)),
          subTaskId(std::move(subTaskId)),
          activityId(std::move(activityId)),
          note(std::move(note)) {}
    QString typeName() const override { return QStringLiteral("AppointmentModel"); }

    QDateTime startTime;
    QDateTime endTime;
    QString taskId;
    std::optional<QString> subTaskId;
    QString activityId;
    std::optional<QString> note;
};
