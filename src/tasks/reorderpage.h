#pragma once

#include "ui/page.h"

#include <QColor>
#include <optional>

class QFrame;
class QLabel;
class QListWidget;
class QToolButton;
class QVBoxLayout;

// The common part of the three reorder screens: a list reordered by dragging
// (or Alt+Up/Alt+Down on the selected row), two Save controls in the title
// bar, and the saving flag. Leaving by the back action saves nothing.
class ReorderPage : public Page {
    Q_OBJECT
public:
    bool isSaving() const { return m_saving; }
    QListWidget* list() const { return m_list; }
    QToolButton* saveIconButton() const { return m_saveIcon; }
    QToolButton* saveTextButton() const { return m_saveText; }

    // Applies a move as the list reports it: the new index counts positions
    // before the row was taken out.
    void moveRow(int oldIndex, int newIndex);
    // Either Save control: once only; closes the screen when the save action
    // succeeded, stays (still saving) when it failed.
    void save();
    // The row ids in their current order.
    QStringList rowIds() const;

protected:
    struct Row {
        QString id;
        QString text;
        std::optional<QColor> color;
    };

    explicit ReorderPage(const QString& title, QWidget* parent = nullptr);
    virtual int rowCount() const = 0;
    virtual Row row(int index) const = 0;
    virtual void moveItem(int oldIndex, int newIndex) = 0;  // the rule's indices
    virtual void callSaveAction() = 0;                      // may throw
    // Fills the list from the held rows; subclasses call it once built.
    void rebuild();
    // Space above the list (the locked row of the activity screen).
    QVBoxLayout* headerLayout() const { return m_header; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onRowsMoved(int start, int destinationRow);
    void checkOrder();
    QListWidget* m_list;
    QToolButton* m_saveIcon;
    QToolButton* m_saveText;
    QVBoxLayout* m_header;
    QLabel* m_empty;
    QFrame* m_card;
    bool m_saving = false;
    bool m_rebuilding = false;
};
