/*
 * Drives a task settings screen through real widgets against a store in a temporary folder, then
 * checks both what the screen shows and what was stored. A test opens the page, acts by keys,
 * clicks, dialogs or the page's editor, and compares the result. Stored values are mostly compared
 * straight after an edit, whereas cards are rebuilt later from the event loop, so card checks are
 * polled with the QTRY macros. Because a rebuild replaces the card widgets, card and button
 * pointers have to be fetched again after an edit.
 */
#include "meetings/meetingreminderengine.h"
#include "meetings/notificationservice.h"
#include "model/recordtypes.h"
#include "model/storenames.h"
#include "platform/clock.h"
#include "store/storemanager.h"
#include "support/fakes.h"
#include "support/registeredstores.h"
#include "tasks/colorpickerdialog.h"
#include "tasks/colorswatch.h"
#include "tasks/renametaskdialog.h"
#include "tasks/reorderactivitiespage.h"
#include "tasks/reordersubtaskspage.h"
#include "tasks/reordertaskspage.h"
#include "tasks/taskcard.h"
#include "tasks/tasksettingspage.h"
#include "time/recordingcontroller.h"
#include "ui/appcontext.h"
#include "ui/confirmdialog.h"
#include "ui/screenstack.h"
#include "ui/snackbar.h"
#include "ui/textpromptdialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// Holds the state that the test functions share. Qt Test runs init() before and cleanup() after
// each test slot, so a test starts with an empty folder and can't see another test's edits.
class TestTaskSettingsPage : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir, so implicit destruction also takes the stores down before the folder
    // that holds their files.
    std::unique_ptr<RegisteredStores> m_stores;
    ManualClock m_clock{QDateTime(QDate(2026, 3, 10), QTime(10, 0))};
    FakeUrlOpener m_urls;
    FakeFileDialogs m_files;
    // Takes the address of m_clock, so it has to stay declared below it: members are constructed
    // in declaration order and destroyed in reverse.
    RecordingController m_recorder{&m_clock};
    NotificationService m_notifications;
    MeetingReminderEngine m_reminders;
    std::unique_ptr<AppContext> m_ctx;
    std::unique_ptr<ScreenStack> m_stack;
    // A borrowed pointer, set by the code that pushes the page on m_stack. It is cleared together
    // with the stack and is null until a test has opened the page.
    TaskSettingsPage* m_page = nullptr;

    TypedStore<TaskCategory> store() { return m_stores->typed<TaskCategory>(storenames::TaskCategories); }
    // The tests take this offset before and after an action; an equal value is their evidence that
    // nothing was written.
    qint64 written() { return store().raw().writeOffset(); }
    // Looks the task up in display order at the time of the call, so after a reorder it yields a
    // different task. Take its key first when a test has to follow one task. The list must not be
    // empty.
    TaskCatalogEditor::TaskPtr firstTask() { return m_page->editor().arrangeForDisplay().first(); }
    // Returns null while there are no cards. buttons() and shows() accept that null, so the three
    // can be combined inside a polled check while the cards are being rebuilt.
    TaskCard* firstCard() const { return m_page->cards().isEmpty() ? nullptr : m_page->cards().first(); }
    // Finds buttons at any depth below the card by exact tooltip text. The tooltip is the tests'
    // handle for a button, so rewording one in the page means changing it here too.
    static QList<QToolButton*> buttons(TaskCard* card, const QString& tip) {
        QList<QToolButton*> out;
        if (card)
            for (QToolButton* b : card->findChildren<QToolButton*>())
                if (b->toolTip() == tip) out << b;
        return out;
    }
    static bool shows(TaskCard* card, const QString& text) {
        if (card)
            for (QLabel* l : card->findChildren<QLabel*>())
                if (l->text() == text) return true;
        return false;
    }

    // Brings the page up loaded and visible. Tests that use m_page call this first, except the one
    // that expects loading to fail.
    void openPage() {
        m_stack = std::make_unique<ScreenStack>();
        m_stack->push(new Page(QString()));  // the home screen
        m_page = new TaskSettingsPage(*m_ctx);
        m_stack->push(m_page);
        m_stack->resize(1000, 700);
        m_stack->show();
        // Loading must still be pending here, before the event loop has run. The next line then
        // spins the loop until it finishes, which shows that loading doesn't block the push.
        QVERIFY(m_page->isLoading());
        QTRY_VERIFY(!m_page->isLoading());
        QVERIFY(m_page->isLoaded());
    }
    // Confirms a text dialog the way a user does: type, then Enter.
    static void enter(TextPromptDialog* d, const QString& text) {
        QVERIFY(d);
        // The dialog may be deleted once it closes, which would leave d dangling. The guard turns
        // null in that case, so a deleted dialog and a hidden one both count as closed.
        QPointer<TextPromptDialog> guard(d);
        // setText replaces whatever the field was prefilled with, so the rename dialogs get
        // exactly this text and not an addition to the old name.
        d->field()->setText(text);
        QTest::keyClick(d->field(), Qt::Key_Return);
        QTRY_VERIFY(!guard || !guard->isVisible());
    }
    // Gives an empty string when no snack bar is showing, so a comparison with an expected message
    // also fails if the bar never appeared.
    QString snack() { return m_page->snackBar()->isShowing() ? m_page->snackBar()->text() : QString(); }

private slots:
    // The stores need the folder's path and the context needs the stores, which fixes the order of
    // these three steps.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_stores = std::make_unique<RegisteredStores>(m_dir->path());
        m_ctx = std::make_unique<AppContext>(
            AppContext{*m_stores, m_clock, m_urls, m_files, m_recorder, m_notifications, m_reminders});
    }
    // Tears down from the top: the widgets go while the stores they use still exist, and the
    // stores go before their folder is removed.
    void cleanup() {
        m_stack.reset();
        m_page = nullptr;
        m_stores.reset();
        m_dir.reset();
    }

    // Nothing is added beforehand, so the four tasks come from opening the page on a new store.
    // Other tests rely on this starting set and on Teaching being first.
    void opensOnAnEmptyStoreWithTheFourTasks() {
        openPage();
        QCOMPARE(store().length(), 4);
        const QList<TaskCard*> cards = m_page->cards();
        QCOMPARE(cards.size(), 4);
        QCOMPARE(cards[0]->header()->accessibleName(), QStringLiteral("Teaching"));
        QCOMPARE(cards[3]->header()->accessibleName(), QStringLiteral("Media"));
    }

    void aStoreThatCannotOpenShowsTheFailure() {
        // Another holder of the lock (a second manager over the same folder).
        RegisteredStores other(m_dir->path());
        // Opened before the page exists, so the page's own attempt meets a store already held. The
        // second manager lives to the end of the function and keeps hold of it throughout.
        other.openTyped<TaskCategory>(storenames::TaskCategories);
        m_stack = std::make_unique<ScreenStack>();
        m_page = new TaskSettingsPage(*m_ctx);
        m_stack->push(m_page);
        QTRY_VERIFY(!m_page->isLoading());
        QVERIFY(!m_page->isLoaded());
        QVERIFY2(m_page->errorText().startsWith(QStringLiteral("Failed to load Task Settings: ")),
                 qPrintable(m_page->errorText()));
        // The text must be longer than the prefix, so a message without a reason fails the test.
        QVERIFY(m_page->errorText().size() > QStringLiteral("Failed to load Task Settings: ").size());
        // After a failed load the page refuses to open an editing dialog and returns null.
        QVERIFY(!m_page->openAddTaskDialog());
    }

    void theExpandedCardShowsItsRows() {
        openPage();
        m_page->editor().addActivity(firstTask(), QStringLiteral("Marking"));
        m_page->editor().addActivity(firstTask(), QStringLiteral("Lecturing"));
        // Index 0 is the default activity, so Marking is 1 and Lecturing is 2. Pinning 1 leaves
        // one row of each kind: the locked default, a pinned row and an unpinned one.
        m_page->togglePin(firstTask()->key(), 1);
        // Expansion goes by the task's id, whereas togglePin and the dialogs take its store key.
        m_page->setExpanded(firstTask()->id, true);
        // The rows of the expanded card are there once its pin buttons are.
        QTRY_COMPARE(buttons(firstCard(), "Pin").size(), 1);
        // Fetched after the wait, since the edits above may have replaced earlier cards.
        TaskCard* card = firstCard();
        QVERIFY(card->isExpanded());
        auto tips = [&](const QString& tip) { return buttons(card, tip); };
        QCOMPARE(tips("Cannot unpin default").size(), 1);
        QVERIFY(!tips("Cannot unpin default").first()->isEnabled());
        QCOMPARE(tips("Unpin").size(), 1);
        QCOMPARE(tips("Pin").size(), 1);
        QCOMPARE(tips("Reorder subtasks").size(), 1);
        QCOMPARE(tips("Reorder activities").size(), 1);
        QCOMPARE(tips("Edit colour").size(), 1);
        QStringList texts;
        for (QLabel* l : card->findChildren<QLabel*>()) texts << l->text();
        QVERIFY(texts.contains("Default (always available)"));
        QVERIFY(texts.contains("Pinned to quick chips"));
        QVERIFY(texts.contains("No sub-tasks yet."));
        // The star of an unpinned row pins it; the redraw keeps the card open.
        tips("Pin").first()->click();
        QTRY_VERIFY(store().get(firstTask()->key())->activities[2].isPinnedQuick);
        QTRY_COMPARE(buttons(firstCard(), "Unpin").size(), 2);
        QVERIFY(firstCard()->isExpanded());
    }

    void worksFromTheKeyboard() {
        openPage();
        m_page->editor().addActivity(firstTask(), QStringLiteral("Marking"));
        // Waits until the card shows the new count, the default activity plus Marking, so that the
        // card fetched below isn't replaced by the redraw still due from this edit.
        QTRY_VERIFY(shows(firstCard(), QStringLiteral("0 sub-tasks  \u00b7  2 activities")));
        // QApplication::focusWidget() is tied to the active window, so the stack has to be active
        // before focus can be checked.
        QApplication::setActiveWindow(m_stack.get());
        TaskCard* card = m_page->cards().first();
        card->header()->setFocus();
        QTest::keyClick(card->header(), Qt::Key_Return);
        QVERIFY(card->isExpanded());
        QToolButton* pin = nullptr;
        for (QToolButton* b : card->findChildren<QToolButton*>())
            if (b->toolTip() == QStringLiteral("Pin")) pin = b;
        QVERIFY(pin);
        pin->setFocus();
        QTest::keyClick(pin, Qt::Key_Space);
        QTRY_VERIFY(store().get(firstTask()->key())->activities[1].isPinnedQuick);
        // The redraw replaced the button; the focus stays on its successor.
        QTRY_VERIFY(m_page->cards().first() != card);
        // Read after the new card is in place. The tooltip has changed from Pin to Unpin, which
        // shows that focus is on the rebuilt button of the same row.
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        auto* now = qobject_cast<QToolButton*>(focus);
        QVERIFY(now);
        QCOMPARE(now->toolTip(), QStringLiteral("Unpin"));
    }

    // After a dialog's edit, the focus is back on the control that opened
    // the dialog, not on the back arrow.
    void focusReturnsToTheOpenerAfterADialog() {
        openPage();
        QApplication::setActiveWindow(m_stack.get());
        TaskCard* card = m_page->cards().first();
        card->header()->setFocus();
        QTest::keyClick(card->header(), Qt::Key_Return);
        QPushButton* add = nullptr;
        for (QPushButton* b : card->findChildren<QPushButton*>())
            if (b->toolTip() == QStringLiteral("Add a sub-task")) add = b;
        QVERIFY(add);
        add->setFocus();
        QTest::keyClick(add, Qt::Key_Space);
        // Space on the button has opened the dialog as a child of the page, which is how it is
        // found here. Adding the sub-task then triggers the redraw awaited next.
        enter(m_page->findChild<TextPromptDialog*>(), QStringLiteral("PSY6805"));
        QTRY_VERIFY(m_page->cards().first() != card);
        QApplication::setActiveWindow(m_stack.get());  // the closed dialog's window handed it back
        QTRY_VERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->toolTip(), QStringLiteral("Add a sub-task"));
        // The tooltip alone would also match the same button on another task's card, so this
        // checks that focus is inside the first card.
        QVERIFY(m_page->cards().first()->isAncestorOf(QApplication::focusWidget()));
    }

    void redrawsWhenTheStoreChanges() {
        openPage();
        // Adds straight to the store, past the page's editor, so the fifth card can come only from
        // the page noticing the change. Sort order 9 places it after the starting tasks, which use
        // 0 to 3.
        store().add(std::make_shared<TaskCategory>(QStringLiteral("Outside"), std::nullopt, std::nullopt, std::nullopt,
                                                   std::nullopt, 9));
        QTRY_COMPARE(m_page->cards().size(), 5);
        QCOMPARE(m_page->cards().last()->header()->accessibleName(), QStringLiteral("Outside"));
    }

    void dialogsHaveTheirTitlesAndHints() {
        openPage();
        const StoreKey key = firstTask()->key();
        m_page->editor().addSubTask(firstTask(), QStringLiteral("PSY6805"));
        m_page->editor().addActivity(firstTask(), QStringLiteral("Marking"));
        // One table covers both dialog kinds: for a text prompt, hint is the field's placeholder;
        // for a confirmation, it is the message.
        struct Expect {
            QDialog* dialog;
            QString title;
            QString hint;
            QString confirm;
        };
        // The openers return without waiting for an answer, so building this list leaves the nine
        // dialogs open together. Sub-task index 0 is PSY6805 and activity index 1 is Marking, as
        // index 0 is the default activity.
        const QList<Expect> all{
            {m_page->openAddTaskDialog(), "Add Task Category", "Task name (e.g., Teaching)", "Add"},
            {m_page->openRenameTaskDialog(key), "Rename Task Category", "Task name", "Save"},
            {m_page->openAddSubTaskDialog(key), "Add Sub-task to Teaching", "Sub-task name (e.g., PSY6805)", "Add"},
            {m_page->openRenameSubTaskDialog(key, 0), "Rename Sub-task", "New sub-task name", "Save"},
            {m_page->openAddActivityDialog(key), "Add Activity for Teaching", "Activity label (e.g., Student comms)",
             "Add"},
            {m_page->openRenameActivityDialog(key, 1), "Rename Activity", "New activity label", "Save"},
            {m_page->openDeleteTaskDialog(key), "Delete task category?",
             "Delete \"Teaching\" and all its sub-tasks/activities?", "Delete"},
            {m_page->openDeleteSubTaskDialog(key, 0), "Delete sub-task?", "Delete \"PSY6805\" from Teaching?",
             "Delete"},
            {m_page->openDeleteActivityDialog(key, 1), "Delete activity?", "Delete \"Marking\" from Teaching?",
             "Delete"},
        };
        for (const Expect& e : all) {
            QVERIFY(e.dialog);
            QCOMPARE(e.dialog->windowTitle(), e.title);
            if (auto* t = qobject_cast<TextPromptDialog*>(e.dialog)) {
                QCOMPARE(t->field()->placeholderText(), e.hint);
                QCOMPARE(t->confirmButton()->text(), e.confirm);
                QCOMPARE(t->cancelButton()->text(), QStringLiteral("Cancel"));
            } else {
                auto* c = qobject_cast<ConfirmDialog*>(e.dialog);
                QCOMPARE(c->message(), e.hint);
                QCOMPARE(c->confirmButton()->text(), e.confirm);
            }
            e.dialog->reject();
        }
        // Entry 1 is the task rename dialog, whose field starts with the current name instead of
        // being empty.
        QCOMPARE(qobject_cast<TextPromptDialog*>(all[1].dialog)->field()->text(), QStringLiteral("Teaching"));
    }

    void enterConfirmsAndEscapeCancels() {
        openPage();
        enter(m_page->openAddTaskDialog(), QStringLiteral("  Admin  "));
        QCOMPARE(store().length(), 5);
        QCOMPARE(store().values().last()->name, QStringLiteral("Admin"));
        // The surrounding spaces are trimmed from the name, and the new task takes the next sort
        // order after 0 to 3.
        QCOMPARE(store().values().last()->sortOrder, 4);

        TextPromptDialog* d = m_page->openAddTaskDialog();
        QPointer<TextPromptDialog> guard(d);
        d->field()->setText(QStringLiteral("Never"));
        QTest::keyClick(d->field(), Qt::Key_Escape);
        QTRY_VERIFY(!guard || !guard->isVisible());
        QCOMPARE(store().length(), 5);
    }

    void blankInputClosesAndChangesNothing() {
        openPage();
        const StoreKey key = firstTask()->key();
        // Taken once before the four dialogs, so a write by any of them would show in the
        // comparison at the end.
        const qint64 before = written();
        enter(m_page->openAddTaskDialog(), QStringLiteral("   "));
        enter(m_page->openAddSubTaskDialog(key), QStringLiteral(" "));
        enter(m_page->openAddActivityDialog(key), QStringLiteral("\t"));
        RenameTaskDialog* rename = m_page->openRenameTaskDialog(key);
        // Makes the rename differ in colour, to show that a blank name discards the whole edit and
        // not just the name.
        rename->setColor(QColor(Qt::red));
        enter(rename, QStringLiteral("  "));
        QCOMPARE(written(), before);
        QCOMPARE(firstTask()->name, QStringLiteral("Teaching"));
        QCOMPARE(firstTask()->color, TaskCategory::DefaultColor);
    }

    void renameTaskWritesNameAndOpaqueColour() {
        openPage();
        RenameTaskDialog* d = m_page->openRenameTaskDialog(firstTask()->key());
        // The swatch opens the picker; a dismissed picker leaves the colour.
        d->swatch()->click();
        // The picker is a child of the rename dialog, so it is looked up there and not on the
        // page.
        auto* picker = d->findChild<ColorPickerDialog*>();
        QVERIFY(picker);
        picker->setPickerColor(Qt::red);
        picker->reject();
        QCOMPARE(d->color(), QColor::fromRgb(TaskCategory::DefaultColor));
        // Waits for the dismissed picker to be gone; otherwise the next findChild could return it
        // instead of the new one.
        QTRY_VERIFY(!d->findChild<ColorPickerDialog*>());
        d->swatch()->click();
        picker = d->findChild<ColorPickerDialog*>();
        // Alpha 0x40 is meant to be lost: the swatch shows 11 22 33 fully opaque, and the stored
        // value becomes 0xFF112233.
        picker->setPickerColor(QColor(0x11, 0x22, 0x33, 0x40));
        picker->selectButton()->click();
        QCOMPARE(d->swatch()->color(), QColor(0x11, 0x22, 0x33));
        QCOMPARE(firstTask()->color, TaskCategory::DefaultColor);  // written only on Save
        enter(d, QStringLiteral("Lectures"));
        QCOMPARE(firstTask()->name, QStringLiteral("Lectures"));
        QCOMPARE(firstTask()->color, 0xFF112233u);
    }

    void refusalsShowTheirMessages() {
        openPage();
        const StoreKey key = firstTask()->key();
        // Renaming the default activity opens no dialog.
        QVERIFY(!m_page->openRenameActivityDialog(key, 0));
        QCOMPARE(snack(), QStringLiteral("\"Not Classified\" cannot be renamed."));

        enter(m_page->openAddActivityDialog(key), QStringLiteral("Marking"));
        enter(m_page->openAddActivityDialog(key), QStringLiteral("Lecturing"));
        // Duplicates are compared after trimming and without regard to case, so " marking "
        // collides with "Marking". The list stays at three: the default, Marking and Lecturing.
        enter(m_page->openAddActivityDialog(key), QStringLiteral(" marking "));
        QCOMPARE(snack(), QStringLiteral("That activity already exists."));
        QCOMPARE(firstTask()->activities.size(), 3);

        enter(m_page->openRenameActivityDialog(key, 2), QStringLiteral("MARKING"));
        QCOMPARE(snack(), QStringLiteral("Another activity already has that label."));
        // Index 2 was refused this label because index 1 holds it. Index 1 itself may take it,
        // since a row isn't compared with its own label, and so the case of a label can be
        // changed.
        enter(m_page->openRenameActivityDialog(key, 1), QStringLiteral("MARKING"));
        QCOMPARE(firstTask()->activities[1].label, QStringLiteral("MARKING"));

        // Four more labels bring the list to seven activities, at indexes 0 to 6, one more than
        // can be pinned.
        for (const char* label : {"c", "d", "e", "f"})
            enter(m_page->openAddActivityDialog(key), QString::fromLatin1(label));
        // The default activity already counts as pinned, so pinning 1 to 5 makes 1 + 5 = 6, the
        // limit. Index 6 is then the first to be refused.
        for (int i = 1; i <= 5; ++i) m_page->togglePin(key, i);
        QCOMPARE(TaskCatalogEditor::pinnedCount(*firstTask()), 6);
        m_page->togglePin(key, 6);
        QCOMPARE(snack(), QStringLiteral("Quick chips are limited to 6. Unpin one first."));
        QVERIFY(!firstTask()->activities[6].isPinnedQuick);
    }

    void deleteDialogsRemove() {
        openPage();
        // Removes the second of four tasks, so the remaining sort orders would be 0, 2, 3 if they
        // weren't closed up to 0, 1, 2.
        ConfirmDialog* d = m_page->openDeleteTaskDialog(m_page->editor().arrangeForDisplay()[1]->key());
        d->confirmButton()->click();
        QCOMPARE(store().length(), 3);
        QList<int> orders;
        for (const auto& t : m_page->editor().arrangeForDisplay()) orders << *t->sortOrder;
        QCOMPARE(orders, (QList<int>{0, 1, 2}));
        // The store has changed by now, but the cards follow with the redraw, so this one is
        // polled.
        QTRY_COMPARE(m_page->cards().size(), 3);
        // The default activity has no delete dialog.
        QVERIFY(!m_page->openDeleteActivityDialog(firstTask()->key(), 0));
    }

    // A deleted task comes back from "Undo" in its place with its key; a
    // deleted sub-task with Ctrl+Z, and Ctrl+Shift+Z deletes it again.
    void undoRestoresTasksAndSubTasks() {
        openPage();
        QStringList names;
        for (const auto& t : m_page->editor().arrangeForDisplay()) names << t->name;
        // The key is kept to check that undo restores the same record: a new task with the same
        // name would pass the name comparison but have another key.
        const StoreKey second = m_page->editor().arrangeForDisplay()[1]->key();
        m_page->openDeleteTaskDialog(second)->confirmButton()->click();
        QCOMPARE(snack(), QStringLiteral("Task deleted."));
        QCOMPARE(store().length(), 3);
        m_page->snackBar()->actionButton()->click();
        QCOMPARE(snack(), QStringLiteral("Undone: Task deleted."));
        QStringList back;
        for (const auto& t : m_page->editor().arrangeForDisplay()) back << t->name;
        QCOMPARE(back, names);
        QCOMPARE(m_page->editor().arrangeForDisplay()[1]->key(), second);
        QTRY_COMPARE(m_page->cards().size(), 4);

        // The sub-task steps look the task up by this key, so they don't depend on display order.
        const StoreKey key = firstTask()->key();
        enter(m_page->openAddSubTaskDialog(key), "PSY6805");
        QCOMPARE(m_page->editor().task(key)->subTasks.size(), 1);
        m_page->openDeleteSubTaskDialog(key, 0)->confirmButton()->click();
        QCOMPARE(snack(), QStringLiteral("Sub-task deleted."));
        QVERIFY(m_page->editor().task(key)->subTasks.isEmpty());
        // The keys below are sent to the focused widget, so the window must be active and focus
        // must have come back from the closed dialog to the page.
        m_stack->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_stack.get()));
        QTRY_VERIFY(QApplication::focusWidget() && m_page->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_page->editor().task(key)->subTasks.size(), 1);
        QCOMPARE(m_page->editor().task(key)->subTasks.first().name, QStringLiteral("PSY6805"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(m_page->editor().task(key)->subTasks.isEmpty());
    }

    // This picker belongs to the page, not to the rename dialog, so selecting a colour stores it
    // at once with no Save step.
    void colourPickerRecolours() {
        openPage();
        ColorPickerDialog* d = m_page->openTaskColorPicker(firstTask()->key());
        QCOMPARE(d->selectedColor(), QColor::fromRgb(TaskCategory::DefaultColor));
        d->setPickerColor(QColor(10, 20, 30, 5));
        d->selectButton()->click();
        // 10, 20, 30 are 0A, 14, 1E in hex, and the alpha of 5 is replaced by FF.
        QCOMPARE(firstTask()->color, 0xFF0A141Eu);
        const qint64 before = written();
        m_page->openTaskColorPicker(firstTask()->key())->reject();
        QCOMPARE(written(), before);
    }

    void reorderScreensSaveThroughThePage() {
        openPage();
        ReorderTasksPage* tasks = m_page->openReorderTasks();
        QVERIFY(tasks);
        QCOMPARE(m_stack->top(), tasks);
        QCOMPARE(tasks->title(), QStringLiteral("Reorder Tasks"));
        // The target is a gap counted before the row is taken out: with four rows, 4 means after
        // the last one. Teaching therefore moves from first to last.
        tasks->moveRow(0, 4);
        tasks->saveTextButton()->click();
        QTRY_COMPARE(m_stack->top(), m_page);
        QStringList names;
        for (const auto& t : m_page->editor().arrangeForDisplay()) names << t->name;
        QCOMPARE(names, (QStringList{"Research", "Supervision", "Media", "Teaching"}));

        // A task without sub-tasks: an empty screen that saves an empty list.
        const StoreKey key = firstTask()->key();
        // The first task is now Research because of the reorder just saved, and the titles below
        // depend on that.
        ReorderSubTasksPage* subs = m_page->openReorderSubTasks(key);
        QCOMPARE(subs->title(), QStringLiteral("Reorder Sub-tasks: Research"));
        QCOMPARE(subs->rowIds().size(), 0);
        subs->save();
        QTRY_COMPARE(m_stack->top(), m_page);
        QVERIFY(firstTask()->subTasks.isEmpty());

        m_page->editor().addActivity(firstTask(), QStringLiteral("a"));
        m_page->editor().addActivity(firstTask(), QStringLiteral("b"));
        ReorderActivitiesPage* acts = m_page->openReorderActivities(key);
        QCOMPARE(acts->title(), QStringLiteral("Reorder Activities: Research"));
        QCOMPARE(acts->rowIds().size(), 2);  // the default one is locked outside the list
        // Rows count from the first movable activity, so row 1 is "b", and moving it to 0 puts it
        // before "a". The saved list still begins with the default.
        acts->moveRow(1, 0);
        acts->saveIconButton()->click();
        QTRY_COMPARE(m_stack->top(), m_page);
        QStringList labels;
        for (const ActivityTag& a : firstTask()->activities) labels << a.label;
        QCOMPARE(labels, (QStringList{"Not Classified", "b", "a"}));
    }

    // Leaves with an unsaved move by Escape, then leaves an untouched screen by the back button;
    // neither may write.
    void leavingAReorderScreenWritesNothing() {
        openPage();
        const qint64 before = written();
        ReorderTasksPage* tasks = m_page->openReorderTasks();
        tasks->moveRow(0, 4);
        QTest::keyClick(tasks->list(), Qt::Key_Escape);
        QTRY_COMPARE(m_stack->top(), m_page);
        ReorderSubTasksPage* subs = m_page->openReorderSubTasks(firstTask()->key());
        subs->backButton()->click();
        QTRY_COMPARE(m_stack->top(), m_page);
        QCOMPARE(written(), before);
        // Teaching still comes first, so the abandoned move didn't alter the displayed order
        // either.
        QCOMPARE(firstTask()->name, QStringLiteral("Teaching"));
    }
};

// Supplies main() with an application object and runs the private slots as tests. The moc include
// below is needed because the Q_OBJECT class is defined in a .cpp file, not a header.
QTEST_MAIN(TestTaskSettingsPage)
#include "tst_tasksettingspage.moc"
