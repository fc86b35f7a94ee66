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
    AppointmentModel(QDateTime start, QDateTime end, QString task, std::optional<QString> subTask, QString activity,
                     std::optional<QString> noteText = std::nullopt)
        : startTime(std::move(start)),
          endTime(std::move(end)),
          taskId(std::move(task)),
          subTaskId(std::move(subTask)),
          activityId(std::move(activity)),
          note(std::move(noteText)) {}
    QString typeName() const override { return QStringLiteral("AppointmentModel"); }

    QDateTime startTime;
    QDateTime endTime;
    QString taskId;
    std::optional<QString> subTaskId;
    QString activityId;
    std::optional<QString> note;
};
