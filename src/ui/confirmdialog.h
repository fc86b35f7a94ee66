#pragma once

#include "actiondialog.h"

// A modal yes/no question with a "Cancel" text button and a confirm button;
// confirming emits confirmed() and then closes.
class ConfirmDialog : public ActionDialog {
    Q_OBJECT
public:
    ConfirmDialog(const QString& title, const QString& message, const QString& confirmText, QWidget* parent = nullptr);
    QString message() const { return m_message; }
    void confirm() override;

signals:
    void confirmed();

private:
    QString m_message;
};
