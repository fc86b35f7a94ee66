#include "todolistpage.h"

#include "model/mapfields.h"
#include "store/store.h"
#include "tododialogs.h"
#include "todorow.h"
#include "ui/appcontext.h"
#include "ui/dayheaderrow.h"
#include "ui/floatingactionbutton.h"
#include "ui/icons.h"
#include "ui/textscale.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QFrame* divider(QWidget* parent = nullptr) {
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("Divider"));
    line->setAttribute(Qt::WA_StyledBackground, true);
    line->setFixedHeight(1);
    return line;
}
}  // namespace

// Most widgets made in the initialiser list have no parent yet. The layouts, stacks and scroll
// area they are added to below take them over, so a new widget must be added to one of these too.
ToDoListPage::ToDoListPage(AppContext& ctx, QWidget* parent)
    : Page(tr("To-Do List"), parent),
      m_state(ctx.stores, ctx.clock),
      m_add(new FloatingActionButton(icons::add(Qt::white), tr("Add Task"))),
      m_views(new QStackedWidget),
      m_loading(new QWidget),
      m_error(new QLabel),
      m_dayView(new QWidget),
      m_header(new DayHeaderRow),
      m_progress(new QLabel),
      m_allDone(new QLabel(tr("All done!"))),
      m_listViews(new QStackedWidget),
      m_empty(new QLabel(QStringLiteral("No tasks for this day.\nTap \u201CAdd Task\u201D to create one."))),
      m_scroll(new QScrollArea),
      m_list(new QVBoxLayout) {
    setObjectName(QStringLiteral("ToDoListPage"));
    content()->setObjectName(QStringLiteral("ToDoListBody"));
    content()->setAttribute(Qt::WA_StyledBackground, true);
    textscale::apply(this);

    m_pickDate =
        addTitleAction(icons::calendar(Qt::white), tr("Pick date"), [this] { pickDate(); }, {QKeySequence(Qt::Key_P)});
    // Stays disabled until init() has run, as there is no loaded list to page through before that.
    m_pickDate->setEnabled(false);

    auto* loadingLayout = new QVBoxLayout(m_loading);
    auto* spinner = new QProgressBar;
    // An empty range turns the bar into a busy indicator without a percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(160);
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);

    m_error->setObjectName(QStringLiteral("ErrorText"));
    // Error messages are shown literally, so a "<" in one is not taken for markup.
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setContentsMargins(24, 24, 24, 24);

    // The day: header, progress, divider, then the list or the empty text.
    auto* dayLayout = new QVBoxLayout(m_dayView);
    dayLayout->setContentsMargins(0, 0, 0, 0);
    dayLayout->setSpacing(0);
    dayLayout->addWidget(m_header);
    auto* progressRow = new QHBoxLayout;
    progressRow->setContentsMargins(20, 4, 20, 10);
    progressRow->setSpacing(12);
    m_progress->setObjectName(QStringLiteral("ProgressText"));
    m_allDone->setObjectName(QStringLiteral("AllDoneBadge"));
    progressRow->addWidget(m_progress);
    progressRow->addWidget(m_allDone);
    progressRow->addStretch(1);
    dayLayout->addLayout(progressRow);
    dayLayout->addWidget(divider());

    m_empty->setObjectName(QStringLiteral("EmptyText"));
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    auto* listArea = new QWidget;
    listArea->setObjectName(QStringLiteral("TodoListArea"));
    auto* listAreaLayout = new QVBoxLayout(listArea);
    listAreaLayout->setContentsMargins(0, 0, 0, 0);
    listAreaLayout->setSpacing(0);
    // The rows get a layout of their own inside the list area. redraw() can then empty m_list
    // completely without removing the spacing and the stretch that follow it.
    listAreaLayout->addLayout(m_list);
    m_list->setSpacing(0);
    // Room below the last row, so the floating button does not cover it.
    listAreaLayout->addSpacing(96);
    listAreaLayout->addStretch(1);
    m_scroll->setWidget(listArea);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Keeps the scroll area out of the tab order, so the focus goes to the rows themselves.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_listViews->addWidget(m_empty);
    m_listViews->addWidget(m_scroll);
    dayLayout->addWidget(m_listViews, 1);

    // The first widget added becomes the current one, so the loading view shows until the first
    // redraw.
    m_views->addWidget(m_loading);
    m_views->addWidget(m_error);
    m_views->addWidget(m_dayView);
    contentLayout()->addWidget(m_views);

    // Centred at the bottom, shown once the store is open.
    setFloatingButton(m_add, Qt::AlignHCenter);
    m_add->hide();
    connect(m_add, &QPushButton::clicked, this, [this] { addTaskDialog(); });
    connect(m_header, &DayHeaderRow::previousDayRequested, this, [this] { goPrevDay(); });
    connect(m_header, &DayHeaderRow::nextDayRequested, this, [this] { goNextDay(); });

    // Left and Right page the day; the rows take Up, Down, Space, Enter and Delete.
    bindButton(m_header->previousButton(), {QKeySequence(Qt::Key_Left)}, tr("Previous day"));
    bindButton(m_header->nextButton(), {QKeySequence(Qt::Key_Right)}, tr("Next day"));
    bindButton(m_add, {QKeySequence(Qt::Key_N)}, tr("Add Task"));
    declareKeys(tr("Up / Down"), tr("Move between the day's tasks"));
    declareKeys(tr("Space"), tr("Tick the task off, or open it again"));
    declareKeys(tr("Enter"), tr("Edit the task"));
    declareKeys(tr("Delete"), tr("Delete the task"));

    // Runs once control is back in the event loop, after construction is complete. With this as
    // the context object, the call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] { init(); });
}

// The state goes first, because the undo writer needs the store it opens. If opening fails there
// is no store, no writer is set, and redraw() shows the error text.
void ToDoListPage::init() {
    m_state.init();
    if (Store* store = m_state.store()) undoHistory().setWriter(store->name(), undo::storeWriter(*store));
    enableUndo([this] { redraw(); });
    m_pickDate->setEnabled(true);
    // Both tests are needed: the store can open and the rollover that follows can still fail,
    // which leaves a store together with an error text.
    m_add->setVisible(m_state.isStoreOpen() && m_state.errorText().isEmpty());
    redraw();
    settleFocus();
    if (!m_state.damageNotice().isEmpty()) showSnackBar(m_state.damageNotice(), 12000);
}

// Needs no error handling, unlike goNextDay(): going back only changes the day and writes nothing.
void ToDoListPage::goPrevDay() {
    m_state.goPrevDay();
    redraw();
}

// The state moves the day before it rolls tasks over, so a failed write still leaves the next day
// selected, and the redraw shows it.
void ToDoListPage::goNextDay() {
    runShowingError([this] { m_state.goNextDay(); }, tr("Could not move unfinished tasks to today: "));
    redraw();
}

void ToDoListPage::pickDate() {
    // m_picker is a QPointer that turns null when the closed dialog is deleted, so this test
    // allows one picker at a time without any resetting.
    if (m_state.isLoading() || m_picker) return;
    m_picker = new DatePickerDialog(tr("Pick date"), m_state.selectedDay(), ToDoListState::FirstDate,
                                    ToDoListState::LastDate, this);
    textscale::apply(m_picker);
    m_picker->setAttribute(Qt::WA_DeleteOnClose);
    // Deletion on close is deferred to the event loop, so the picker can still be read in this
    // slot.
    connect(m_picker, &QDialog::accepted, this, [this, picker = m_picker] {
        const QDate chosen = picker->chosenDate();
        runShowingError([this, chosen] { m_state.pickDate(chosen); }, tr("Could not move unfinished tasks to today: "));
        redraw();
    });
    // open() returns at once; the result arrives through the accepted() slot above.
    m_picker->open();
}

void ToDoListPage::addTaskDialog() {
    // The add and edit dialogs share m_dialog, so neither opens while the other is up.
    if (!m_state.isStoreOpen() || m_dialog) return;
    m_dialog =
        new TodoTaskDialog(TodoTaskDialog::Mode::Add, QString(), QString::fromLatin1(mapfields::DefaultPriority), this);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_dialog, &QDialog::accepted, this, [this, dialog = m_dialog] {
        const QString title = dialog->taskText(), priority = dialog->priority();
        runShowingError([&] { m_state.addTask(title, priority); }, tr("Could not add the task: "));
        redraw();
    });
    m_dialog->open();
}

// An item without a text id is turned away here because the state's editTask() would refuse to
// save it.
void ToDoListPage::editTaskDialog(const TodoItem& item) {
    if (!m_state.isStoreOpen() || !item.id || m_dialog) return;
    m_dialog = new TodoTaskDialog(TodoTaskDialog::Mode::Edit, item.title, item.priorityForEditing(), this);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The item is captured by value. It comes in as a reference from a row, and that row may be
    // gone by the time the dialog is accepted.
    connect(m_dialog, &QDialog::accepted, this, [this, dialog = m_dialog, item] {
        const QString title = dialog->taskText(), priority = dialog->priority();
        if (Store* store = m_state.store())
            runUndoable(
                *store, item.key,
                [&] { return reportIf(m_state.editTask(item, title, priority), tr("Task updated.")); },
                tr("Could not save the task: "));
        // Back on the row just edited, wherever the dialog was opened from.
        m_focusKey = item.key;
        redraw();
    });
    m_dialog->open();
}

void ToDoListPage::toggleCompleted(const TodoItem& item) {
    // Undone with the keys only: ticking off is not worth a message.
    if (Store* store = m_state.store())
        runUndoable(
            *store, item.key, [&] { return reportIf(m_state.toggleCompleted(item), QString()); },
            tr("Could not update the task: "));
    redraw();
}

// The row disappears with the redraw, which then gives the focus to the row that takes its place.
void ToDoListPage::deleteTask(const TodoItem& item) {
    if (Store* store = m_state.store())
        runUndoable(
            *store, item.key, [&] { return reportIf(m_state.deleteTask(item), tr("Task deleted.")); },
            tr("Could not delete the task: "));
    redraw();
}

// Shows the loading view, the error or the day, in that order of precedence. For the day it reads
// the items afresh, notes where the focus is, replaces all rows and sets the focus again. The
// focus must be noted before the old rows are hidden, since hiding them can move it.
void ToDoListPage::redraw() {
    if (m_state.isLoading()) {
        m_views->setCurrentWidget(m_loading);
        return;
    }
    if (!m_state.errorText().isEmpty()) {
        m_error->setText(m_state.errorText());
        m_views->setCurrentWidget(m_error);
        return;
    }
    m_views->setCurrentWidget(m_dayView);
    m_header->showDay(m_state.day());

    const QList<TodoItem> items = m_state.tasksForSelectedDay();
    // Counted from the same list the rows are built from, so the text and the rows agree.
    const auto progress = ToDoListState::progressOf(items);
    m_progress->setText(progress.text());
    m_allDone->setVisible(progress.allDone());

    // Keep the keyboard focus on the same item (or its place) across the
    // rebuild, also when it is on one of the row's buttons or the window is
    // not active (a dialog just closed).
    int focusedIndex = -1;
    StoreKey focusedKey;
    const QWidget* focus = window()->focusWidget();
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i] == focus || m_rows[i]->isAncestorOf(focus)) {
            focusedIndex = i;
            focusedKey = m_rows[i]->item().key;
        }
    }
    // A requested key overrides the row found above. Index 0 stands in when no row had the focus,
    // since a negative index means that the focus is left alone. The request is cleared so that it
    // counts for one redraw only.
    if (m_focusKey) {
        focusedKey = *m_focusKey;
        if (focusedIndex < 0) focusedIndex = 0;
        m_focusKey.reset();
    }
    // A row may be the sender of the action being redrawn, so it goes later.
    while (QLayoutItem* old = m_list->takeAt(0)) {
        if (QWidget* w = old->widget()) {
            // Hidden at once, because deleteLater() would leave the old row visible beside the new
            // ones until the event loop runs.
            w->hide();
            w->deleteLater();
        }
        // takeAt() hands over the layout item, and deleting it does not delete the widget it held.
        delete old;
    }
    m_rows.clear();
    TodoRow* focusTarget = nullptr;
    for (int i = 0; i < items.size(); ++i) {
        // Dividers sit in the same layout, so three items make five entries. Row positions
        // therefore come from m_rows, not from layout indexes.
        if (i > 0) m_list->addWidget(divider());
        auto* row = new TodoRow(items[i]);
        // Copies the item first, because the reference comes from the row that the following
        // redraw discards. The delete connection does the same; editing makes its own copy in the
        // dialog's slot.
        connect(row, &TodoRow::toggleRequested, this, [this](const TodoItem& it) { toggleCompleted(TodoItem(it)); });
        connect(row, &TodoRow::editRequested, this, [this](const TodoItem& it) { editTaskDialog(it); });
        connect(row, &TodoRow::deleteRequested, this, [this](const TodoItem& it) { deleteTask(TodoItem(it)); });
        connect(row, &TodoRow::focusMoveRequested, this, &ToDoListPage::moveFocus);
        m_list->addWidget(row);
        m_rows.append(row);
        if (focusedIndex >= 0 && items[i].key == focusedKey) focusTarget = row;
    }
    // The focused item is gone, so the row now at its place takes over, or the last row if there
    // is none: deleting index 2 of three rows gives min(2, 1) = 1. When no rows are left, the add
    // button gets the focus.
    if (focusedIndex >= 0 && !focusTarget && !m_rows.isEmpty())
        focusTarget = m_rows[std::min<int>(focusedIndex, int(m_rows.size()) - 1)];
    if (focusTarget)
        focusTarget->setFocus(Qt::OtherFocusReason);
    else if (focusedIndex >= 0)
        m_add->setFocus(Qt::OtherFocusReason);
    // The cast gives both branches a common type, as QLabel* and QScrollArea* do not convert to
    // each other.
    m_listViews->setCurrentWidget(items.isEmpty() ? static_cast<QWidget*>(m_empty) : m_scroll);
}

// Stops at both ends instead of wrapping: from the first row, a step of -1 gives index -1 and
// nothing happens.
void ToDoListPage::moveFocus(TodoRow* from, int step) {
    const int index = int(m_rows.indexOf(from)) + step;
    if (index < 0 || index >= m_rows.size()) return;
    m_rows[index]->setFocus(Qt::TabFocusReason);
    // Setting the focus alone may leave the row outside the visible part, so it is scrolled into
    // view.
    m_scroll->ensureWidgetVisible(m_rows[index]);
}

#include "moc_todolistpage.cpp"
