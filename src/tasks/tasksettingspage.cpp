/*
 * Shows the task catalogue as a scrolling column of cards and turns their signals into dialogs,
 * editor calls and reorder screens. Data flows one way: an edit writes to the store, the store's
 * change signal schedules a redraw, and the redraw builds the whole list anew. Handlers therefore
 * hold a store key and a row index, not a task or card pointer, and look the task up again when a
 * dialog is confirmed. Edits of an existing task pass through changeTask for undo, while adding a
 * task and saving a new order call the editor directly. Expanded ids and the remembered focus live
 * in the page because the cards do not survive a rebuild.
 */
#include "tasksettingspage.h"

#include "colorpickerdialog.h"
#include "renametaskdialog.h"
#include "reorderactivitiespage.h"
#include "reordersubtaskspage.h"
#include "reordertaskspage.h"
#include "taskcard.h"
#include "ui/appcontext.h"
#include "ui/confirmdialog.h"
#include "ui/icons.h"
#include "ui/screenstack.h"
#include "ui/textpromptdialog.h"
#include "ui/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {}  // namespace

TaskSettingsPage::TaskSettingsPage(AppContext& ctx, QWidget* parent)
    : Page(tr("Task Settings"), parent),
      m_ctx(ctx),
      m_states(new QStackedWidget),
      m_loadingView(new QWidget),
      m_failed(new QLabel),
      m_scroll(new QScrollArea) {
    setObjectName(QStringLiteral("TaskSettingsPage"));
    content()->setObjectName(QStringLiteral("TaskSettingsBody"));
    content()->setAttribute(Qt::WA_StyledBackground, true);

    m_reorderAction =
        addTitleAction(icons::swapVertical(Qt::white), tr("Reorder tasks"), [this] { openReorderTasks(); });
    // Hidden until redraw finds a loaded catalogue, as there is nothing to reorder before that.
    setTitleActionShown(m_reorderAction, false);

    auto* loadingLayout = new QVBoxLayout(m_loadingView);
    auto* progress = new QProgressBar;
    // An empty range of 0 to 0 makes the bar a busy indicator, since the loading has no measurable
    // progress.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedSize(220, 6);
    loadingLayout->addStretch(1);
    loadingLayout->addWidget(progress, 0, Qt::AlignCenter);
    loadingLayout->addStretch(1);

    m_failed->setObjectName(QStringLiteral("FailedText"));
    m_failed->setAlignment(Qt::AlignCenter);
    m_failed->setWordWrap(true);
    // Error messages can contain characters such as < or &, which automatic format detection could
    // take for markup.
    m_failed->setTextFormat(Qt::PlainText);
    m_failed->setContentsMargins(32, 32, 32, 32);

    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);

    // Adding a view makes m_states its parent and owner; the views were created without one. The
    // first view added is the one shown at the start, so the busy bar is visible until load has
    // run.
    m_states->addWidget(m_loadingView);
    m_states->addWidget(m_failed);
    m_states->addWidget(m_scroll);
    contentLayout()->addWidget(m_states);

    // The shortcut exists before the loading has run and stays after a failure, hence the test
    // inside it.
    addShortcut({QKeySequence(QKeySequence::New)}, tr("Add Task Category"), [this] {
        if (isLoaded()) openAddTaskDialog();
    });
    declareKeys(tr("Enter or Space"), tr("On a task: show or hide its sub-tasks and activities"));

    // Loading is its own step, after the screen has been shown.
    QTimer::singleShot(0, this, &TaskSettingsPage::load);
}

void TaskSettingsPage::load() {
    try {
        m_editor = TaskCatalogEditor::openAndPrepare(m_ctx.stores);
        m_loading = false;
        m_error.clear();
        // Connected after openAndPrepare, so the writes made by seeding and repairing do not
        // schedule redraws; the direct redraw at the end of load shows their result.
        connect(&m_editor.store().raw(), &Store::changed, this, &TaskSettingsPage::scheduleRedraw);
        // Undo goes through the editor, which keeps the tasks' order whole.
        undoHistory().setWriter(
            m_editor.store().raw().name(),
            [this](const StoreKey& key, const std::optional<Value>& record) { m_editor.restore(key, record); });
        enableUndo([this] { scheduleRedraw(); });
    } catch (const AppError& e) {
        // Cleared on failure too, because redraw looks at m_loading first and would otherwise keep
        // showing the busy bar instead of m_error.
        m_loading = false;
        m_error = tr("Failed to load Task Settings: ") + e.message();
    } catch (const std::exception& e) {
        m_loading = false;
        m_error = tr("Failed to load Task Settings: ") + QString::fromUtf8(e.what());
    }
    // Drawn directly and not through scheduleRedraw, so that the cards already exist when
    // settleFocus runs.
    redraw();
    settleFocus();
}

void TaskSettingsPage::scheduleRedraw() {
    // A batch of writes reports every key; draw once afterwards, outside the
    // click handler of a button that the redraw replaces.
    if (m_redrawPending) return;
    m_redrawPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before drawing, so a change reported during the redraw can schedule another one
        // instead of being dropped.
        m_redrawPending = false;
        redraw();
    });
}

// Picks one of three views. Loading is tested first, because the editor is not valid yet at that
// stage and would be taken for a failure.
void TaskSettingsPage::redraw() {
    if (m_loading) {
        m_states->setCurrentWidget(m_loadingView);
        setTitleActionShown(m_reorderAction, false);
        return;
    }
    if (!m_error.isEmpty() || !m_editor.isValid()) {
        m_failed->setText(m_error.isEmpty() ? tr("Failed to load.") : m_error);
        m_states->setCurrentWidget(m_failed);
        setTitleActionShown(m_reorderAction, false);
        return;
    }
    setTitleActionShown(m_reorderAction, true);
    m_states->setCurrentWidget(m_scroll);
    rebuildList();
}

namespace {
// Used both to record a focus position and to find it again in the rebuilt card, so its order must
// depend only on how the card is built. Visibility is asked relative to the card, because a
// freshly built card may not be on screen yet while its inner widgets already count.
QList<QWidget*> focusableIn(TaskCard* card) {
    QList<QWidget*> out;
    for (QWidget* w : card->findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus && w->isVisibleTo(card) && w->isEnabled()) out.append(w);
    return out;
}
}  // namespace

// Describes the focus by position, since the widget itself will be replaced: the third control of
// the second card gives card 1, index 2. A widget outside the list gives the default value, whose
// card is -1. A widget in a card that focusableIn leaves out gives index -1, which rebuildList
// answers with the card's header.
TaskSettingsPage::ListFocus TaskSettingsPage::listFocusOf(QWidget* f) const {
    ListFocus at;
    if (!f || !m_listHost || !m_listHost->isAncestorOf(f)) return at;
    const QList<TaskCard*> all = cards();
    if (f->objectName() == QStringLiteral("AddTaskRow")) {
        at.card = ListFocus::AddRow;
        return at;
    }
    for (int c = 0; c < all.size(); ++c) {
        if (!all[c]->isAncestorOf(f)) continue;
        at.card = c;
        at.index = int(focusableIn(all[c]).indexOf(f));
        break;
    }
    return at;
}

void TaskSettingsPage::rebuildList() {
    // Keep the scroll position and the keyboard focus across the rebuild. A
    // dialog that just closed may not have handed the focus back yet: then the
    // control that opened it gets it.
    const int scrollValue = m_scroll->verticalScrollBar()->value();
    ListFocus focus = listFocusOf(QApplication::focusWidget());
    if (focus.card == -1) focus = m_focusBeforeDialog;
    // Used once and then forgotten, so a later rebuild with the focus elsewhere does not pull it
    // back into the list.
    m_focusBeforeDialog = ListFocus();
    const int focusCard = focus.card, focusIndex = focus.index;

    auto* host = new QWidget;
    host->setObjectName(QStringLiteral("TaskSettingsBody"));
    host->setAttribute(Qt::WA_StyledBackground, true);
    auto* outer = new QHBoxLayout(host);
    outer->setContentsMargins(24, 20, 24, 32);
    auto* columnWidget = new QWidget(host);
    columnWidget->setMaximumWidth(920);
    auto* column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    outer->addStretch(1);
    // The factor of 100 against 1 on each side gives the column nearly all the width until it
    // reaches its maximum of 920. In a list 1248 wide, the margins leave 1200 and about 140
    // remains free on either side.
    outer->addWidget(columnWidget, 100);
    outer->addStretch(1);

    // Sorted just before the cards are made, so the row index a card later sends is also the index
    // in the task's own list.
    const QList<TaskCatalogEditor::TaskPtr> tasks = m_editor.arrangeForDisplay();
    for (const auto& task : tasks) {
        // Key and id are copied into the handlers below; the task object itself is out of date
        // after the first edit.
        const StoreKey key = task->key();
        const QString id = task->id;
        auto* card = new TaskCard(*task, m_expanded.contains(id), columnWidget);
        // Only the set is updated, with no redraw; the next rebuild reads it to give each new card
        // its state.
        connect(card, &TaskCard::expandedChanged, this, [this, id](bool on) {
            if (on)
                m_expanded.insert(id);
            else
                m_expanded.remove(id);
        });
        connect(card, &TaskCard::reorderSubTasksRequested, this, [this, key] { openReorderSubTasks(key); });
        connect(card, &TaskCard::reorderActivitiesRequested, this, [this, key] { openReorderActivities(key); });
        connect(card, &TaskCard::editColorRequested, this, [this, key] { openTaskColorPicker(key); });
        connect(card, &TaskCard::addSubTaskRequested, this, [this, key] { openAddSubTaskDialog(key); });
        connect(card, &TaskCard::renameSubTaskRequested, this, [this, key](int i) { openRenameSubTaskDialog(key, i); });
        connect(card, &TaskCard::deleteSubTaskRequested, this, [this, key](int i) { openDeleteSubTaskDialog(key, i); });
        connect(card, &TaskCard::addActivityRequested, this, [this, key] { openAddActivityDialog(key); });
        connect(card, &TaskCard::renameActivityRequested, this,
                [this, key](int i) { openRenameActivityDialog(key, i); });
        connect(card, &TaskCard::deleteActivityRequested, this,
                [this, key](int i) { openDeleteActivityDialog(key, i); });
        connect(card, &TaskCard::togglePinRequested, this, [this, key](int i) { togglePin(key, i); });
        connect(card, &TaskCard::renameTaskRequested, this, [this, key] { openRenameTaskDialog(key); });
        connect(card, &TaskCard::deleteTaskRequested, this, [this, key] { openDeleteTaskDialog(key); });
        column->addWidget(card);
    }
    auto* add = new QPushButton(icons::add(theme::primaryDark), tr("Add Task Category"), columnWidget);
    add->setObjectName(QStringLiteral("AddTaskRow"));
    add->setIconSize(QSize(22, 22));
    add->setCursor(Qt::PointingHandCursor);
    setButtonKeys(add, keybindings::text({QKeySequence(QKeySequence::New)}));
    setButtonName(add, tr("Add Task Category"));
    connect(add, &QPushButton::clicked, this, [this] { openAddTaskDialog(); });
    column->addWidget(add);
    column->addStretch(1);

    // setWidget would delete the previous list at once. Taking it out first hands it to this
    // method, and deleteLater removes it only when control is back in the event loop, after
    // handlers of its widgets have returned.
    QWidget* old = m_scroll->takeWidget();
    m_scroll->setWidget(host);
    // Must be set before the focus is restored, because cards searches this host and would
    // otherwise return the old cards.
    m_listHost = host;
    if (old) old->deleteLater();
    // A scroll bar limits its value to its range, so the host gets its size before the old
    // position is set. If the list became shorter, the position ends at the new maximum.
    host->adjustSize();
    m_scroll->verticalScrollBar()->setValue(scrollValue);

    if (focusCard == ListFocus::AddRow) {
        add->setFocus(Qt::OtherFocusReason);
    } else if (focusCard >= 0) {
        const QList<TaskCard*> now = cards();
        if (!now.isEmpty()) {
            // The position is limited to the last card: with the focus on card 3 of four and one
            // card deleted, it goes to card 2. The control index is limited the same way when a
            // row has gone. With no cards left, this branch sets no focus.
            TaskCard* card = now[qMin(focusCard, int(now.size()) - 1)];
            const QList<QWidget*> candidates = focusableIn(card);
            QWidget* target = card->header();
            if (focusIndex >= 0 && !candidates.isEmpty())
                target = candidates[qMin(focusIndex, int(candidates.size()) - 1)];
            target->setFocus(Qt::OtherFocusReason);
        }
    }
}

// The cards share one parent and are found in the order they were created, which is the display
// order, so a list position here matches a row on screen. Before the first rebuild there is no
// host and the list is empty.
QList<TaskCard*> TaskSettingsPage::cards() const {
    return m_listHost ? m_listHost->findChildren<TaskCard*>() : QList<TaskCard*>{};
}

// The set is changed even when no card matches, so the state applies as soon as a rebuild creates
// one.
void TaskSettingsPage::setExpanded(const QString& taskId, bool expanded) {
    if (expanded)
        m_expanded.insert(taskId);
    else
        m_expanded.remove(taskId);
    for (TaskCard* card : cards())
        if (card->property("taskId").toString() == taskId) card->setExpanded(expanded);
}

// Runs one edit of the task under key as an undoable step. change returns the editor's refusal or
// an empty string; a refusal becomes nullopt for runUndoable, and any other outcome passes message
// on, which may itself be empty. The refusal is kept outside the inner function so it can be shown
// after runUndoable has returned.
void TaskSettingsPage::changeTask(const StoreKey& key, const QString& message, const std::function<QString()>& change) {
    if (!m_editor.isValid()) return;
    QString refusal;
    runUndoable(m_editor.store().raw(), key, [&]() -> std::optional<QString> {
        refusal = change();
        if (!refusal.isEmpty()) return std::nullopt;
        return message;
    });
    showRefusal(refusal);
}

void TaskSettingsPage::showRefusal(const QString& message) {
    if (!message.isEmpty()) showSnackBar(message, 4000);
}

void TaskSettingsPage::present(QDialog* dialog) {
    // Has to be read before open, which moves the focus into the dialog.
    m_focusBeforeDialog = listFocusOf(QApplication::focusWidget());
    // A cancelled dialog changes nothing and so brings no rebuild; the saved place would otherwise
    // be used by some later, unrelated one.
    connect(dialog, &QDialog::rejected, this, [this] { m_focusBeforeDialog = ListFocus(); });
    // The dialog deletes itself on closing, so the pointer the open methods return is good only
    // until then. open returns at once, and the answer arrives through the dialog's signals.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

TextPromptDialog* TaskSettingsPage::openAddTaskDialog() {
    if (!isLoaded()) return nullptr;
    auto* d =
        new TextPromptDialog(tr("Add Task Category"), QString(), tr("Task name (e.g., Teaching)"), tr("Add"), this);
    // A new task has no key yet, which changeTask needs, so this goes straight to the editor with
    // errors shown by runShowingError.
    connect(d, &TextPromptDialog::confirmed, this,
            [this](const QString& text) { runShowingError([&] { m_editor.addTask(text); }); });
    present(d);
    return d;
}

RenameTaskDialog* TaskSettingsPage::openRenameTaskDialog(const StoreKey& key) {
    const auto task = m_editor.task(key);
    if (!task) return nullptr;
    auto* d = new RenameTaskDialog(task->name, QColor::fromRgb(TaskCatalogEditor::opaque(task->color)), this);
    // The task is looked up again on confirmation. The object read for the dialog's first text may
    // have been replaced by then, and the editor ignores an object that is no longer in the store;
    // a deleted task gives null, which it ignores as well.
    connect(d, &RenameTaskDialog::confirmedWithColor, this, [this, key](const QString& text, const QColor& color) {
        changeTask(key, tr("Task updated."), [&] {
            m_editor.renameTask(m_editor.task(key), text, color.rgba());
            // renameTask has no refusals to report, so the empty string tells changeTask to go on
            // with its message. The other edits without a result do the same.
            return QString();
        });
    });
    present(d);
    return d;
}

ConfirmDialog* TaskSettingsPage::openDeleteTaskDialog(const StoreKey& key) {
    const auto task = m_editor.task(key);
    if (!task) return nullptr;
    auto* d =
        new ConfirmDialog(tr("Delete task category?"),
                          tr("Delete \"%1\" and all its sub-tasks/activities?").arg(task->name), tr("Delete"), this);
    // Deleting also renumbers the tasks that remain. Undo writes through the editor's restore, set
    // up in load, which opens the gap again at the old position.
    connect(d, &ConfirmDialog::confirmed, this, [this, key] {
        changeTask(key, tr("Task deleted."), [&] {
            m_editor.deleteTask(m_editor.task(key));
            return QString();
        });
    });
    present(d);
    return d;
}

ColorPickerDialog* TaskSettingsPage::openTaskColorPicker(const StoreKey& key) {
    const auto task = m_editor.task(key);
    if (!task) return nullptr;
    auto* d = new ColorPickerDialog(QColor::fromRgb(TaskCatalogEditor::opaque(task->color)), this);
    connect(d, &ColorPickerDialog::colorSelected, this, [this, key](const QColor& color) {
        changeTask(key, tr("Task updated."), [&] {
            // rgba includes the picker's alpha, but setTaskColor forces it to opaque before
            // storing.
            m_editor.setTaskColor(m_editor.task(key), color.rgba());
            return QString();
        });
    });
    present(d);
    return d;
}

TextPromptDialog* TaskSettingsPage::openAddSubTaskDialog(const StoreKey& key) {
    const auto task = m_editor.task(key);
    if (!task) return nullptr;
    auto* d = new TextPromptDialog(tr("Add Sub-task to ") + task->name, QString(), tr("Sub-task name (e.g., PSY6805)"),
                                   tr("Add"), this);
    connect(d, &TextPromptDialog::confirmed, this, [this, key](const QString& text) {
        changeTask(key, QString(), [&] {
            m_editor.addSubTask(m_editor.task(key), text);
            return QString();
        });
    });
    present(d);
    return d;
}

TextPromptDialog* TaskSettingsPage::openRenameSubTaskDialog(const StoreKey& key, int index) {
    const auto task = m_editor.task(key);
    // The range is tested before the dialog is built, since the element's name is read for its
    // first text.
    if (!task || index < 0 || index >= task->subTasks.size()) return nullptr;
    auto* d = new TextPromptDialog(tr("Rename Sub-task"), task->subTasks[index].name, tr("New sub-task name"),
                                   tr("Save"), this);
    connect(d, &TextPromptDialog::confirmed, this, [this, key, index](const QString& text) {
        changeTask(key, tr("Sub-task renamed."), [&] {
            m_editor.renameSubTask(m_editor.task(key), index, text);
            return QString();
        });
    });
    present(d);
    return d;
}

ConfirmDialog* TaskSettingsPage::openDeleteSubTaskDialog(const StoreKey& key, int index) {
    const auto task = m_editor.task(key);
    if (!task || index < 0 || index >= task->subTasks.size()) return nullptr;
    // Both names go into a single arg call, which fills the two places in one pass. With chained
    // calls, a sub-task named "%2" would itself be replaced by the task's name.
    auto* d =
        new ConfirmDialog(tr("Delete sub-task?"),
                          tr("Delete \"%1\" from %2?").arg(task->subTasks[index].name, task->name), tr("Delete"), this);
    connect(d, &ConfirmDialog::confirmed, this, [this, key, index] {
        // The index is applied to the list the task has when the dialog is confirmed, and
        // deleteSubTask ignores one that is past its end.
        changeTask(key, tr("Sub-task deleted."), [&] {
            m_editor.deleteSubTask(m_editor.task(key), index);
            return QString();
        });
    });
    present(d);
    return d;
}

TextPromptDialog* TaskSettingsPage::openAddActivityDialog(const StoreKey& key) {
    const auto task = m_editor.task(key);
    if (!task) return nullptr;
    auto* d = new TextPromptDialog(tr("Add Activity for ") + task->name, QString(),
                                   tr("Activity label (e.g., Student comms)"), tr("Add"), this);
    connect(d, &TextPromptDialog::confirmed, this, [this, key](const QString& text) {
        // The editor's own result is returned here, so a duplicate label is refused and its
        // message shown instead of ending as a finished change.
        changeTask(key, QString(), [&] { return m_editor.addActivity(m_editor.task(key), text); });
    });
    present(d);
    return d;
}

TextPromptDialog* TaskSettingsPage::openRenameActivityDialog(const StoreKey& key, int index) {
    const auto task = m_editor.task(key);
    if (!task || index < 0 || index >= task->activities.size()) return nullptr;
    // Asked before the dialog opens, so the user does not type a label that would then be refused.
    // It relies on the range test above, because an index out of range also yields an empty string
    // here.
    if (const QString refusal = m_editor.canRenameActivity(task, index); !refusal.isEmpty()) {
        showRefusal(refusal);
        return nullptr;
    }
    auto* d = new TextPromptDialog(tr("Rename Activity"), task->activities[index].label, tr("New activity label"),
                                   tr("Save"), this);
    connect(d, &TextPromptDialog::confirmed, this, [this, key, index](const QString& text) {
        changeTask(key, tr("Activity renamed."),
                   [&] { return m_editor.renameActivity(m_editor.task(key), index, text); });
    });
    present(d);
    return d;
}

ConfirmDialog* TaskSettingsPage::openDeleteActivityDialog(const StoreKey& key, int index) {
    const auto task = m_editor.task(key);
    if (!task || index < 0 || index >= task->activities.size()) return nullptr;
    // The default activity has to stay in each task, so no dialog opens for it, and unlike
    // renaming there is no message.
    if (TaskCatalogEditor::isNotClassified(task->activities[index])) return nullptr;
    auto* d = new ConfirmDialog(tr("Delete activity?"),
                                tr("Delete \"%1\" from %2?").arg(task->activities[index].label, task->name),
                                tr("Delete"), this);
    connect(d, &ConfirmDialog::confirmed, this, [this, key, index] {
        changeTask(key, tr("Activity deleted."), [&] {
            m_editor.deleteActivity(m_editor.task(key), index);
            return QString();
        });
    });
    present(d);
    return d;
}

// Needs no dialog, so it runs straight from the card's signal. Reaching the pin limit comes back
// as a refusal and is shown; a missing row or the default activity gives an empty string and
// writes nothing.
void TaskSettingsPage::togglePin(const StoreKey& key, int index) {
    changeTask(key, QString(), [&] { return m_editor.togglePin(m_editor.task(key), index); });
}

ReorderTasksPage* TaskSettingsPage::openReorderTasks() {
    ScreenStack* stack = screenStack();
    if (!stack || !isLoaded()) return nullptr;
    // The reorder screen is a separate page holding this callback, which could run after the
    // settings page is gone. The QPointer is null by then, and the save is skipped.
    QPointer<TaskSettingsPage> self(this);
    auto* page =
        new ReorderTasksPage(m_editor.arrangeForDisplay(), [self](const QList<TaskCatalogEditor::TaskPtr>& order) {
            if (self) self->m_editor.saveTaskOrder(order);
        });
    stack->push(page);
    return page;
}

ReorderSubTasksPage* TaskSettingsPage::openReorderSubTasks(const StoreKey& key) {
    ScreenStack* stack = screenStack();
    const auto task = m_editor.task(key);
    if (!stack || !task) return nullptr;
    m_editor.arrangeForDisplay();  // sub-lists into display order
    QPointer<TaskSettingsPage> self(this);
    // The sort above worked on the stored objects, so task, fetched before it, shows its sub-tasks
    // in display order. The new order is saved by key, which still finds the task if it was
    // replaced while the screen was open.
    auto* page = new ReorderSubTasksPage(task->name, task->subTasks, [self, key](const QList<SubTaskItem>& order) {
        if (self) self->m_editor.saveSubTaskOrder(key, order);
    });
    stack->push(page);
    return page;
}

ReorderActivitiesPage* TaskSettingsPage::openReorderActivities(const StoreKey& key) {
    ScreenStack* stack = screenStack();
    const auto task = m_editor.task(key);
    if (!stack || !task) return nullptr;
    m_editor.arrangeForDisplay();
    QPointer<TaskSettingsPage> self(this);
    // The default activity is handed over apart from the movable ones, so it takes no part in the
    // reordering. If the task has none, a fresh one is passed for display, and it enters the store
    // only when saveActivityOrder runs.
    auto* page = new ReorderActivitiesPage(task->name, TaskCatalogEditor::notClassifiedActivity(*task),
                                           TaskCatalogEditor::reorderableActivities(*task),
                                           [self, key](const QList<ActivityTag>& order) {
                                               if (self) self->m_editor.saveActivityOrder(key, order);
                                           });
    stack->push(page);
    return page;
}

#include "moc_tasksettingspage.cpp"
