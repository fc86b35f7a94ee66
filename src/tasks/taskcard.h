#pragma once

#include <QFrame>

class TaskCategory;
class QToolButton;

// One expandable card of the task settings list: a header with the task's
// colour, name and its reorder/colour buttons, and, when expanded, the
// sub-task and activity rows with their buttons. Rows are addressed by their
// position, which is the element's index in the task's lists.
class TaskCard : public QFrame {
    Q_OBJECT
public:
    TaskCard(const TaskCategory& task, bool expanded, QWidget* parent = nullptr);
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    QWidget* header() const { return m_header; }

signals:
    void expandedChanged(bool expanded);
    void reorderSubTasksRequested();
    void reorderActivitiesRequested();
    void editColorRequested();
    void addSubTaskRequested();
    void renameSubTaskRequested(int index);
    void deleteSubTaskRequested(int index);
    void addActivityRequested();
    void renameActivityRequested(int index);
    void deleteActivityRequested(int index);
    void togglePinRequested(int index);
    void renameTaskRequested();
    void deleteTaskRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildBody(const TaskCategory& task);
    QWidget* m_header;
    QToolButton* m_chevron;
    QWidget* m_body;
    bool m_expanded;
};
