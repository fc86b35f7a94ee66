#pragma once

#include "todoitem.h"

#include <QFrame>

class QLabel;
class QToolButton;

// One item of the day's list: check circle, title, priority badge, "Completed!"
// and the Edit and Delete buttons. A click elsewhere on the row, or Space while
// it has the focus, asks to toggle; Delete asks to delete; Enter asks to edit;
// Up and Down ask to move the focus to the neighbouring row.
class TodoRow : public QFrame {
    Q_OBJECT
public:
    explicit TodoRow(const TodoItem& item, QWidget* parent = nullptr);

    const TodoItem& item() const { return m_item; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* badge() const { return m_badge; }
    QLabel* completedLabel() const { return m_completed; }
    QToolButton* editButton() const { return m_edit; }
    QToolButton* deleteButton() const { return m_delete; }

signals:
    void toggleRequested(const TodoItem& item);
    void editRequested(const TodoItem& item);
    void deleteRequested(const TodoItem& item);
    void focusMoveRequested(TodoRow* from, int step);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TodoItem m_item;
    QLabel* m_title;
    QLabel* m_badge;
    QLabel* m_completed = nullptr;
    QToolButton* m_edit;
    QToolButton* m_delete;
    bool m_pressed = false;
};
