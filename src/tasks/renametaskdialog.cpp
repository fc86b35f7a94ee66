/*
 * Adds a colour row to the text prompt it derives from and sends text and colour out together. The
 * colour lives in m_color, and setColor() keeps the swatch equal to it, both at construction and
 * when the picker reports a choice.
 */
#include "renametaskdialog.h"

#include "colorpickerdialog.h"
#include "colorswatch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

RenameTaskDialog::RenameTaskDialog(const QString& name, const QColor& color, QWidget* parent)
    : TextPromptDialog(tr("Rename Task Category"), name, tr("Task name"), tr("Save"), parent),
      m_swatch(new ColorSwatch(color, 40, 8)) {
    m_swatch->setToolTip(tr("Change colour"));
    m_swatch->setAccessibleName(tr("Task colour"));
    m_swatch->setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(new QLabel(tr("Color:")));
    row->addWidget(m_swatch);
    row->addStretch(1);
    body()->addLayout(row);
    setColor(color);
    connect(m_swatch, &ColorSwatch::clicked, this, &RenameTaskDialog::openColorPicker);
    // The base class signals the text alone; this adds the colour held at that moment.
    connect(this, &TextPromptDialog::confirmed, this,
            [this](const QString& text) { emit confirmedWithColor(text, m_color); });
}

void RenameTaskDialog::setColor(const QColor& color) {
    m_color = color.toRgb();
    m_color.setAlpha(255);
    m_swatch->setColor(m_color);
}

void RenameTaskDialog::openColorPicker() {
    auto* picker = new ColorPickerDialog(m_color, this);
    // The picker deletes itself once closed, since open() returns at once and no pointer is kept.
    // Closing it without Select emits no colour, so m_color stays as it was.
    picker->setAttribute(Qt::WA_DeleteOnClose);
    connect(picker, &ColorPickerDialog::colorSelected, this, &RenameTaskDialog::setColor);
    picker->open();
}

#include "moc_renametaskdialog.cpp"
