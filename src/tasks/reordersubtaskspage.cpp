/*
 * Gives the shared reorder page a task's sub-tasks: the constructor stores them before filling the
 * list, and reported moves are applied to m_items by position.
 */
#include "reordersubtaskspage.h"

#include "reordermove.h"

ReorderSubTasksPage::ReorderSubTasksPage(const QString& taskName, QList<SubTaskItem> subTasks, SaveAction saveAction,
                                         QWidget* parent)
    : ReorderPage(tr("Reorder Sub-tasks: ") + taskName, parent),
      m_items(std::move(subTasks)),
      m_save(std::move(saveAction)) {
    rebuild();
}

void ReorderSubTasksPage::moveItem(int oldIndex, int newIndex) { reorder::moveItem(m_items, oldIndex, newIndex); }

#include "moc_reordersubtaskspage.cpp"
