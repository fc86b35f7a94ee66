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
    confirmButton()->setFocus();
}

void ConfirmDialog::confirm() {
    emit confirmed();
    accept();
}

#include "moc_confirmdialog.cpp"
