#pragma once

#include "actiondialog.h"

// A modal yes/no question with a "Cancel" text button and a confirm button
// (red unless the question destroys nothing); confirming emits confirmed()
// and then closes. Cancel is the default and has the focus: Enter alone
// never confirms.
class ConfirmDialog : public ActionDialog {
    Q_OBJECT
public:
    ConfirmDialog(const QString& title, const QString& message, const QString& confirmText, QWidget* parent = nullptr,
                  ConfirmStyle style = ConfirmStyle::Danger);
    // Asks modally; true when confirmed. A destructive question's button is red.
    static bool ask(const QString& title, const QString& message, const QString& confirmText, bool destructive,
                    QWidget* parent);

    QString message() const { return m_message; }
    void confirm() override;

signals:
    void confirmed();

private:
    QString m_message;
};
