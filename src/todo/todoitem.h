#pragma once

#include "model/mapfields.h"
#include "store/storekey.h"
#include "store/value.h"

#include <QList>
#include <QString>
#include <optional>

// One record of "todoItems" as the to-do screen reads it. A missing or
// mistyped key reads as its default; the stored map travels along so that an
// edit or a toggle rewrites only its own keys and keeps every other one.
struct TodoItem {
    StoreKey key;               // where the map is stored
    Value stored;               // the map as stored
    std::optional<QString> id;  // absent unless "id" is text
    QString title;
    QString dateKey;                  // "" puts the item on no date
    std::optional<QString> priority;  // absent unless "priority" is text
    bool completed = false;
    qint64 createdAt = 0;
    std::optional<qint64> completedAt;

    // Nothing for a value that is not a map.
    static std::optional<TodoItem> read(const StoreKey& key, const Value& value);

    // The priority the edit dialog starts from: an absent one edits as "moderate".
    QString priorityForEditing() const { return priority.value_or(QString::fromLatin1(mapfields::DefaultPriority)); }
};

namespace todo {

// The priorities the dialogs offer, as stored values with their labels.
struct PriorityChoice {
    QString value;
    QString label;
};
const QList<PriorityChoice>& priorityChoices();

// Sort rank: "high" 0, "moderate" 1, "low" 2, anything else or absent 3.
int priRank(const std::optional<QString>& priority);
// Badge label and colour (ARGB); an absent priority shows as "Moderate".
QString priorityLabel(const std::optional<QString>& priority);
quint32 priorityColor(const std::optional<QString>& priority);

// Open items first, then by priority rank, then oldest first.
void sortForDisplay(QList<TodoItem>& items);

}  // namespace todo
