#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace todo {
// Sets the widget's font to 1.25 times the application's normal text size;
// its children inherit it.
void applyLargeText(QWidget* widget);
}

// The frame of the to-do dialogs: a heading, a body and "Cancel" beside one
// confirm button. Escape or Cancel rejects; the confirm button (or Enter)
// calls confirm().
class TodoDialogBase : public QDialog {
    Q_OBJECT
public:
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }
    virtual void confirm() = 0;

protected:
    TodoDialogBase(const QString& title, const QString& confirmText, QWidget* parent);
    QVBoxLayout* body() const { return m_body; }

private:
    QPushButton* m_confirm;
    QPushButton* m_cancel;
    QVBoxLayout* m_body;
};

// The "Add task" and "Edit task" dialogs: the task text and its priority.
// The confirm button closes the dialog only when the text, trimmed, is not
// empty; otherwise it stays open without a message.
class TodoTaskDialog : public TodoDialogBase {
    Q_OBJECT
public:
    enum class Mode { Add, Edit };

    TodoTaskDialog(Mode mode, const QString& title, const QString& priority, QWidget* parent = nullptr);

    QLineEdit* taskField() const { return m_task; }
    QComboBox* priorityBox() const { return m_priority; }
    QString taskText() const;  // trimmed
    QString priority() const;  // the stored value: "high", "moderate" or "low"
    void confirm() override;

private:
    QLineEdit* m_task;
    QComboBox* m_priority;
};

// A month calendar for choosing one date within a range.
class DatePickerDialog : public TodoDialogBase {
    Q_OBJECT
public:
    DatePickerDialog(const QString& title, const QDate& initial, const QDate& first, const QDate& last,
                     QWidget* parent = nullptr);

    QCalendarWidget* calendar() const { return m_calendar; }
    QDate chosenDate() const;
    void confirm() override { accept(); }

private:
    QCalendarWidget* m_calendar;
};
