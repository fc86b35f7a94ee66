/*
 * Declares the reorder page for tasks, which keeps shared pointers and passes them in their new
 * order to the save callback.
 */
#pragma once

#include "model/taskcategory.h"
#include "reorderpage.h"

#include <functional>
#include <memory>

// "Reorder Tasks": the tasks (shared records) in a new order for the save action.
class ReorderTasksPage : public ReorderPage {
    Q_OBJECT
public:
    using TaskPtr = std::shared_ptr<TaskCategory>;
    using SaveAction = std::function<void(const QList<TaskPtr>&)>;
    ReorderTasksPage(QList<TaskPtr> tasks, SaveAction saveAction, QWidget* parent = nullptr);
    const QList<TaskPtr>& tasks() const { return m_tasks; }

protected:
    int rowCount() const override { return int(m_tasks.size()); }
    Row row(int index) const override;
    void moveItem(int oldIndex, int newIndex) override;
    void callSaveAction() override { m_save(m_tasks); }

private:
    // Entries must not be null, because row() dereferences them when the list is filled or
    // compared.
    QList<TaskPtr> m_tasks;
    SaveAction m_save;
};
