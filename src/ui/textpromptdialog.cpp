/*
 * Puts a line edit into the body of an ActionDialog, filled with the given text and fully
 * selected, so that typing replaces it. The hint serves both as placeholder and as accessible
 * name, since the field gets no label here.
 */
#include "textpromptdialog.h"

#include <QLineEdit>
#include <QVBoxLayout>

TextPromptDialog::TextPromptDialog(const QString& title, const QString& text, const QString& hint,
                                   const QString& confirmText, QWidget* parent)
    : ActionDialog(title, confirmText, ConfirmStyle::Primary, parent), m_field(new QLineEdit(text)) {
    m_field->setPlaceholderText(hint);
    m_field->setAccessibleName(hint);
    m_field->setMinimumHeight(38);
    m_field->selectAll();
    body()->addWidget(m_field);
    m_field->setFocus();
}

QString TextPromptDialog::text() const { return m_field->text(); }

void TextPromptDialog::confirm() {
    // The action runs (and finishes) before the dialog closes.
    emit confirmed(text());
    accept();
}

#include "moc_textpromptdialog.cpp"
