/*
 * Adapts a list of sub-tasks to the row interface of ReorderPage, which drives it through the
 * protected overrides and finally has m_items passed to the callback.
 */
#pragma once

#include "model/subtaskitem.h"
#include "reorderpage.h"

#include <functional>

// "Reorder Sub-tasks: {task}": a task's sub-tasks in a new order for the save action.
class ReorderSubTasksPage : public ReorderPage {
    Q_OBJECT
public:
    using SaveAction = std::function<void(const QList<SubTaskItem>&)>;
    ReorderSubTasksPage(const QString& taskName, QList<SubTaskItem> subTasks, SaveAction saveAction,
                        QWidget* parent = nullptr);
    const QList<SubTaskItem>& subTasks() const { return m_items; }

protected:
    int rowCount() const override { return int(m_items.size()); }
    // No colour is given, so the delegate draws no dot.
    Row row(int index) const override { return {m_items[index].id, m_items[index].name, std::nullopt}; }
    void moveItem(int oldIndex, int newIndex) override;
    void callSaveAction() override { m_save(m_items); }

private:
    QList<SubTaskItem> m_items;
    // Called without a check, so it must hold a function.
    SaveAction m_save;
};
