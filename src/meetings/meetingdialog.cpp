/*
 * Builds the add and edit dialogs and moves values between their widgets and a MeetingForm. Picked
 * times are kept in m_form, whose rules accept or adjust them, while the other fields stay in
 * their widgets until form() reads them. A pick goes from openTimePicker() to pickStart() or
 * pickEnd(), and its result returns to the screen through showTimes() and showTimeNote(). Edit
 * mode has an end row and add mode a duration box; the pointers of the mode not in use stay null,
 * and code shared by both modes tests them.
 */
#include "meetingdialog.h"

#include "meetingdiary.h"
#include "model/datetext.h"
#include "ui/textscale.h"
#include "ui/timepickerdialog.h"
#include "ui/toggleswitch.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
QLabel* fieldLabel(const QString& text) {
    auto* l = new QLabel(text);
    l->setObjectName(QStringLiteral("FieldLabel"));
    return l;
}
}  // namespace

// The given form fills the fields once. Later typing does not change m_form, so form() must be
// called for current values.
MeetingDialog::MeetingDialog(Mode mode, MeetingForm form, QWidget* parent)
    : ActionDialog(mode == Mode::Add ? tr("Add meeting") : tr("Edit meeting"),
                   mode == Mode::Add ? tr("Add") : tr("Save"), ConfirmStyle::Primary, parent),
      m_mode(mode),
      m_form(std::move(form)),
      m_title(new QLineEdit),
      m_startLabel(new QLabel),
      m_pickStart(new QPushButton(tr("Pick"))),
      m_location(new QLineEdit),
      m_notes(new QPlainTextEdit),
      m_reminders(new ToggleSwitch),
      m_firstReminderRow(new QWidget),
      m_firstReminder(new QComboBox) {
    setObjectName(mode == Mode::Add ? QStringLiteral("AddMeetingDialog") : QStringLiteral("EditMeetingDialog"));
    textscale::apply(this);
    setMinimumWidth(520);

    // Set only here, because picking a time keeps the start's date.
    auto* date = new QLabel(prettyDate(m_form.start().date()));
    date->setObjectName(QStringLiteral("MeetingDialogDate"));
    QFont bold = date->font();
    bold.setBold(true);
    date->setFont(bold);
    body()->addWidget(date);

    body()->addWidget(fieldLabel(tr("Title")));
    m_title->setText(m_form.title);
    m_title->setAccessibleName(tr("Title"));
    if (mode == Mode::Add) {
        m_title->setPlaceholderText(tr("e.g., Honours supervision"));
        // Enter moves on to the next field; it must not also reach the
        // dialog, whose default button would add the meeting at once.
        m_title->installEventFilter(this);
    }
    body()->addWidget(m_title);

    auto timeRow = [this](QLabel* label, QPushButton* pick) {
        auto* row = new QHBoxLayout;
        row->addWidget(label);
        row->addStretch(1);
        // Push buttons in a dialog are auto-default, so a focused "Pick" would otherwise take
        // Enter from the confirm button.
        pick->setAutoDefault(false);
        row->addWidget(pick);
        body()->addLayout(row);
    };
    timeRow(m_startLabel, m_pickStart);
    m_pickStart->setAccessibleName(tr("Pick start time"));
    connect(m_pickStart, &QPushButton::clicked, this, [this] { openTimePicker(true); });
    // Created before the rows below but added to the layout after them, so that it appears under
    // both times.
    m_timeNote = new QLabel;
    m_timeNote->setObjectName(QStringLiteral("TimeNote"));
    m_timeNote->setWordWrap(true);
    m_timeNote->setTextFormat(Qt::PlainText);
    m_timeNote->hide();
    if (mode == Mode::Edit) {
        m_endLabel = new QLabel;
        m_pickEnd = new QPushButton(tr("Pick"));
        m_pickEnd->setAccessibleName(tr("Pick end time"));
        timeRow(m_endLabel, m_pickEnd);
        connect(m_pickEnd, &QPushButton::clicked, this, [this] { openTimePicker(false); });
    } else {
        m_duration = new QComboBox;
        m_duration->setAccessibleName(tr("Duration"));
        // The minutes travel as item data, which lets form() read a number instead of parsing
        // translated text.
        for (int minutes : MeetingDiary::Durations) m_duration->addItem(tr("%1 min").arg(minutes), minutes);
        // The form's default of 60 is found at index 3, so the box opens on "60 min".
        m_duration->setCurrentIndex(m_duration->findData(m_form.durationMinutes));
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(tr("Duration:")));
        row->addWidget(m_duration, 1);
        body()->addLayout(row);
    }
    body()->addWidget(m_timeNote);

    body()->addWidget(fieldLabel(tr("Location (optional)")));
    m_location->setText(m_form.location);
    m_location->setAccessibleName(tr("Location (optional)"));
    body()->addWidget(m_location);
    body()->addWidget(fieldLabel(tr("Notes (optional)")));
    m_notes->setPlainText(m_form.notes);
    m_notes->setAccessibleName(tr("Notes (optional)"));
    // Tab leaves the notes for the next field instead of typing a tab character.
    m_notes->setTabChangesFocus(true);
    // Room for three lines.
    m_notes->setFixedHeight(m_notes->fontMetrics().lineSpacing() * 3 + 16);
    body()->addWidget(m_notes);

    m_reminders->setObjectName(QStringLiteral("RemindersSwitch"));
    m_reminders->setChecked(m_form.remindersEnabled);
    m_reminders->setAccessibleName(tr("Reminders"));
    auto* switchRow = new QHBoxLayout;
    auto* switchLabel = new QLabel(tr("Reminders"));
    switchLabel->setBuddy(m_reminders);
    switchRow->addWidget(switchLabel);
    switchRow->addStretch(1);
    switchRow->addWidget(m_reminders);
    body()->addLayout(switchRow);
    for (int minutes : MeetingDiary::FirstReminders)
        m_firstReminder->addItem(MeetingDiary::firstReminderLabel(minutes), minutes);
    // A stored 15 is found at index 2. A stored 20 gives -1, so it is added as a sixth item and
    // selected at index 5.
    const int index = m_firstReminder->findData(m_form.reminderMinutesBefore);
    if (index >= 0) {
        m_firstReminder->setCurrentIndex(index);
    } else {
        // A value this screen does not offer (from a backup) stays as it is.
        m_firstReminder->addItem(MeetingDiary::firstReminderLabel(m_form.reminderMinutesBefore),
                                 m_form.reminderMinutesBefore);
        m_firstReminder->setCurrentIndex(m_firstReminder->count() - 1);
    }
    m_firstReminder->setAccessibleName(tr("First reminder"));
    // The label and the box share one parent widget, so hiding that widget hides both.
    auto* reminderRow = new QHBoxLayout(m_firstReminderRow);
    reminderRow->setContentsMargins(0, 0, 0, 0);
    reminderRow->addWidget(new QLabel(tr("First reminder:")));
    reminderRow->addWidget(m_firstReminder, 1);
    body()->addWidget(m_firstReminderRow);
    // The connection below reacts only to later toggles, so the opening state is set by hand. A
    // hidden box keeps its value, and form() still returns it.
    m_firstReminderRow->setVisible(m_form.remindersEnabled);
    connect(m_reminders, &QAbstractButton::toggled, m_firstReminderRow, &QWidget::setVisible);

    showTimes();
    m_title->setFocus();
}

// Must follow each change to the times in m_form, as the labels are not bound to it.
void MeetingDialog::showTimes() {
    m_startLabel->setText(tr("Start: ") + MeetingDiary::fmtTime(m_form.start()));
    if (m_endLabel) {
        QString text = tr("End: ") + MeetingDiary::fmtTime(m_form.end());
        // A meeting from 23:30 to 00:15 shows its end date too, since 00:15 alone would seem to
        // lie before the start.
        if (m_form.endsOnLaterDate()) text += tr(" (%1)").arg(prettyDate(m_form.end().date()));
        m_endLabel->setText(text);
    }
}

void MeetingDialog::openTimePicker(bool forStart) {
    const QDateTime at = forStart ? m_form.start() : m_form.end();
    auto* picker = new TimePickerDialog(forStart ? tr("Start time") : tr("End time"), at.time(), this,
                                        timeinput::Clock::TwentyFourHour);
    // open() returns at once, so the picker cannot live on the stack; it deletes itself after
    // closing. That deletion is deferred, so the accepted handler can still read its time.
    picker->setAttribute(Qt::WA_DeleteOnClose);
    connect(picker, &QDialog::accepted, this, [this, picker, forStart] {
        if (forStart)
            pickStart(picker->time());
        else
            pickEnd(picker->time());
    });
    picker->open();
}

// With 09:00 to 10:00 in edit mode, picking 10:15 moves the end to 10:45 and shows the note. In
// add mode the end may move as well, but that dialog shows no end, so the note stays hidden.
void MeetingDialog::pickStart(const QTime& time) {
    const bool moved = m_form.pickStart(time.hour(), time.minute());
    showTimeNote(moved && m_mode == Mode::Edit
                     ? tr("The end was not after the new start, so it moved to 30 minutes after it: %1.")
                           .arg(MeetingDiary::fmtTime(m_form.end()))
                     : QString());
    showTimes();
}

// With 09:00 to 10:00, picking 08:30 is dropped and the note says that the end stays at 10:00. An
// accepted pick passes an empty text, which clears an earlier note.
void MeetingDialog::pickEnd(const QTime& time) {
    const bool taken = m_form.pickEnd(time.hour(), time.minute());
    showTimeNote(taken ? QString()
                       : tr("The end must be after the start (%1), so it stays at %2.")
                             .arg(MeetingDiary::fmtTime(m_form.start()), MeetingDiary::fmtTime(m_form.end())));
    showTimes();
}

void MeetingDialog::showTimeNote(const QString& text) {
    m_timeNote->setText(text);
    m_timeNote->setVisible(!text.isEmpty());
}

// The filter is installed on the title in add mode only. Enter on the number pad carries the
// keypad modifier, so that one is ignored in the test; Enter with Shift or Ctrl passes through.
bool MeetingDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_title && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            focusNextChild();
            return true;
        }
    }
    return ActionDialog::eventFilter(watched, event);
}

// Starts from a copy of m_form to carry the picked times. Texts are returned as typed, without
// trimming, and in edit mode the duration keeps its earlier value because there is no box for it.
MeetingForm MeetingDialog::form() const {
    MeetingForm f = m_form;
    f.title = m_title->text();
    f.location = m_location->text();
    f.notes = m_notes->toPlainText();
    f.remindersEnabled = m_reminders->isChecked();
    f.reminderMinutesBefore = m_firstReminder->currentData().toInt();
    if (m_duration) f.durationMinutes = m_duration->currentData().toInt();
    return f;
}

void MeetingDialog::confirm() {
    // Tests a fresh form(), as m_form.title still holds the opening title. A title of spaces alone
    // counts as missing.
    if (!form().hasTitle()) {
        emit titleMissing();
        m_title->setFocus();
        return;
    }
    accept();
}

#include "moc_meetingdialog.cpp"
