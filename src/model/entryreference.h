#pragma once

#include <QString>
#include <optional>

// The entry reference text that calendar display items carry:
// "taskId|subTaskId|activityId", each trimmed, an absent sub-task written empty.
QString encodeIdsToNotes(const QString& taskId, const std::optional<QString>& subTaskId, const QString& activityId);

struct EntryIds {
    std::optional<QString> taskId;
    std::optional<QString> subTaskId;
    std::optional<QString> activityId;
};

// Reads the three ids back; missing or empty parts are absent, parts after the
// third are ignored.
EntryIds parseIdsFromNotes(const std::optional<QString>& notes);
