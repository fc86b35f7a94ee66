/*
 * Keeps the task catalogue's rules: each edit changes a copy of a task and puts that copy under
 * the same key, leaving the object callers hold unedited. Callers pass a task they looked up by
 * key plus a row index, which counts positions in that object's lists, so arrangeForDisplay has to
 * sort those lists before rows are drawn. Sort orders are kept equal to positions by renumbering
 * after each removal or insertion. Within the activities, the "Not Classified" one is held first
 * and pinned. Methods that may refuse hand back a message, and an empty string means there is
 * nothing to show.
 */
#include "taskcatalogeditor.h"

#include "model/seedcatalogues.h"
#include "model/sortorder.h"
#include "model/storenames.h"
#include "model/taskorderrepair.h"
#include "model/undohistory.h"
#include "store/apperror.h"
#include "store/storemanager.h"

#include <algorithm>

namespace {
// With three elements 0 to 2 pass, while -1 and 3 fail; an empty list refuses every index.
bool inRange(const auto& list, int index) { return index >= 0 && index < list.size(); }
}  // namespace

// Seeding runs before the repair, so the sort orders are checked on whatever the store finally
// holds.
TaskCatalogEditor TaskCatalogEditor::openAndPrepare(StoreManager& stores) {
    TaskCatalogEditor editor(stores.openTyped<TaskCategory>(storenames::TaskCategories));
    editor.seedIfEmpty();
    repairTaskSortOrders(editor.m_store);
    return editor;
}

// One remaining task is enough to stop the seeding, so a deleted default does not come back while
// others exist. Once all tasks are deleted, the next openAndPrepare adds the defaults again.
bool TaskCatalogEditor::seedIfEmpty() {
    if (m_store.isNotEmpty()) return false;
    for (const TaskPtr& task : seedcatalogues::forTaskSettings()) m_store.add(task);
    m_store.flush();
    return true;
}

// The outer list is a separate sorted list, but the two inner lists are sorted through the task
// pointers, which changes the objects themselves without a put.
QList<TaskCatalogEditor::TaskPtr> TaskCatalogEditor::arrangeForDisplay() {
    QList<TaskPtr> tasks = sortedBySortOrder(m_store.values());
    for (const TaskPtr& t : tasks) {
        sortBySortOrder(t->subTasks);
        sortBySortOrder(t->activities);
    }
    return tasks;
}

// The validity test comes first because a default-constructed editor has no opened store to ask.
// The key test then turns a deleted task into null, which the editing methods accept as nothing to
// do.
TaskCatalogEditor::TaskPtr TaskCatalogEditor::task(const StoreKey& key) const {
    if (!m_store.isValid() || !m_store.raw().containsKey(key)) return nullptr;
    return m_store.get(key);
}

// The pinned "Not Classified" activity counts too, so with MaxPinned at 6 it leaves room for five
// others.
int TaskCatalogEditor::pinnedCount(const TaskCategory& task) {
    return int(std::count_if(task.activities.begin(), task.activities.end(),
                             [](const ActivityTag& a) { return a.isPinnedQuick; }));
}

// Activities A, "Not Classified", B become "Not Classified", A, B with sort orders 0, 1, 2. The
// others keep their relative order.
void TaskCatalogEditor::reindexActivities(TaskCategory& task) {
    const int nc = task.notClassifiedIndex();
    if (nc < 0) {
        task.activities.insert(0, ActivityTag(TaskCategory::NotClassified, std::nullopt, true, 0));
    } else {
        // Taken by value, because the removal below destroys the element in the list before it is
        // inserted at the front.
        ActivityTag keep = task.activities[nc];
        keep.isPinnedQuick = true;
        task.activities.removeIf([&](const ActivityTag& a) { return a.id == keep.id; });
        task.activities.insert(0, keep);
    }
    for (int i = 0; i < task.activities.size(); ++i) task.activities[i].sortOrder = i;
}

void TaskCatalogEditor::reindexSubTasks(TaskCategory& task) {
    for (int i = 0; i < task.subTasks.size(); ++i) task.subTasks[i].sortOrder = i;
}

QList<ActivityTag> TaskCatalogEditor::reorderableActivities(const TaskCategory& task) {
    // Everything but the one default activity moves, so a second activity that
    // happens to read "Not Classified" is kept by the save rather than dropped.
    const int nc = task.notClassifiedIndex();
    // nc is a position in the unsorted list, so it cannot be used on the sorted one; the loop
    // compares ids instead.
    const QList<ActivityTag> sorted = sortedBySortOrder(task.activities);
    QList<ActivityTag> others;
    for (const ActivityTag& a : sorted)
        if (nc < 0 || a.id != task.activities[nc].id) others.append(a);
    return others;
}

ActivityTag TaskCatalogEditor::notClassifiedActivity(const TaskCategory& task) {
    const int nc = task.notClassifiedIndex();
    if (nc >= 0) return task.activities[nc];
    return ActivityTag(TaskCategory::NotClassified, std::nullopt, true, 0);
}

// Closes the gap a removal leaves: orders 0, 1, 3 become 0, 1, 2. All tasks are written, and the
// single flush follows the last of them.
void TaskCatalogEditor::reindexAllTasks() {
    const QList<TaskPtr> tasks = arrangeForDisplay();
    for (int i = 0; i < tasks.size(); ++i) {
        TaskCategory copy = *tasks[i];
        copy.sortOrder = i;
        putCopy(tasks[i]->key(), copy);
    }
    m_store.flush();
}

void TaskCatalogEditor::putCopy(const StoreKey& key, const TaskCategory& task) {
    m_store.put(key, std::make_shared<TaskCategory>(task));
}

// Dereferences task at once, so callers must have ruled out null. An index checked against task
// still fits inside change, because the copy comes from that same object.
template <class F>
void TaskCatalogEditor::edit(const TaskPtr& task, F&& change) {
    if (!task->isInStore()) return;  // replaced or deleted meanwhile
    TaskCategory copy = *task;
    change(copy);
    putCopy(task->key(), copy);
}

void TaskCatalogEditor::addTask(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return;
    // The new task goes after the highest order in use, not after the count: orders 0, 1, 5 give
    // 6, where the count would give 3 and place it before the last task.
    int next = 0;
    const QList<TaskPtr> tasks = m_store.values();
    if (!tasks.isEmpty()) {
        int highest = sortOrderOf(tasks.first());
        for (const TaskPtr& t : tasks) highest = std::max(highest, sortOrderOf(t));
        next = highest + 1;
    }
    m_store.add(std::make_shared<TaskCategory>(trimmed, std::nullopt, std::nullopt, std::nullopt, std::nullopt, next));
    m_store.flush();
}

// Three cases: no record means remove, a key still present means overwrite, and a missing key
// means insert again at the old place. A record of another type throws before anything is written.
void TaskCatalogEditor::restore(const StoreKey& key, const std::optional<Value>& record) {
    if (!record) {
        if (!m_store.raw().containsKey(key)) return;
        m_store.remove(key);
        reindexAllTasks();
        return;
    }
    const auto kept = record->toRecordOf<TaskCategory>();
    if (!kept) throw AppError(QStringLiteral("This is not a task."));
    TaskCategory copy = *kept;
    if (m_store.raw().containsKey(key)) {
        // The present order wins over the recorded one, so undoing a rename does not also undo a
        // later move or give two tasks the same position.
        if (const TaskPtr current = m_store.get(key)) copy.sortOrder = current->sortOrder;
        undo::restoreRecord(m_store.raw(), key, Value(std::make_shared<TaskCategory>(copy)));
        m_store.flush();
        return;
    }
    const QList<TaskPtr> tasks = arrangeForDisplay();
    // With three tasks, a recorded order of 1 gives 1, while 9 or no order at all gives 3, the end
    // of the list.
    const int at = std::clamp(copy.sortOrder.value_or(int(tasks.size())), 0, int(tasks.size()));
    for (int i = 0; i < tasks.size(); ++i) {
        TaskCategory moved = *tasks[i];
        // Opens a gap at the insertion place: for at = 1, the tasks at 0, 1, 2 get 0, 2, 3, and
        // the restored task takes 1.
        moved.sortOrder = i < at ? i : i + 1;
        putCopy(tasks[i]->key(), moved);
    }
    copy.sortOrder = at;
    undo::restoreRecord(m_store.raw(), key, Value(std::make_shared<TaskCategory>(copy)));
    m_store.flush();
}

void TaskCatalogEditor::deleteTask(const TaskPtr& task) {
    if (!task || !task->isInStore()) return;
    m_store.remove(task->key());
    // This also does the flush, so none is needed after the removal.
    reindexAllTasks();
}

void TaskCatalogEditor::renameTask(const TaskPtr& task, const QString& name, quint32 color) {
    const QString trimmed = name.trimmed();
    if (!task || trimmed.isEmpty()) return;
    edit(task, [&](TaskCategory& t) {
        t.name = trimmed;
        // Callers pass a colour with its alpha; forcing that to full turns 0x80112233 into
        // 0xFF112233.
        t.color = opaque(color);
    });
}

void TaskCatalogEditor::setTaskColor(const TaskPtr& task, quint32 color) {
    if (!task) return;
    edit(task, [&](TaskCategory& t) { t.color = opaque(color); });
}

void TaskCatalogEditor::addSubTask(const TaskPtr& task, const QString& name) {
    const QString trimmed = name.trimmed();
    if (!task || trimmed.isEmpty()) return;
    edit(task, [&](TaskCategory& t) {
        t.subTasks.append(SubTaskItem(trimmed, std::nullopt, int(t.subTasks.size())));
        reindexSubTasks(t);
    });
}

void TaskCatalogEditor::renameSubTask(const TaskPtr& task, int index, const QString& name) {
    const QString trimmed = name.trimmed();
    if (!task || trimmed.isEmpty() || !inRange(task->subTasks, index)) return;
    // The row index is resolved to an id first, and the change then finds the element in the copy
    // by that id.
    const QString id = task->subTasks[index].id;
    edit(task, [&](TaskCategory& t) {
        for (SubTaskItem& s : t.subTasks)
            if (s.id == id) s.name = trimmed;
    });
}

void TaskCatalogEditor::deleteSubTask(const TaskPtr& task, int index) {
    if (!task || !inRange(task->subTasks, index)) return;
    edit(task, [&](TaskCategory& t) {
        t.subTasks.removeAt(index);
        reindexSubTasks(t);
    });
}

QString TaskCatalogEditor::addActivity(const TaskPtr& task, const QString& label) {
    const QString trimmed = label.trimmed();
    if (!task || trimmed.isEmpty()) return {};
    const QString wanted = trimmed.toLower();
    // Both sides are trimmed and lower-cased, so " Email " is refused when "email" exists. A null
    // task or blank label also returns an empty string, though nothing was added.
    for (const ActivityTag& a : task->activities)
        if (a.label.trimmed().toLower() == wanted) return DuplicateAddMessage;
    edit(task, [&](TaskCategory& t) {
        t.activities.append(ActivityTag(trimmed, std::nullopt, false, int(t.activities.size())));
        reindexActivities(t);
    });
    return {};
}

QString TaskCatalogEditor::canRenameActivity(const TaskPtr& task, int index) const {
    if (!task || !inRange(task->activities, index)) return {};
    return isNotClassified(task->activities[index]) ? RenameDefaultMessage : QString();
}

QString TaskCatalogEditor::renameActivity(const TaskPtr& task, int index, const QString& label) {
    const QString trimmed = label.trimmed();
    if (!task || trimmed.isEmpty() || !inRange(task->activities, index)) return {};
    // Repeats the check of canRenameActivity, since the task may have changed while the dialog was
    // open.
    if (isNotClassified(task->activities[index])) return RenameDefaultMessage;
    const QString id = task->activities[index].id;
    const QString wanted = trimmed.toLower();
    // The activity's own id is left out, so changing only the case, "email" to "Email", is
    // allowed.
    for (const ActivityTag& a : task->activities)
        if (a.id != id && a.label.trimmed().toLower() == wanted) return DuplicateRenameMessage;
    edit(task, [&](TaskCategory& t) {
        for (ActivityTag& a : t.activities)
            if (a.id == id) a.label = trimmed;
    });
    return {};
}

void TaskCatalogEditor::deleteActivity(const TaskPtr& task, int index) {
    if (!task || !inRange(task->activities, index) || isNotClassified(task->activities[index])) return;
    edit(task, [&](TaskCategory& t) {
        t.activities.removeAt(index);
        reindexActivities(t);
    });
}

QString TaskCatalogEditor::togglePin(const TaskPtr& task, int index) {
    if (!task || !inRange(task->activities, index)) return {};
    const ActivityTag& a = task->activities[index];
    if (isNotClassified(a)) return {};
    // The limit applies to pinning only: with six pinned, a seventh is refused, but unpinning one
    // of the six still works.
    if (!a.isPinnedQuick && pinnedCount(*task) >= MaxPinned) return PinLimitMessage;
    edit(task, [&](TaskCategory& t) { t.activities[index].isPinnedQuick = !t.activities[index].isPinnedQuick; });
    return {};
}

void TaskCatalogEditor::saveTaskOrder(const QList<TaskPtr>& tasks) {
    int position = 0;
    for (const TaskPtr& t : tasks) {
        const int order = position++;
        // A task deleted meanwhile stays deleted.
        if (!t->isInStore() || !m_store.raw().containsKey(t->key())) continue;
        // Read again by key, so only the order comes from the passed list and the other fields are
        // those now stored.
        TaskCategory copy = *task(t->key());
        copy.sortOrder = order;
        putCopy(t->key(), copy);
    }
    m_store.flush();
}

// The passed list replaces the stored one whole, so it must hold all sub-tasks to be kept, not
// just the moved ones.
void TaskCatalogEditor::saveSubTaskOrder(const StoreKey& taskKey, QList<SubTaskItem> subTasks) {
    const TaskPtr t = task(taskKey);
    if (!t) return;
    for (int i = 0; i < subTasks.size(); ++i) subTasks[i].sortOrder = i;
    TaskCategory copy = *t;
    copy.subTasks = std::move(subTasks);
    putCopy(taskKey, copy);
    m_store.flush();
}

// The caller passes the movable activities only. B, A is stored as "Not Classified", B, A with
// orders 0, 1, 2; a default activity found in the passed list is skipped by id, so it is not
// stored twice.
void TaskCatalogEditor::saveActivityOrder(const StoreKey& taskKey, const QList<ActivityTag>& activities) {
    const TaskPtr t = task(taskKey);
    if (!t) return;
    ActivityTag first = notClassifiedActivity(*t);
    first.isPinnedQuick = true;
    QList<ActivityTag> list{first};
    for (const ActivityTag& a : activities)
        if (a.id != first.id) list.append(a);
    for (int i = 0; i < list.size(); ++i) list[i].sortOrder = i;
    TaskCategory copy = *t;
    copy.activities = std::move(list);
    putCopy(taskKey, copy);
    m_store.flush();
}
