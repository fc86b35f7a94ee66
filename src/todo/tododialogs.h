#pragma once

#include "ui/actiondialog.h"

class QComboBox;
class QLineEdit;

// The "Add task" and "Edit task" dialogs, in larger text: the task text and
// its priority. The confirm button closes the dialog only when the text,
// trimmed, is not empty; otherwise it stays open without a message.
class TodoTaskDialog : public ActionDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Edit };

    TodoTaskDialog(Mode mode, const QString& title, const QString& priority, QWidget* parent = nullptr);

    QLineEdit* taskField() const { return m_task; }
    QComboBox* priorityBox() const { return m_priority; }
    QString taskText() const;  // trimmed
    // The value to store: "high", "moderate", "low", or a stored value the
    // dialog does not offer, kept as it was.
    QString priority() const;
    void confirm() override;

private:
    QLineEdit* m_task;
    QComboBox* m_priority;
};
