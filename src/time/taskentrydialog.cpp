#include "taskentrydialog.h"

#include "activitychooser.h"
#include "timeformat.h"
#include "timepickerdialog.h"
#include "ui/chip.h"
#include "ui/flowlayout.h"

#include "model/taskcategory.h"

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
    }
    return {};
}
}  // namespace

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
        m_startButton = new QPushButton(body);
        m_endButton = new QPushButton(body);
        for (QPushButton* b : {m_startButton, m_endButton}) {
            b->setMinimumHeight(38);
            row->addWidget(b, 1);
        }
        connect(m_startButton, &QPushButton::clicked, this, &TaskEntryDialog::openStartPicker);
        connect(m_endButton, &QPushButton::clicked, this, &TaskEntryDialog::openEndPicker);
        layout->addLayout(row);
    }

    m_taskCombo = new QComboBox(body);
    m_taskCombo->setPlaceholderText(QStringLiteral("Select Task"));
    m_taskCombo->setMinimumHeight(38);
    for (const auto& t : m_selection.tasks()) m_taskCombo->addItem(t->name, t->id);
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
            m_action = Action::Delete;  // at once, without asking
            done(QDialog::Accepted);
        });
        buttons->addWidget(m_delete);
    }
    buttons->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_cancel);
    m_confirm = new QPushButton(mode == Mode::Picker ? QStringLiteral("Start") : QStringLiteral("Save"), this);
    m_confirm->setProperty("primary", true);
    m_confirm->setDefault(true);
    connect(m_confirm, &QPushButton::clicked, this, &TaskEntryDialog::confirm);
    buttons->addWidget(m_confirm);
    outer->addLayout(buttons);

    resize(540, mode == Mode::Picker ? 330 : 390);
    orderTabs();
    m_taskCombo->setFocus();  // the dialog opens on the choice it is about
}

void TaskEntryDialog::orderTabs() {
    // Reading order; the chips are made after the buttons below them.
    QList<QWidget*> order;
    if (m_startButton) order << m_startButton << m_endButton;
    order << m_taskCombo << m_subTaskCombo;
    for (Chip* chip : m_chips) order << chip;
    if (m_more) order << m_more;
    if (m_delete) order << m_delete;
    order << m_cancel << m_confirm;
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void TaskEntryDialog::confirm() {
    if (m_mode != Mode::Picker && !m_selection.taskId) {
        emit message(QStringLiteral("Select a task first."));
        return;
    }
    m_action = Action::Save;
    accept();
}

void TaskEntryDialog::redraw() {
    m_selection.refresh();
    if (m_startButton) {
        m_startButton->setText(QStringLiteral("Start: ") + timefmt::formatButtonTime(m_selection.start));
        m_endButton->setText(QStringLiteral("End: ") + timefmt::formatButtonTime(m_selection.end));
    }
    m_taskCombo->setCurrentIndex(m_selection.taskId ? m_taskCombo->findData(*m_selection.taskId) : -1);

    const bool hasTask = m_selection.taskId.has_value();
    m_subTaskCombo->clear();
    for (const SubTaskItem& s : m_selection.subTaskChoices()) m_subTaskCombo->addItem(s.name, s.id);
    m_subTaskCombo->setCurrentIndex(m_selection.subTaskId ? m_subTaskCombo->findData(*m_selection.subTaskId) : -1);
    m_subTaskCombo->setVisible(hasTask);
    m_activityHeading->setVisible(hasTask);
    m_chipBox->setVisible(hasTask);
    rebuildChips();
}

void TaskEntryDialog::rebuildChips() {
    auto* flow = static_cast<FlowLayout*>(m_chipBox->layout());
    // The chip being clicked may be one of these: let it finish first.
    QList<QWidget*> old(m_chips.begin(), m_chips.end());
    if (m_more) old.append(m_more);
    for (QWidget* w : old) {
        flow->removeWidget(w);
        w->hide();
        w->deleteLater();
    }
    m_chips.clear();
    m_more = nullptr;
    if (!m_selection.taskId) return;
    for (const ActivityTag& a : m_selection.quickChips()) {
        auto* chip = new Chip(a.label, Chip::Kind::Choice, m_chipBox);
        chip->setChecked(m_selection.activityId && *m_selection.activityId == a.id);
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
}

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

void TaskEntryDialog::openStartPicker() {
    auto* picker = new TimePickerDialog(QStringLiteral("Start time"), m_selection.start.time(), this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    connect(picker, &TimePickerDialog::timePicked, this, [this](QTime t) {
        m_selection.setStartTime(t);
        redraw();
    });
    m_picker = picker;
    picker->open();
}

void TaskEntryDialog::openEndPicker() {
    auto* picker = new TimePickerDialog(QStringLiteral("End time"), m_selection.end.time(), this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    connect(picker, &TimePickerDialog::timePicked, this, [this](QTime t) {
        m_selection.setEndTime(t);
        redraw();
    });
    m_picker = picker;
    picker->open();
}

#include "moc_taskentrydialog.cpp"
