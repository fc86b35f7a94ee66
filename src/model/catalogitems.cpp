#include "activitytag.h"
#include "ids.h"
#include "subtaskitem.h"

namespace {
QString idOrNew(const std::optional<QString>& id) { return isBlank(id) ? newId() : id->trimmed(); }
}  // namespace

SubTaskItem::SubTaskItem(QString name, const std::optional<QString>& id, std::optional<int> sortOrder)
    : id(idOrNew(id)), name(std::move(name)), sortOrder(sortOrder) {}

ActivityTag::ActivityTag(QString label, const std::optional<QString>& id, bool isPinnedQuick, std::optional<int> sortOrder)
    : id(idOrNew(id)), label(std::move(label)), isPinnedQuick(isPinnedQuick), sortOrder(sortOrder) {}

bool ActivityTag::isNotClassifiedLabel() const {
    return label.trimmed().toLower() == QStringLiteral("not classified");
}
