#pragma once

#include "model/taskcategory.h"
#include "store/typedstore.h"

#include <QList>
#include <QString>
#include <memory>

class StoreManager;

// The editing rules of the task catalogue behind the task settings screen:
// preparing the "taskCategories" store (seeding, sort-order repair), the add,
// rename, delete and pin actions, and the save actions of the reorder screens.
// Every action writes a changed copy of the task straight back to the store,
// so task pointers taken earlier no longer show the latest state. Entered
// texts are trimmed; an empty text changes nothing. Refused actions return
// the message to show and change nothing; accepted ones return "".
class TaskCatalogEditor {
public:
    using TaskPtr = std::shared_ptr<TaskCategory>;

    static constexpr int MaxPinned = 6;
    static inline const QString PinLimitMessage = QStringLiteral("Quick chips are limited to 6. Unpin one first.");
    static inline const QString RenameDefaultMessage = QStringLiteral("\"Not Classified\" cannot be renamed.");
    static inline const QString DuplicateRenameMessage = QStringLiteral("Another activity already has that label.");
    static inline const QString DuplicateAddMessage = QStringLiteral("That activity already exists.");

    TaskCatalogEditor() = default;
    explicit TaskCatalogEditor(TypedStore<TaskCategory> store) : m_store(store) {}

    // Opens the store, seeds the four default tasks when it is empty and
    // repairs the task sort orders when they are not 0..n-1. Throws AppError.
    static TaskCatalogEditor openAndPrepare(StoreManager& stores);
    // Adds "Teaching", "Research", "Supervision" and "Media" (orders 0-3) to an
    // empty store; returns whether it did.
    bool seedIfEmpty();

    bool isValid() const { return m_store.isValid(); }
    TypedStore<TaskCategory> store() const { return m_store; }

    // Sorts every task's sub-tasks and activities in place into display
    // order (not saved), so a row's position is the element's index in the
    // record's list; returns all tasks in display order.
    QList<TaskPtr> arrangeForDisplay();
    // The stored task under that key, or null when it no longer exists.
    TaskPtr task(const StoreKey& key) const;

    static bool isNotClassified(const ActivityTag& activity) { return activity.isNotClassifiedLabel(); }
    static int pinnedCount(const TaskCategory& task);
    static quint32 opaque(quint32 argb) { return argb | 0xFF000000u; }
    // "Not Classified" first and pinned (created when missing), then sort
    // orders equal to positions.
    static void reindexActivities(TaskCategory& task);
    static void reindexSubTasks(TaskCategory& task);
    // The activities the activity reorder screen moves: all but the
    // "Not Classified" one, in display order.
    static QList<ActivityTag> reorderableActivities(const TaskCategory& task);
    // The "Not Classified" activity, or a fresh pinned one when the task has none.
    static ActivityTag notClassifiedActivity(const TaskCategory& task);

    void reindexAllTasks();

    void addTask(const QString& name);
    void deleteTask(const TaskPtr& task);
    void renameTask(const TaskPtr& task, const QString& name, quint32 color);
    void setTaskColor(const TaskPtr& task, quint32 color);

    void addSubTask(const TaskPtr& task, const QString& name);
    void renameSubTask(const TaskPtr& task, int index, const QString& name);
    void deleteSubTask(const TaskPtr& task, int index);

    QString addActivity(const TaskPtr& task, const QString& label);
    // Checked before the rename dialog opens: refused for "Not Classified".
    QString canRenameActivity(const TaskPtr& task, int index) const;
    QString renameActivity(const TaskPtr& task, int index, const QString& label);
    void deleteActivity(const TaskPtr& task, int index);
    QString togglePin(const TaskPtr& task, int index);

    // Undo and redo: puts a task back as it was under its key, or removes it
    // (none). An edited task keeps the place it has now; a deleted one goes
    // back to its old place, the tasks after it moving down one.
    void restore(const StoreKey& key, const std::optional<Value>& record);

    void saveTaskOrder(const QList<TaskPtr>& tasks);
    void saveSubTaskOrder(const StoreKey& taskKey, QList<SubTaskItem> subTasks);
    void saveActivityOrder(const StoreKey& taskKey, const QList<ActivityTag>& activities);

private:
    // Applies change to a copy of task and puts the copy under task's key, so
    // a failed write leaves the stored object as the file has it.
    template <class F>
    void edit(const TaskPtr& task, F&& change);
    void putCopy(const StoreKey& key, const TaskCategory& task);
    TypedStore<TaskCategory> m_store;
};
