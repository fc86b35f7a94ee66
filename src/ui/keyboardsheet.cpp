/*
 * Builds a modal dialog with a two-column grid of keys and descriptions. The constructor joins the
 * caller's bindings with the shared ones for rows(), then lays out the same two lists through
 * addSection, the caller's first, and puts the grid in a DialogBody between a heading and the
 * Close button.
 */
#include "keyboardsheet.h"

#include "dialogfit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// row is the next free grid row and is moved on past the section: three bindings starting at 0
// leave it at 4, where the next heading goes.
void addSection(QGridLayout* grid, int& row, const QString& heading, const QList<KeyBinding>& keys) {
    auto* title = new QLabel(heading);
    title->setObjectName(QStringLiteral("KeySection"));
    grid->addWidget(title, row++, 0, 1, 2);
    for (const KeyBinding& k : keys) {
        auto* key = new QLabel(k.keys);
        key->setObjectName(QStringLiteral("KeyCaps"));
        // Plain text keeps Qt from reading a label as rich text if it looks like markup.
        key->setTextFormat(Qt::PlainText);
        auto* what = new QLabel(k.description);
        what->setTextFormat(Qt::PlainText);
        what->setWordWrap(true);
        grid->addWidget(key, row, 0, Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(what, row++, 1);
    }
}
}  // namespace

KeyboardSheet::KeyboardSheet(const QString& screenTitle, const QList<KeyBinding>& screenKeys, bool canGoBack,
                             QWidget* parent)
    : QDialog(parent), m_close(new QPushButton(tr("Close"))) {
    setObjectName(QStringLiteral("KeyboardSheet"));
    setWindowTitle(tr("Keyboard shortcuts"));
    setModal(true);
    setMinimumWidth(460);
    dialogfit::keepOnScreen(this);

    const QList<KeyBinding> common = keybindings::everyScreen(canGoBack);
    m_rows = screenKeys + common;

    auto* heading = new QLabel(tr("Keyboard shortcuts"));
    heading->setObjectName(QStringLiteral("DialogHeading"));
    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(1, 1);
    int row = 0;
    // A screen with no keys of its own gets no bare heading.
    if (!screenKeys.isEmpty()) addSection(grid, row, screenTitle, screenKeys);
    addSection(grid, row, tr("Every screen"), common);

    m_close->setProperty("primary", true);
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 18);
    layout->setSpacing(14);
    layout->addWidget(heading);
    // The stretch gives extra height to the body, not to the heading or the buttons.
    layout->addWidget(new DialogBody(content, this), 1);
    layout->addLayout(buttons);
    m_close->setFocus();
}

#include "moc_keyboardsheet.cpp"
