/*
 * Runs a modal dialog around one TimeField that can be closed with OK only while the field's text
 * reads as a time. Each text change goes to showReading, which enables or disables OK and swaps
 * the hint between instructions and the field's own problem text. On OK, timePicked is emitted
 * first and the dialog is accepted after it, so receivers called directly run before the dialog
 * finishes.
 */
#include "timepickerdialog.h"

#include "dialogfit.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// Seconds and milliseconds are dropped here: 14:30:45 is kept as 14:30.
TimePickerDialog::TimePickerDialog(const QString& title, QTime initial, QWidget* parent, timeinput::Clock clock)
    : QDialog(parent),
      m_initial(initial.hour(), initial.minute()),
      m_edit(new TimeField(clock, this)),
      m_hint(new QLabel(this)) {
    setObjectName(QStringLiteral("TimePickerDialog"));
    setWindowTitle(title);
    setModal(true);
    setMinimumWidth(320);
    dialogfit::keepOnScreen(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(8);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("DialogTitle"));
    layout->addWidget(heading);
    m_edit->setTime(m_initial);
    m_edit->setMinimumHeight(40);
    m_edit->setAccessibleName(title);
    layout->addWidget(m_edit);
    m_hint->setObjectName(QStringLiteral("TimeHint"));
    m_hint->setWordWrap(true);
    m_hint->setTextFormat(Qt::PlainText);
    layout->addWidget(m_hint);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setProperty("primary", true);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // time() falls back to m_initial on unreadable text, so without this check that fallback
        // could be emitted as a picked time.
        if (!m_edit->isValid()) return;
        emit timePicked(time());
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addSpacing(4);
    layout->addWidget(buttons);
    connect(m_edit, &QLineEdit::textChanged, this, &TimePickerDialog::showReading);
    // The field was filled before textChanged was connected, so the first hint and OK state must
    // be set by hand. It has to follow the assignment of m_ok, which showReading uses.
    showReading();
    m_edit->selectAll();
    m_edit->setFocus();
}

QTime TimePickerDialog::time() const { return m_edit->time().value_or(m_initial); }

void TimePickerDialog::setTime(QTime time) { m_edit->setTime(time); }

void TimePickerDialog::showReading() {
    const bool valid = m_edit->isValid();
    m_ok->setEnabled(valid);
    m_hint->setText(valid ? (m_edit->clock() == timeinput::Clock::TwelveHour
                                 ? tr("Type a time such as 2:30 PM or 14:30; Up and Down change it by a minute.")
                                 : tr("Type a time such as 14:30; Up and Down change it by a minute."))
                          : m_edit->problem());
    m_hint->setProperty("problem", !valid);
    // Style sheet rules that select on a dynamic property are not re-evaluated when it changes;
    // polishing again applies them.
    m_hint->style()->unpolish(m_hint);
    m_hint->style()->polish(m_hint);
}

#include "moc_timepickerdialog.cpp"
