#pragma once

#include "tododialogs.h"
#include "todoliststate.h"
#include "ui/datepickerdialog.h"
#include "ui/page.h"

#include <QList>
#include <QPointer>

#include <optional>

struct AppContext;
class DayHeaderRow;
class FloatingActionButton;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class TodoRow;

// The per-day to-do list: the selected day's items with their progress, day
// paging, a date picker and the add, edit, toggle and delete actions. The
// rules live in ToDoListState; this class draws them and turns a failing
// store write into a snack bar.
class ToDoListPage : public Page {
    Q_OBJECT
public:
    explicit ToDoListPage(AppContext& ctx, QWidget* parent = nullptr);

    const ToDoListState& state() const { return m_state; }

    void goPrevDay();
    void goNextDay();
    void pickDate();
    void addTaskDialog();
    void editTaskDialog(const TodoItem& item);
    void toggleCompleted(const TodoItem& item);
    void deleteTask(const TodoItem& item);

    // For tests and keyboard handling: what is shown.
    QToolButton* pickDateButton() const { return m_pickDate; }
    FloatingActionButton* addButton() const { return m_add; }
    DayHeaderRow* dayHeader() const { return m_header; }
    QLabel* progressLabel() const { return m_progress; }
    QLabel* allDoneBadge() const { return m_allDone; }
    QLabel* emptyLabel() const { return m_empty; }
    QLabel* errorLabel() const { return m_error; }
    QWidget* loadingView() const { return m_loading; }
    QList<TodoRow*> rows() const { return m_rows; }
    TodoTaskDialog* taskDialog() const { return m_dialog; }
    DatePickerDialog* datePicker() const { return m_picker; }

private:
    void init();
    void redraw();
    void moveFocus(TodoRow* from, int step);

    ToDoListState m_state;
    QToolButton* m_pickDate;
    FloatingActionButton* m_add;
    QStackedWidget* m_views;
    QWidget* m_loading;
    QLabel* m_error;
    QWidget* m_dayView;
    DayHeaderRow* m_header;
    QLabel* m_progress;
    QLabel* m_allDone;
    QStackedWidget* m_listViews;
    QLabel* m_empty;
    QScrollArea* m_scroll;
    QVBoxLayout* m_list;
    QList<TodoRow*> m_rows;
    QPointer<TodoTaskDialog> m_dialog;
    QPointer<DatePickerDialog> m_picker;
    // The item whose row takes the focus after the next redraw (an edit).
    std::optional<StoreKey> m_focusKey;
};
