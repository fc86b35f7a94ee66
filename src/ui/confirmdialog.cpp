#include "confirmdialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ConfirmDialog::ConfirmDialog(const QString& title, const QString& message, const QString& confirmText, QWidget* parent,
                             ConfirmStyle style)
    : ActionDialog(title, confirmText, style, parent), m_message(message) {
    auto* text = new QLabel(message);
    text->setObjectName(QStringLiteral("DialogMessage"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::PlainText);
    body()->addWidget(text);
    // What the question guards against is never one key away: Enter and the
    // first focus are on Cancel, so confirming takes Tab (or a click) first.
    cancelButton()->setDefault(true);
    cancelButton()->setAutoDefault(true);
    confirmButton()->setDefault(false);
    cancelButton()->setFocus();
}

bool ConfirmDialog::ask(const QString& title, const QString& message, const QString& confirmText, bool destructive,
                        QWidget* parent) {
    ConfirmDialog dialog(title, message, confirmText, parent,
                         destructive ? ConfirmStyle::Danger : ConfirmStyle::Primary);
    return dialog.exec() == QDialog::Accepted;
}

void ConfirmDialog::confirm() {
    emit confirmed();
    accept();
}

#include "moc_confirmdialog.cpp"
