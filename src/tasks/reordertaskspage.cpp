/*
 * Adapts a list of shared task records to the reorder page, moving the pointers and leaving the
 * records untouched.
 */
#include "reordertaskspage.h"

#include "reordermove.h"

ReorderTasksPage::ReorderTasksPage(QList<TaskPtr> tasks, SaveAction saveAction, QWidget* parent)
    : ReorderPage(tr("Reorder Tasks"), parent), m_tasks(std::move(tasks)), m_save(std::move(saveAction)) {
    rebuild();
}

ReorderPage::Row ReorderTasksPage::row(int index) const {
    const TaskPtr& t = m_tasks[index];
    // The stored alpha is overridden: 0x00112233 gives an opaque 0xFF112233.
    return {t->id, t->name, QColor::fromRgb(t->color | 0xFF000000u)};
}

void ReorderTasksPage::moveItem(int oldIndex, int newIndex) { reorder::moveItem(m_tasks, oldIndex, newIndex); }

#include "moc_reordertaskspage.cpp"
