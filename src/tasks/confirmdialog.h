#pragma once

#include <QDialog>

class QPushButton;

// A modal yes/no question with a "Cancel" text button and a confirm button;
// confirming emits confirmed() and then closes.
class ConfirmDialog : public QDialog {
    Q_OBJECT
public:
    ConfirmDialog(const QString& title, const QString& message, const QString& confirmText, QWidget* parent = nullptr);
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }
    QString message() const { return m_message; }
    void confirm();

signals:
    void confirmed();

private:
    QString m_message;
    QPushButton* m_confirm;
    QPushButton* m_cancel;
};
