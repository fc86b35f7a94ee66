#pragma once

#include "meetingform.h"
#include "ui/actiondialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ToggleSwitch;

// The "Add meeting" and "Edit meeting" dialogs over a MeetingForm. "Add" or
// "Save" closes the dialog only when the title is not blank; otherwise it
// stays open and emits titleMissing. In "Add meeting", Enter in the title
// moves on to the next field.
class MeetingDialog : public ActionDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Edit };
    MeetingDialog(Mode mode, MeetingForm form, QWidget* parent = nullptr);

    // The form with the fields' current values.
    MeetingForm form() const;
    void confirm() override;

    // Applying what a time picker returned, as the "Pick" buttons do.
    void pickStart(const QTime& time);
    void pickEnd(const QTime& time);

    QLineEdit* titleEdit() const { return m_title; }
    QLineEdit* locationEdit() const { return m_location; }
    QPlainTextEdit* notesEdit() const { return m_notes; }
    ToggleSwitch* remindersSwitch() const { return m_reminders; }
    QComboBox* firstReminderBox() const { return m_firstReminder; }
    QComboBox* durationBox() const { return m_duration; }
    QLabel* startLabel() const { return m_startLabel; }
    QLabel* endLabel() const { return m_endLabel; }
    QPushButton* startPickButton() const { return m_pickStart; }
    QPushButton* endPickButton() const { return m_pickEnd; }
    // Says when a picked time was not taken as it was.
    QLabel* timeNote() const { return m_timeNote; }

signals:
    void titleMissing();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTimes();
    void openTimePicker(bool forStart);
    void showTimeNote(const QString& text);

    Mode m_mode;
    MeetingForm m_form;
    QLineEdit* m_title;
    QLabel* m_startLabel;
    QPushButton* m_pickStart;
    QLabel* m_endLabel = nullptr;
    QPushButton* m_pickEnd = nullptr;
    QComboBox* m_duration = nullptr;
    QLabel* m_timeNote = nullptr;
    QLineEdit* m_location;
    QPlainTextEdit* m_notes;
    ToggleSwitch* m_reminders;
    QWidget* m_firstReminderRow;
    QComboBox* m_firstReminder;
};
