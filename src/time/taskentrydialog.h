#pragma once

#include "activitychooser.h"
#include "entryselection.h"
#include "ui/timepickerdialog.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class Chip;
class ConfirmDialog;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The task dialogs: the task picker before a recording, manual entry, edit
// entry and the correction of the running recording. They share one body
// (task, optional sub-task, activity chips with "More…"); manual and edit add
// start and end buttons, the correction only a start button, edit adds
// "Delete", which asks first. The dialog works on its own copy of the values.
class TaskEntryDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Picker, Manual, Edit, Running };
    // How the dialog was closed; the picker's "Start" counts as Save.
    enum class Action { Cancel, Save, Delete };

    TaskEntryDialog(Mode mode, const TaskList& tasks, QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    EntrySelection& selection() { return m_selection; }
    const EntrySelection& selection() const { return m_selection; }
    Action action() const { return m_action; }

    // Draws the dialog again from its values.
    void redraw();

    QComboBox* taskCombo() const { return m_taskCombo; }
    QComboBox* subTaskCombo() const { return m_subTaskCombo; }
    QList<Chip*> chips() const { return m_chips; }
    Chip* moreChip() const { return m_more; }
    QPushButton* startButton() const { return m_startButton; }
    QPushButton* endButton() const { return m_endButton; }
    // Says when the end was moved to keep it after the start.
    QLabel* timeNote() const { return m_timeNote; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* deleteButton() const { return m_delete; }
    ActivityChooser* activityChooser() const { return m_chooser; }
    TimePickerDialog* timePicker() const { return m_picker; }

    // The question before an entry is deleted, with Cancel as its default.
    static ConfirmDialog* createDeleteQuestion(const QString& subject, const QDateTime& start, const QDateTime& end,
                                               QWidget* parent);
    // The question "Delete" asks; open while it is asked.
    ConfirmDialog* deleteQuestion() const { return m_deleteQuestion; }

    // The correction of a running recording: a refusal of a start (the text
    // to say, empty when it is fine), asked before saving, and a note on a
    // start (an overlap), shown under the start button when one is picked.
    void setStartRules(std::function<QString(const QDateTime&)> refusal, std::function<QString(const QDateTime&)> note);

    void openActivityChooser();
    void openStartPicker();
    void openEndPicker();

signals:
    // A message for the screen's snack bar.
    void message(const QString& text);

private:
    void confirm();
    void rebuildChips();
    void orderTabs();
    void showTimeNote(const QString& text);

    Mode m_mode;
    EntrySelection m_selection;
    Action m_action = Action::Cancel;

    QPushButton* m_startButton = nullptr;
    QPushButton* m_endButton = nullptr;
    QLabel* m_timeNote = nullptr;
    QComboBox* m_taskCombo = nullptr;
    QComboBox* m_subTaskCombo = nullptr;
    QLabel* m_activityHeading = nullptr;
    QWidget* m_chipBox = nullptr;
    QList<Chip*> m_chips;
    Chip* m_more = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_delete = nullptr;
    QPointer<ActivityChooser> m_chooser;
    QPointer<TimePickerDialog> m_picker;
    QPointer<ConfirmDialog> m_deleteQuestion;
    std::function<QString(const QDateTime&)> m_startRefusal;
    std::function<QString(const QDateTime&)> m_startNote;
    // The activities of the chips shown, in order, to update them in place.
    QStringList m_chipIds;
};
