/*
 * Packs three ids into one text separated by "|" and unpacks it again; nothing is escaped, so an
 * id must not contain that character.
 */
#include "entryreference.h"

#include <QStringList>

QString encodeIdsToNotes(const QString& taskId, const std::optional<QString>& subTaskId, const QString& activityId) {
    return taskId.trimmed() + QLatin1Char('|') + subTaskId.value_or(QString()).trimmed() + QLatin1Char('|') +
           activityId.trimmed();
}

EntryIds parseIdsFromNotes(const std::optional<QString>& notes) {
    if (!notes) return {};
    const QStringList parts = notes->split(QLatin1Char('|'));
    auto part = [&](int i) -> std::optional<QString> {
        // "t1||a1" gives a task and an activity without a sub-task; "t1|s1" lacks the activity.
        if (i >= parts.size()) return std::nullopt;
        QString t = parts[i].trimmed();
        if (t.isEmpty()) return std::nullopt;
        return t;
    };
    return EntryIds{part(0), part(1), part(2)};
}
