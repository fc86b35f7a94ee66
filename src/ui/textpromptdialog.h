#pragma once

#include "actiondialog.h"

class QLineEdit;

// A modal dialog with a title, one text field with a hint, a "Cancel" text
// button and a confirm button. Confirming (the button or Enter) emits
// confirmed() with the field's text, untrimmed, and then closes; Escape or
// Cancel closes without it.
class TextPromptDialog : public ActionDialog {
    Q_OBJECT
public:
    TextPromptDialog(const QString& title, const QString& text, const QString& hint, const QString& confirmText,
                     QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QString text() const;
    void confirm() override;

signals:
    void confirmed(const QString& text);

private:
    QLineEdit* m_field;
};
