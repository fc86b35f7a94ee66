#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// A modal dialog with a title, one text field with a hint, a "Cancel" text
// button and a confirm button. Confirming (the button or Enter) emits
// confirmed() with the field's text, untrimmed, and then closes; Escape or
// Cancel closes without it.
class TextPromptDialog : public QDialog {
    Q_OBJECT
public:
    TextPromptDialog(const QString& title, const QString& text, const QString& hint, const QString& confirmText,
                     QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }
    QString text() const;
    void confirm();

    // The shared look of the task settings dialogs.
    static QString styleSheet();

signals:
    void confirmed(const QString& text);

protected:
    // Where subclasses add rows under the text field.
    QVBoxLayout* body() const { return m_body; }

private:
    QLineEdit* m_field;
    QPushButton* m_confirm;
    QPushButton* m_cancel;
    QVBoxLayout* m_body;
};
