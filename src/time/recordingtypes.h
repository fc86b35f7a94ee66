#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The running recording; immutable once made.
struct ActiveRecording {
    QDateTime startTime;
    QString taskId;
    std::optional<QString> subTaskId;
    std::optional<QString> activityId;
    QString displayLabel;
    quint32 color = 0;  // ARGB
};

// What stopping a recording hands back.
struct StoppedRecording {
    QDateTime startTime;
    QDateTime endTime;
    QString taskId;
    std::optional<QString> subTaskId;
    std::optional<QString> activityId;

    qint64 durationMs() const { return startTime.msecsTo(endTime); }
};
