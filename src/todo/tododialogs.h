#pragma once

#include "ui/actiondialog.h"

#include <QDate>

class QCalendarWidget;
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
    QString priority() const;  // the stored value: "high", "moderate" or "low"
    void confirm() override;

private:
    QLineEdit* m_task;
    QComboBox* m_priority;
};

// A month calendar for choosing one date within a range, in larger text.
class DatePickerDialog : public ActionDialog {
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
