/*
 * Builds a modal question whose two buttons lead to different ends: Cancel goes straight to
 * reject(), while the confirm button runs confirm(), which signals first and then accepts. Code
 * can call confirm() directly for the same effect as a click.
 */
#include "confirmdialog.h"

#include "textpromptdialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ConfirmDialog::ConfirmDialog(const QString& title, const QString& message, const QString& confirmText, QWidget* parent)
    : QDialog(parent), m_message(message), m_confirm(new QPushButton(confirmText)), m_cancel(new QPushButton(tr("Cancel"))) {
    setWindowTitle(title);
    setModal(true);
    setStyleSheet(TextPromptDialog::styleSheet());
    setMinimumWidth(420);

    auto* heading = new QLabel(title);
    heading->setObjectName(QStringLiteral("DialogHeading"));
    auto* text = new QLabel(message);
    text->setObjectName(QStringLiteral("DialogMessage"));
    text->setWordWrap(true);
    // Plain text shows any markup characters in the message literally; automatic detection could
    // render them as rich text.
    text->setTextFormat(Qt::PlainText);

    m_cancel->setObjectName(QStringLiteral("TextButton"));
    // Without this, Cancel would become the default button whenever it has focus, in place of the
    // confirm button.
    m_cancel->setAutoDefault(false);
    m_confirm->setObjectName(QStringLiteral("DangerButton"));
    m_confirm->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 18);
    layout->setSpacing(16);
    layout->addWidget(heading);
    layout->addWidget(text);
    layout->addSpacing(4);
    layout->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &ConfirmDialog::confirm);
    m_confirm->setFocus();
}

void ConfirmDialog::confirm() {
    // Receivers connected directly run while the dialog is still open; accept() closes it only
    // afterwards.
    emit confirmed();
    accept();
}
