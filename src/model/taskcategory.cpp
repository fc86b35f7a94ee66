/*
 * Keeps a task's lists consistent and answers lookups in them. The constructor fills in absent
 * arguments and then runs repair, which settles the ids, puts "Not Classified" in front and
 * numbers the items last, so that the orders match the final positions. The lookups scan the lists
 * on each call and so see direct edits to the public fields.
 */
#include "taskcategory.h"

#include "sortorder.h"

#include "ids.h"

#include <QSet>
#include <algorithm>

TaskCategory::TaskCategory(QString givenName, const std::optional<QString>& givenId, std::optional<quint32> givenColor,
                           std::optional<QList<SubTaskItem>> givenSubTasks,
                           std::optional<QList<ActivityTag>> givenActivities, std::optional<int> order)
    : id(isBlank(givenId) ? newId() : givenId->trimmed()),
      name(std::move(givenName)),
      color(givenColor.value_or(DefaultColor)),
      subTasks(givenSubTasks ? std::move(*givenSubTasks) : QList<SubTaskItem>{}),
      activities(givenActivities ? std::move(*givenActivities) : QList<ActivityTag>{}),
      sortOrder(order) {
    repair();
}

namespace {
template <class List>
void makeIdsUnique(List& items) {
    QSet<QString> seen;
    for (auto& item : items) {
        // The first holder of a repeated id keeps it and later ones get new ids, so references to
        // that id lead to the first item.
        if (isBlank(item.id) || seen.contains(item.id)) item.id = newId();
        seen.insert(item.id);
    }
}
}  // namespace

void TaskCategory::repair() {
    makeIdsUnique(activities);
    makeIdsUnique(subTasks);

    const int nc = notClassifiedIndex();
    if (nc < 0) {
        activities.insert(0, ActivityTag(NotClassified, std::nullopt, true, 0));
    } else {
        // A copy is needed because the list entry itself is removed before the insertion.
        ActivityTag keep = activities[nc];
        keep.isPinnedQuick = true;
        // Removing by id takes out exactly one entry, because makeIdsUnique has already run. A
        // second activity with the same label stays in the list.
        activities.removeIf([&](const ActivityTag& a) { return a.id == keep.id; });
        activities.insert(0, keep);
    }

    for (int i = 0; i < activities.size(); ++i) activities[i].sortOrder = i;
    for (int i = 0; i < subTasks.size(); ++i) subTasks[i].sortOrder = i;
    if (!sortOrder) sortOrder = 0;
}

int TaskCategory::notClassifiedIndex() const {
    for (int i = 0; i < activities.size(); ++i)
        if (activities[i].isNotClassifiedLabel()) return i;
    return -1;
}

QString TaskCategory::defaultActivityId() const {
    const int nc = notClassifiedIndex();
    if (nc >= 0) return activities[nc].id;
    return activities.isEmpty() ? QString() : activities.first().id;
}

QList<ActivityTag> TaskCategory::quickActivities() const {
    const int ncIndex = notClassifiedIndex();
    const std::optional<QString> ncId = ncIndex >= 0 ? std::optional<QString>(activities[ncIndex].id) : std::nullopt;

    QList<ActivityTag> pinned;
    QSet<QString> pinnedIds;
    for (const ActivityTag& a : activities) {
        // "Not Classified" is left out of both groups because it is added on its own, ahead of
        // them.
        if (a.isPinnedQuick && a.id != ncId) {
            pinned.append(a);
            pinnedIds.insert(a.id);
        }
    }
    QList<ActivityTag> others;
    for (const ActivityTag& a : activities)
        if (a.id != ncId && !pinnedIds.contains(a.id)) others.append(a);

    QList<ActivityTag> result;
    if (ncIndex >= 0) result.append(activities[ncIndex]);
    // With two pinned and seven other activities, the result is "Not Classified", both pinned ones
    // and the first three others.
    const int limit = ncIndex >= 0 ? 6 : 5;
    for (const QList<ActivityTag>& group : {sortedBySortOrder(pinned), sortedBySortOrder(others)}) {
        for (const ActivityTag& a : group) {
            if (result.size() >= limit) return result;
            result.append(a);
        }
    }
    return result;
}

const ActivityTag* TaskCategory::findActivity(const QString& activityId) const {
    // The pointer leads into the task's own list, so it holds only until that list changes or the
    // task is destroyed.
    for (const ActivityTag& a : activities)
        if (a.id == activityId) return &a;
    return nullptr;
}

const SubTaskItem* TaskCategory::findSubTask(const QString& subTaskId) const {
    for (const SubTaskItem& s : subTasks)
        if (s.id == subTaskId) return &s;
    return nullptr;
}
