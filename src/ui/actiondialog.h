#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QVBoxLayout;

// The shared frame of the small modal dialogs: a heading, a body, and a row
// with a "Cancel" text button and one confirm button. Escape or Cancel
// rejects; the confirm button calls confirm(), which subclasses implement and
// which must end with accept(). The dialog never grows beyond the screen:
// its body scrolls instead, and the heading and the buttons stay in view.
class ActionDialog : public QDialog {
    Q_OBJECT
public:
    enum class ConfirmStyle { Primary, Danger };

    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }
    virtual void confirm() = 0;

protected:
    ActionDialog(const QString& title, const QString& confirmText, ConfirmStyle style, QWidget* parent);
    // Where subclasses put their content, between the heading and the buttons.
    QVBoxLayout* body() const { return m_body; }

private:
    QPushButton* m_confirm;
    QPushButton* m_cancel;
    QVBoxLayout* m_body;
};
