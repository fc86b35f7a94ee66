/*
 * Assembles a dialog from a heading, a body that can scroll and a button row, and wires the two
 * buttons. The body layout already exists when this constructor returns, so a subclass can fill it
 * from its own constructor. Cancel goes straight to reject(), while the other button runs the
 * subclass's confirm(), so the dialog stays open until that accepts.
 */
#include "actiondialog.h"

#include "dialogfit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ActionDialog::ActionDialog(const QString& title, const QString& confirmText, ConfirmStyle style, QWidget* parent)
    : QDialog(parent),
      m_confirm(new QPushButton(confirmText)),
      m_cancel(new QPushButton(tr("Cancel"))),
      m_body(new QVBoxLayout) {
    setObjectName(QStringLiteral("ActionDialog"));
    setWindowTitle(title);
    setModal(true);
    setMinimumWidth(420);

    dialogfit::keepOnScreen(this);
    auto* heading = new QLabel(title);
    heading->setObjectName(QStringLiteral("DialogHeading"));
    heading->setWordWrap(true);
    m_body->setSpacing(12);

    m_cancel->setObjectName(QStringLiteral("TextButton"));
    // Otherwise Cancel would become the default button on getting the focus, and Enter would no
    // longer mean confirm.
    m_cancel->setAutoDefault(false);
    if (style == ConfirmStyle::Danger)
        m_confirm->setObjectName(QStringLiteral("DangerButton"));
    else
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
    layout->addWidget(heading);
    // The body scrolls when the dialog would not fit the screen; the heading
    // and the buttons stay in view.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("DialogContent"));
    content->setLayout(m_body);
    m_body->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new DialogBody(content, this), 1);
    layout->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The virtual call happens at click time, when the subclass is fully constructed, so its
    // override runs.
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirm(); });
}

#include "moc_actiondialog.cpp"
