/*
 * Builds a small modal dialog around one QTimeEdit and hands the choice back through time(). The
 * constructor lays out heading, editor and buttons; the buttons only accept or reject, so the
 * chosen time has to be read from time() afterwards.
 */
#include "meetingpickers.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {
QDialogButtonBox* okCancel(QDialog* dialog) {
    // The dialog is the parent and owns the box, so the returned pointer needs no delete.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setProperty("primary", true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}
}  // namespace

MeetingTimePicker::MeetingTimePicker(const QString& title, const QTime& initial, QWidget* parent)
    : QDialog(parent), m_edit(new QTimeEdit(this)) {
    setObjectName(QStringLiteral("MeetingTimePicker"));
    setWindowTitle(title);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("DialogHeading"));
    layout->addWidget(heading);
    m_edit->setDisplayFormat(QStringLiteral("HH:mm"));
    // Seconds are dropped because the HH:mm format hides them: 09:30:45 goes in as 09:30.
    m_edit->setTime(QTime(initial.hour(), initial.minute()));
    m_edit->setMinimumHeight(40);
    layout->addWidget(m_edit);
    layout->addWidget(okCancel(this));
    m_edit->setFocus();
}

// setTime passes seconds through unchanged, so they are cut here: 14:05:59 comes back as 14:05.
QTime MeetingTimePicker::time() const { return QTime(m_edit->time().hour(), m_edit->time().minute()); }

void MeetingTimePicker::setTime(const QTime& time) { m_edit->setTime(time); }

#include "moc_meetingpickers.cpp"
