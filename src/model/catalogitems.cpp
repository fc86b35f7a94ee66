/*
 * Constructs sub-tasks and activities so that each starts with a usable id: a given one is kept
 * trimmed, a missing or blank one is replaced by a new one.
 */
#include "activitytag.h"
#include "ids.h"
#include "subtaskitem.h"

namespace {
// isBlank is true for an absent id, so the dereference is reached only when there is one.
QString idOrNew(const std::optional<QString>& id) { return isBlank(id) ? newId() : id->trimmed(); }
}  // namespace

SubTaskItem::SubTaskItem(QString givenName, const std::optional<QString>& givenId, std::optional<int> order)
    : id(idOrNew(givenId)), name(std::move(givenName)), sortOrder(order) {}

ActivityTag::ActivityTag(QString givenLabel, const std::optional<QString>& givenId, bool pinned,
                         std::optional<int> order)
    : id(idOrNew(givenId)), label(std::move(givenLabel)), isPinnedQuick(pinned), sortOrder(order) {}

bool ActivityTag::isNotClassifiedLabel() const { return label.trimmed().toLower() == QStringLiteral("not classified"); }
