/*
 * Fills the ActionDialog body with a text field and a priority box for adding or editing a task.
 * The mode changes only the wording; both modes start from the title and priority passed in. The
 * dialog writes nothing itself: its caller reads taskText() and priority() after acceptance.
 */
#include "tododialogs.h"

#include "todoitem.h"
#include "ui/textscale.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TodoTaskDialog::TodoTaskDialog(Mode mode, const QString& title, const QString& priority, QWidget* parent)
    : ActionDialog(mode == Mode::Add ? tr("Add task") : tr("Edit task"), mode == Mode::Add ? tr("Add") : tr("Save"),
                   ConfirmStyle::Primary, parent),
      m_task(new QLineEdit(title)),
      m_priority(new QComboBox) {
    textscale::apply(this);
    auto* label = new QLabel(tr("Task"));
    label->setBuddy(m_task);
    m_task->setPlaceholderText(tr("e.g., Mark PSY2204 reports"));
    m_task->setAccessibleName(tr("Task"));
    m_task->setMinimumWidth(420);
    body()->addWidget(label);
    body()->addWidget(m_task);

    for (const todo::PriorityChoice& c : todo::priorityChoices()) m_priority->addItem(c.label, c.value);
    // A stored priority the dialog does not offer ("urgent") is kept, shown
    // as its badge shows it, until another one is picked.
    if (!priority.isEmpty() && m_priority->findData(priority) < 0)
        m_priority->addItem(todo::priorityLabel(priority), priority);
    // A stored "urgent" is found because it was just appended. An empty priority is not found,
    // gives -1 and falls back to the default entry.
    const int index = m_priority->findData(priority);
    m_priority->setCurrentIndex(index >= 0 ? index
                                           : m_priority->findData(QString::fromLatin1(mapfields::DefaultPriority)));
    m_priority->setAccessibleName(tr("Priority"));
    auto* priorityLabel = new QLabel(tr("Priority:"));
    priorityLabel->setBuddy(m_priority);
    auto* row = new QHBoxLayout;
    row->addWidget(priorityLabel);
    row->addWidget(m_priority);
    row->addStretch(1);
    body()->addLayout(row);
    m_task->setFocus();
}

QString TodoTaskDialog::taskText() const { return m_task->text().trimmed(); }

// Reads the entry's data, not its label, so "high" is returned where the box shows "High".
QString TodoTaskDialog::priority() const { return m_priority->currentData().toString(); }

// Text of spaces alone trims to nothing, so it puts the cursor back in the field instead of
// accepting.
void TodoTaskDialog::confirm() {
    if (taskText().isEmpty()) {
        m_task->setFocus();
        return;
    }
    accept();
}

#include "moc_tododialogs.cpp"
