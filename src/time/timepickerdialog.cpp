/*
 * Builds a dialog around one time field with OK and Cancel. OK sends the chosen time out through
 * timePicked and then accepts, while Cancel only rejects. Times are cut to whole minutes on the
 * way in through the constructor and again on the way out through time().
 */
#include "timepickerdialog.h"

#include "platform/applocale.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

TimePickerDialog::TimePickerDialog(const QString& title, QTime initial, QWidget* parent)
    : QDialog(parent), m_edit(new QTimeEdit(this)) {
    setObjectName(QStringLiteral("TimePickerDialog"));
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("DialogTitle"));
    layout->addWidget(heading);
    m_edit->setLocale(appLocale());  // AM/PM in the app's language, not the system's
    m_edit->setDisplayFormat(QStringLiteral("h:mm AP"));
    // Drops seconds the field would not show: 14:35:50 starts as 14:35:00.
    m_edit->setTime(QTime(initial.hour(), initial.minute()));
    m_edit->setMinimumHeight(40);
    m_edit->setObjectName(QStringLiteral("TimeField"));
    layout->addWidget(m_edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setProperty("primary", true);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // Emitted before accept(), so a directly connected slot runs before the dialog finishes.
        emit timePicked(time());
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QTime TimePickerDialog::time() const {
    const QTime t = m_edit->time();
    // setTime() passes seconds through unchanged, so they are dropped here.
    return QTime(t.hour(), t.minute());
}

void TimePickerDialog::setTime(QTime time) { m_edit->setTime(time); }

#include "moc_timepickerdialog.cpp"
