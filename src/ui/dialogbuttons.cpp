#include "dialogbuttons.h"

#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

namespace dialogbuttons {

namespace {
// The theme draws a focused button's border up to 2 px wider on each side
// than a resting one, and the focus moves after the size is fixed.
constexpr int FocusBorderAllowance = 4;
}  // namespace

void fitToText(QMessageBox& box) {
    box.ensurePolished();
    for (QAbstractButton* button : box.buttons()) {
        // Again, so a style property set after adding (primary) shows and counts.
        button->style()->unpolish(button);
        button->style()->polish(button);
        button->setMinimumWidth(button->sizeHint().width() + FocusBorderAllowance);
    }
}

}  // namespace dialogbuttons
