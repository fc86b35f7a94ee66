/*
 * Lays out a heading, the text field and a button row in one column, with the field inside an
 * inner layout that subclasses can extend without touching the buttons. The confirm button runs
 * confirm(), which hands the text out by signal and then accepts; Cancel goes straight to
 * reject(). Nothing here checks the input, so an empty text reaches the receivers as well.
 */
#include "textpromptdialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TextPromptDialog::TextPromptDialog(const QString& title, const QString& text, const QString& hint,
                                   const QString& confirmText, QWidget* parent)
    : QDialog(parent),
      m_field(new QLineEdit(text)),
      m_confirm(new QPushButton(confirmText)),
      m_cancel(new QPushButton(tr("Cancel"))),
      m_body(new QVBoxLayout) {
    setWindowTitle(title);
    setModal(true);
    // This calls the static styleSheet() of this class, which hides the QWidget getter of the same
    // name; it applies the shared look rather than reading back the widget's own.
    setStyleSheet(styleSheet());
    setMinimumWidth(420);

    auto* heading = new QLabel(title);
    heading->setObjectName(QStringLiteral("DialogHeading"));
    heading->setWordWrap(true);

    m_field->setPlaceholderText(hint);
    m_field->setAccessibleName(hint);
    m_field->setMinimumHeight(38);
    // With the old text selected, the first key typed replaces it, while a cursor key keeps it for
    // editing.
    m_field->selectAll();

    m_body->setSpacing(12);
    m_body->addWidget(m_field);

    m_cancel->setObjectName(QStringLiteral("TextButton"));
    // Buttons in a dialog are auto-default unless told otherwise, and a focused one would then
    // take Enter. With this off, Enter still goes to the confirm button.
    m_cancel->setAutoDefault(false);
    m_confirm->setProperty("primary", true);
    m_confirm->setDefault(true);
    m_confirm->setAutoDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 18);
    layout->setSpacing(18);
    // The widgets above were made without a parent; adding them and m_body to the dialog's layout
    // gives them their owner.
    layout->addWidget(heading);
    layout->addLayout(m_body);
    layout->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &TextPromptDialog::confirm);
    m_field->setFocus();
}

QString TextPromptDialog::text() const { return m_field->text(); }

void TextPromptDialog::confirm() {
    // The action runs (and finishes) before the dialog closes.
    emit confirmed(text());
    accept();
}

// The rules match object names and the "primary" property, so a control only gets its look when
// those are set exactly as written here.
QString TextPromptDialog::styleSheet() {
    return QStringLiteral(
        "QLabel#DialogHeading { font-size: 14pt; font-weight: 600; color: #1F2329; }"
        "QLabel#DialogMessage { color: #3A4350; font-size: 11pt; }"
        "QPushButton { min-width: 72px; min-height: 20px; }"
        "QPushButton#TextButton { border: none; background: transparent; color: #1976D2; font-weight: 600; }"
        "QPushButton#TextButton:hover { background: #EEF5FD; }"
        "QPushButton#TextButton:focus { border: 2px solid #2196F3; }"
        "QPushButton#DangerButton { border: none; background: #D32F2F; color: white; font-weight: 600; }"
        "QPushButton#DangerButton:hover { background: #C62828; }"
        "QPushButton#DangerButton:focus { border: 2px solid #7F0000; }"
        "QPushButton[primary=\"true\"] { font-weight: 600; }");
}
