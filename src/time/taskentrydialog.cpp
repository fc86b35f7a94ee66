/*
 * Builds one dialog body for four modes and keeps its widgets in step with m_selection, which
 * holds the values. User choices change the selection first and then call redraw(), which sets the
 * buttons, combos and chips from it. The pickers, the chooser and the delete question are opened
 * without blocking and report back through signals. The dialog saves and deletes nothing itself:
 * it closes with an Action for its caller to read, next to the selection.
 */
#include "taskentrydialog.h"

#include "activitychooser.h"
#include "timeformat.h"
#include "ui/chip.h"
#include "ui/confirmdialog.h"
#include "ui/dialogfit.h"
#include "ui/flowlayout.h"
#include "ui/timepickerdialog.h"

#include "model/taskcategory.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
QString titleFor(TaskEntryDialog::Mode mode) {
    switch (mode) {
    case TaskEntryDialog::Mode::Picker: return QStringLiteral("Select Task, Sub-task, Activity");
    case TaskEntryDialog::Mode::Manual: return QStringLiteral("Manual entry");
    case TaskEntryDialog::Mode::Edit: return QStringLiteral("Edit entry");
    case TaskEntryDialog::Mode::Running: return QStringLiteral("Correct recording");
    }
    return {};
}
}  // namespace

// Creates the widgets but does not call redraw(), so the time buttons have no text and there are
// no chips until the caller has filled selection() and called it.
TaskEntryDialog::TaskEntryDialog(Mode mode, const TaskList& tasks, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_selection(tasks) {
    setObjectName(QStringLiteral("TaskEntryDialog"));
    setWindowTitle(titleFor(mode));
    setMinimumWidth(460);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(14);

    auto* title = new QLabel(titleFor(mode), this);
    title->setObjectName(QStringLiteral("DialogTitle"));
    outer->addWidget(title);

    auto* scroll = new QScrollArea(this);
    scroll->setFocusPolicy(Qt::NoFocus);  // Tab goes to the controls inside
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 4, 0);
    layout->setSpacing(12);

    if (mode != Mode::Picker) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        // Both buttons are made together, even where the end is hidden, so redraw() needs to test
        // only m_startButton before setting both texts. In Picker mode both stay null.
        m_startButton = new QPushButton(body);
        m_endButton = new QPushButton(body);
        for (QPushButton* b : {m_startButton, m_endButton}) {
            b->setMinimumHeight(38);
            row->addWidget(b, 1);
        }
        connect(m_startButton, &QPushButton::clicked, this, &TaskEntryDialog::openStartPicker);
        connect(m_endButton, &QPushButton::clicked, this, &TaskEntryDialog::openEndPicker);
        // A running recording has no end yet.
        if (mode == Mode::Running) m_endButton->hide();
        layout->addLayout(row);
        m_timeNote = new QLabel(body);
        m_timeNote->setObjectName(QStringLiteral("TimeNote"));
        m_timeNote->setWordWrap(true);
        m_timeNote->setTextFormat(Qt::PlainText);
        m_timeNote->hide();
        layout->addWidget(m_timeNote);
    }

    m_taskCombo = new QComboBox(body);
    m_taskCombo->setPlaceholderText(QStringLiteral("Select Task"));
    m_taskCombo->setMinimumHeight(38);
    for (const auto& t : m_selection.tasks()) m_taskCombo->addItem(t->name, t->id);
    // activated comes only from the user, so setCurrentIndex() in redraw() does not lead back
    // here. It also fires when the current task is picked again, which currentIndexChanged would
    // not do.
    connect(m_taskCombo, &QComboBox::activated, this, [this](int index) {
        if (index < 0) return;
        m_selection.chooseTask(m_taskCombo->itemData(index).toString());
        redraw();
    });
    layout->addWidget(m_taskCombo);

    // No empty item: a chosen sub-task is cleared only by choosing the task again.
    m_subTaskCombo = new QComboBox(body);
    m_subTaskCombo->setPlaceholderText(QStringLiteral("Select Sub-task (optional)"));
    m_subTaskCombo->setMinimumHeight(38);
    connect(m_subTaskCombo, &QComboBox::activated, this, [this](int index) {
        if (index < 0) return;
        m_selection.chooseSubTask(m_subTaskCombo->itemData(index).toString());
        redraw();
    });
    layout->addWidget(m_subTaskCombo);

    m_activityHeading = new QLabel(QStringLiteral("Activity (optional)"), body);
    m_activityHeading->setObjectName(QStringLiteral("ActivityHeading"));
    layout->addWidget(m_activityHeading);
    m_chipBox = new QWidget(body);
    // The layout installs itself on m_chipBox; rebuildChips() casts the box's layout back to this
    // type, so it must stay a FlowLayout.
    new FlowLayout(m_chipBox);
    layout->addWidget(m_chipBox);
    layout->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    if (mode == Mode::Edit) {
        m_delete = new QPushButton(QStringLiteral("Delete"), this);
        m_delete->setObjectName(QStringLiteral("DeleteEntryButton"));
        connect(m_delete, &QPushButton::clicked, this, [this] {
            // The guarded pointer turns null when the closed question is destroyed, so a second
            // click while it is open does nothing and a later one asks afresh.
            if (m_deleteQuestion) return;
            // With no task shown in the combo the subject is empty, and the question names the
            // time span alone.
            const QString what = m_taskCombo->currentIndex() >= 0 ? m_taskCombo->currentText() : QString();
            m_deleteQuestion = createDeleteQuestion(what, m_selection.start, m_selection.end, this);
            m_deleteQuestion->setAttribute(Qt::WA_DeleteOnClose);
            connect(m_deleteQuestion, &ConfirmDialog::confirmed, this, [this] {
                // Closes as Accepted, just like saving, so a caller has to look at action() to
                // tell the two apart.
                m_action = Action::Delete;
                done(QDialog::Accepted);
            });
            m_deleteQuestion->open();
        });
        buttons->addWidget(m_delete);
    }
    buttons->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    // Rejecting leaves m_action at its initial Cancel.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_cancel);
    m_confirm = new QPushButton(mode == Mode::Picker ? QStringLiteral("Start") : QStringLiteral("Save"), this);
    m_confirm->setProperty("primary", true);
    m_confirm->setDefault(true);
    connect(m_confirm, &QPushButton::clicked, this, &TaskEntryDialog::confirm);
    buttons->addWidget(m_confirm);
    outer->addLayout(buttons);

    resize(540, mode == Mode::Picker ? 330 : 390);
    dialogfit::keepOnScreen(this);
    orderTabs();
    m_taskCombo->setFocus();  // the dialog opens on the choice it is about
}

// Chains the widgets in pairs, skipping those this mode lacks. Runs at the end of the constructor
// and again after each rebuild that makes new chips, because their predecessors' places in the
// chain are gone.
void TaskEntryDialog::orderTabs() {
    // Reading order; the chips are made after the buttons below them.
    QList<QWidget*> order;
    if (m_startButton) order << m_startButton;
    // isHidden() and not !isVisible(): while the constructor runs the dialog is not on screen yet,
    // so no child is visible, but only the Running mode's end button was hidden explicitly.
    if (m_endButton && !m_endButton->isHidden()) order << m_endButton;
    order << m_taskCombo << m_subTaskCombo;
    for (Chip* chip : m_chips) order << chip;
    if (m_more) order << m_more;
    if (m_delete) order << m_delete;
    order << m_cancel << m_confirm;
    // Each step links one neighbour to the next. A picker without chips has four widgets (task,
    // sub-task, cancel, confirm) and so gets three links.
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// Closes with Save once the checks pass; a failed check emits a message and keeps the dialog open
// with its values. The task check does not apply to the picker, so its caller can get Save without
// a taskId.
void TaskEntryDialog::confirm() {
    if (m_mode != Mode::Picker && !m_selection.taskId) {
        emit message(QStringLiteral("Select a task first."));
        return;
    }
    // Asked here even if a time was picked before: openStartPicker() only shows the refusal as a
    // note and leaves the refused start in the selection.
    if (m_startRefusal) {
        const QString refusal = m_startRefusal(m_selection.start);
        if (!refusal.isEmpty()) {
            emit message(refusal);
            return;
        }
    }
    m_action = Action::Save;
    accept();
}

// Goes one way, from the selection to the widgets, so it can be called after any change and as
// often as needed.
void TaskEntryDialog::redraw() {
    m_selection.refresh();
    if (m_startButton) {
        m_startButton->setText(QStringLiteral("Start: ") + timefmt::formatButtonTime(m_selection.start));
        m_endButton->setText(QStringLiteral("End: ") + timefmt::formatButtonTime(m_selection.end));
    }
    // Index -1 shows the placeholder. findData() also gives -1 for an id that is not in the list,
    // so an unknown task looks like none although the selection still holds its id.
    m_taskCombo->setCurrentIndex(m_selection.taskId ? m_taskCombo->findData(*m_selection.taskId) : -1);

    const bool hasTask = m_selection.taskId.has_value();
    // The choices depend on the task, so the list is refilled every time. The current index has to
    // be set after filling, or findData() would have nothing to search.
    m_subTaskCombo->clear();
    for (const SubTaskItem& s : m_selection.subTaskChoices()) m_subTaskCombo->addItem(s.name, s.id);
    m_subTaskCombo->setCurrentIndex(m_selection.subTaskId ? m_subTaskCombo->findData(*m_selection.subTaskId) : -1);
    m_subTaskCombo->setVisible(hasTask);
    m_activityHeading->setVisible(hasTask);
    m_chipBox->setVisible(hasTask);
    rebuildChips();
}

ConfirmDialog* TaskEntryDialog::createDeleteQuestion(const QString& subject, const QDateTime& start,
                                                     const QDateTime& end, QWidget* parent) {
    const QString span = timefmt::formatButtonTime(start) + QStringLiteral(" \u2013 ") + timefmt::formatButtonTime(end);
    // Both parts go into one arg() call, which replaces them in a single pass. With chained calls
    // a task named "Plan %2" would have its own "%2" replaced by the span.
    const QString what = subject.isEmpty() ? span : QStringLiteral("\u201C%1\u201D, %2").arg(subject, span);
    auto* question =
        new ConfirmDialog(QStringLiteral("Delete entry?"), QStringLiteral("The entry %1 will be deleted.").arg(what),
                          QStringLiteral("Delete"), parent);
    question->setObjectName(QStringLiteral("DeleteEntryQuestion"));
    return question;
}

// Either moves the check mark among the existing chips or replaces them all, depending on whether
// the ids and their order are the same as last time.
void TaskEntryDialog::rebuildChips() {
    auto* flow = static_cast<FlowLayout*>(m_chipBox->layout());
    QStringList ids;
    if (m_selection.taskId)
        for (const ActivityTag& a : m_selection.quickChips()) ids << a.id;
    // m_more tells whether chips were built at all. For a task without quick chips ids is empty
    // and equals the initial m_chipIds, so comparing the lists alone would skip the first build
    // and leave out "More…".
    if (m_more && m_selection.taskId && ids == m_chipIds) {
        // The same chips: only the selection moves, and the chip just chosen
        // keeps the focus (rebuilding would drop it onto another button).
        for (qsizetype i = 0; i < m_chips.size(); ++i)
            m_chips[i]->setChecked(m_selection.activityId && *m_selection.activityId == ids[i]);
        return;
    }
    // Must be read before the old chips are hidden, as hiding a focused widget moves the focus
    // elsewhere.
    QWidget* focus = QApplication::focusWidget();
    const bool chipHadFocus = focus && m_chipBox->isAncestorOf(focus);
    m_chipIds = ids;
    // The chip being clicked may be one of these: let it finish first.
    QList<QWidget*> old(m_chips.begin(), m_chips.end());
    if (m_more) old.append(m_more);
    for (QWidget* w : old) {
        // Deletion waits for the event loop, so the old chips are taken out of the layout and
        // hidden now; otherwise they would show beside the new ones until then.
        flow->removeWidget(w);
        w->hide();
        w->deleteLater();
    }
    // The pointers are dropped at once, so orderTabs() and the accessors do not hand out widgets
    // that are about to be deleted.
    m_chips.clear();
    m_more = nullptr;
    // With no task the box stays empty and m_more null, which forces a full build when a task is
    // chosen next.
    if (!m_selection.taskId) return;
    for (const ActivityTag& a : m_selection.quickChips()) {
        auto* chip = new Chip(a.label, Chip::Kind::Choice, m_chipBox);
        chip->setChecked(m_selection.activityId && *m_selection.activityId == a.id);
        // The id is copied into the handler because the loop's tag is gone by the time the chip is
        // clicked.
        connect(chip, &Chip::clicked, this, [this, id = a.id] {
            m_selection.chooseActivity(id);
            redraw();
        });
        flow->addWidget(chip);
        m_chips.append(chip);
    }
    m_more = new Chip(QStringLiteral("More\u2026"), Chip::Kind::Action, m_chipBox);
    connect(m_more, &Chip::clicked, this, &TaskEntryDialog::openActivityChooser);
    flow->addWidget(m_more);
    m_chipBox->updateGeometry();
    orderTabs();
    // The chip that had the focus no longer exists, so its first successor gets it, or "More…"
    // when there are no quick chips. If the focus was elsewhere, such as on the task combo, it
    // stays there.
    if (chipHadFocus) (m_chips.isEmpty() ? static_cast<QWidget*>(m_more) : m_chips.first())->setFocus();
}

// Does nothing unless the selection finds its task, since the choices offered belong to it. open()
// returns at once; the choice arrives later through the signal, and m_chooser turns null when the
// closed window is destroyed.
void TaskEntryDialog::openActivityChooser() {
    if (!m_selection.selectedTask()) return;
    auto* chooser = new ActivityChooser(m_selection.activityChoices(), m_selection.activityId, this);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    connect(chooser, &ActivityChooser::activityChosen, this, [this](const QString& id) {
        m_selection.chooseActivity(id);
        redraw();
    });
    m_chooser = chooser;
    chooser->open();
}

// An empty text hides the note, which is how callers clear an earlier one. In Picker mode there is
// no label and the call is ignored.
void TaskEntryDialog::showTimeNote(const QString& text) {
    if (!m_timeNote) return;
    m_timeNote->setText(text);
    m_timeNote->setVisible(!text.isEmpty());
}

// Either function may be empty, which skips that rule. The refusal is used by confirm() in every
// mode and by the start picker in Running mode; the note is used only by the latter.
void TaskEntryDialog::setStartRules(std::function<QString(const QDateTime&)> refusal,
                                    std::function<QString(const QDateTime&)> note) {
    m_startRefusal = std::move(refusal);
    m_startNote = std::move(note);
}

void TaskEntryDialog::openStartPicker() {
    auto* picker = new TimePickerDialog(QStringLiteral("Start time"), m_selection.start.time(), this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    // Runs only when a time was picked, so closing the picker otherwise leaves the start and the
    // note as they were.
    connect(picker, &TimePickerDialog::timePicked, this, [this](QTime t) {
        const bool moved = m_selection.setStartTime(t);
        if (m_mode == Mode::Running) {
            // No end to move; say what the new start means instead.
            QString note = m_startRefusal ? m_startRefusal(m_selection.start) : QString();
            // A refusal takes precedence: the note on a start is asked for only when that start is
            // acceptable.
            if (note.isEmpty() && m_startNote) note = m_startNote(m_selection.start);
            showTimeNote(note);
            redraw();
            return;
        }
        // The selection has already moved the end when this is built, so the text shows the new
        // one. With an end of 11:00, picking a start of 12:00 reports 12:30. If nothing moved, the
        // empty text removes an older note.
        showTimeNote(moved ? QStringLiteral("The end was not after the new start, so it moved to 30 minutes "
                                            "after it: %1.")
                                 .arg(timefmt::formatButtonTime(m_selection.end))
                           : QString());
        redraw();
    });
    m_picker = picker;
    picker->open();
}

// Mirrors openStartPicker() without the start rules, as the end button is hidden for a running
// recording.
void TaskEntryDialog::openEndPicker() {
    auto* picker = new TimePickerDialog(QStringLiteral("End time"), m_selection.end.time(), this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    connect(picker, &TimePickerDialog::timePicked, this, [this](QTime t) {
        const bool moved = m_selection.setEndTime(t);
        // The selection no longer holds the time that was picked, so it is put together again from
        // t and the end's date. With a start of 10:00, picking 09:00 names 09:00 as not after the
        // start and 10:30 as the end.
        showTimeNote(moved ? QStringLiteral("%1 is not after the start, so the end is 30 minutes after the start: %2.")
                                 .arg(timefmt::formatButtonTime(QDateTime(m_selection.end.date(), t)),
                                      timefmt::formatButtonTime(m_selection.end))
                           : QString());
        redraw();
    });
    m_picker = picker;
    picker->open();
}

#include "moc_taskentrydialog.cpp"
