#pragma once

#include <QScrollArea>

class QDialog;

namespace dialogfit {
// Keeps a dialog inside the free area of the screen it opens on: when it is
// shown it takes its preferred size, but never more than that area, so a
// dialog whose body scrolls keeps its buttons in view. Also lowers a minimum
// size that would not fit.
void keepOnScreen(QDialog* dialog);
}  // namespace dialogfit

// A dialog's scrolling body: it asks for the whole height of its content and
// takes less only when the dialog must be smaller; never scrolls sideways.
class DialogBody : public QScrollArea {
    Q_OBJECT
public:
    explicit DialogBody(QWidget* content, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
