/*
 * Drives the to-do list screen as a user would, with clicks and key presses on its real widgets,
 * and checks what the screen then shows and what its store then holds. Before each test a new
 * screen context with a fixed clock replaces the last one, so tests share no tasks. A test opens a
 * page on that context, waits until loading has ended, acts through the buttons, dialogs and keys,
 * and compares titles, labels and focus. Faults are set up at the store or on disk: one before the
 * page opens, to make loading fail, and one after, to make a write fail.
 */
#include "model/datetext.h"
#include "store/apperror.h"
#include "store/value.h"
#include "support/tempstores.h"
#include "todo/tododialogs.h"
#include "todo/todolistpage.h"
#include "todo/todorow.h"
#include "ui/dayheaderrow.h"
#include "ui/floatingactionbutton.h"
#include "ui/snackbar.h"
#include "ui/theme.h"

#include <QAccessible>
#include <QApplication>

#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {
// Returns the titles in display order, so that one comparison checks both which tasks are listed
// and how they are sorted.
QStringList titles(const ToDoListPage& page) {
    QStringList out;
    for (TodoRow* row : page.rows()) out << row->titleLabel()->text();
    return out;
}
}  // namespace

class TestToDoListPage : public QObject {
    Q_OBJECT

    std::unique_ptr<ScreenContext> m_screen;  // new for each test

    // Returns null when the window is not exposed or loading takes longer than 5 seconds. QVERIFY
    // cannot be used here because it returns without a value, so each caller checks the pointer
    // itself. A load that fails also ends the wait, which lets the error test use this helper too.
    std::unique_ptr<ToDoListPage> openPage() {
        auto page = std::make_unique<ToDoListPage>(m_screen->context);
        page->resize(800, 600);
        page->show();
        if (!QTest::qWaitForWindowExposed(page.get())) return nullptr;
        if (!QTest::qWaitFor([&] { return !page->state().isLoading(); }, 5000)) return nullptr;
        return page;
    }

    // The index is the position in the priority box: 0 is High, 1 Moderate and 2 Low. The final
    // wait lets the dialog go away before the caller looks at the rows or opens another one. A
    // failed check in here leaves only this helper; the calling test goes on.
    void addThroughDialog(ToDoListPage& page, const QString& text, int priorityIndex) {
        QTest::mouseClick(page.addButton(), Qt::LeftButton);
        TodoTaskDialog* dialog = page.taskDialog();
        QVERIFY(dialog && dialog->isVisible());
        QTest::keyClicks(dialog->taskField(), text);
        dialog->priorityBox()->setCurrentIndex(priorityIndex);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(!page.taskDialog());
    }

private slots:
    void init() {
        // Destroys the old context before the new one is built. With the assignment alone, both
        // would exist for a moment, because the new object is made first.
        m_screen.reset();
        // The expected texts depend on this day: "10 Mar 2026" is "Today", and a stored task needs
        // the dateKey 2026-03-10 to be listed on it.
        m_screen = std::make_unique<ScreenContext>(QDateTime(QDate(2026, 3, 10), QTime(10, 30)));
    }

    void emptyDay() {
        auto page = openPage();
        QVERIFY(page);
        QCOMPARE(page->title(), QStringLiteral("To-Do List"));
        QCOMPARE(page->pickDateButton()->toolTip(), QStringLiteral("Pick date (P)"));
        QCOMPARE(page->addButton()->toolTip(), QStringLiteral("Add Task (N)"));
        QCOMPARE(page->dayHeader()->previousButton()->toolTip(), QStringLiteral("Previous day (Left)"));
        QVERIFY(page->pickDateButton()->isEnabled());
        QCOMPARE(page->addButton()->text(), QStringLiteral("Add Task"));
        QVERIFY(page->addButton()->isVisible());
        QCOMPARE(page->dayHeader()->dateText(), QStringLiteral("10 Mar 2026"));
        QCOMPARE(page->dayHeader()->todayText(), QStringLiteral("Today"));
        QCOMPARE(page->progressLabel()->text(), QStringLiteral("0 / 0 completed"));
        // With no tasks, 0 of 0 does not count as all done.
        QVERIFY(!page->allDoneBadge()->isVisible());
        QVERIFY(page->emptyLabel()->isVisible());
        QCOMPARE(page->emptyLabel()->text(),
                 QStringLiteral("No tasks for this day.\nTap \u201CAdd Task\u201D to create one."));
    }

    // Add, edit, toggle and delete, each through the widgets.
    void addEditToggleDelete() {
        auto page = openPage();
        QVERIFY(page);

        // A blank task keeps the dialog open.
        QTest::mouseClick(page->addButton(), Qt::LeftButton);
        TodoTaskDialog* dialog = page->taskDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Add task"));
        QCOMPARE(dialog->taskField()->placeholderText(), QStringLiteral("e.g., Mark PSY2204 reports"));
        QCOMPARE(dialog->priorityBox()->currentText(), QStringLiteral("Moderate"));
        QCOMPARE(dialog->confirmButton()->text(), QStringLiteral("Add"));
        // Three spaces are typed, not nothing, so a check for an empty string alone would let this
        // task through.
        QTest::keyClicks(dialog->taskField(), QStringLiteral("   "));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!page->taskDialog());
        QVERIFY(page->rows().isEmpty());

        // The low task is added first, so the order checked below must come from the priority and
        // not from the order of adding. The spaces around its title are there to show that they
        // are trimmed.
        addThroughDialog(*page, QStringLiteral("  Low one "), 2);
        addThroughDialog(*page, QStringLiteral("High one"), 0);
        QCOMPARE(titles(*page), QStringList({"High one", "Low one"}));
        QCOMPARE(page->rows()[0]->badge()->text(), QStringLiteral("High"));
        QCOMPARE(page->progressLabel()->text(), QStringLiteral("0 / 2 completed"));

        // Edit the low one into a moderate one.
        QTest::mouseClick(page->rows()[1]->editButton(), Qt::LeftButton);
        // Fetched again, as the dialog from the start of the test has closed and its pointer must
        // not be used any more.
        dialog = page->taskDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Edit task"));
        QCOMPARE(dialog->taskField()->text(), QStringLiteral("Low one"));
        QCOMPARE(dialog->priorityBox()->currentText(), QStringLiteral("Low"));
        QCOMPARE(dialog->confirmButton()->text(), QStringLiteral("Save"));
        dialog->taskField()->setText(QStringLiteral(" Renamed "));
        dialog->priorityBox()->setCurrentIndex(1);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(!page->taskDialog());
        QCOMPARE(titles(*page), QStringList({"High one", "Renamed"}));
        QCOMPARE(page->rows()[1]->badge()->text(), QStringLiteral("Moderate"));

        // A click on the row ticks it off and sends it to the end; Space on
        // the focused row ticks the other.
        QTest::mouseClick(page->rows()[0], Qt::LeftButton, {}, QPoint(200, 10));
        // The completed High task now stands behind the open Moderate one, so completion counts
        // before priority. Rows are looked up by index again after each change because an index
        // can then mean another task: row 0 is now "Renamed".
        QCOMPARE(titles(*page), QStringList({"Renamed", "High one"}));
        QVERIFY(page->rows()[1]->completedLabel());
        QCOMPARE(page->rows()[1]->completedLabel()->text(), QStringLiteral("Completed!"));
        QVERIFY(page->rows()[1]->titleLabel()->font().strikeOut());
        // One of two tasks is done, which is not enough for the badge.
        QVERIFY(!page->allDoneBadge()->isVisible());
        page->rows()[0]->setFocus();
        QTest::keyClick(page->rows()[0], Qt::Key_Space);
        QCOMPARE(page->progressLabel()->text(), QStringLiteral("2 / 2 completed"));
        QVERIFY(page->allDoneBadge()->isVisible());
        QCOMPARE(page->allDoneBadge()->text(), QStringLiteral("All done!"));

        // Delete by button, then by the key on the focused row.
        QTest::mouseClick(page->rows()[0]->deleteButton(), Qt::LeftButton);
        QCOMPARE(page->rows().size(), 1);
        page->rows()[0]->setFocus();
        QTest::keyClick(page->rows()[0], Qt::Key_Delete);
        QVERIFY(page->rows().isEmpty());
        // Checks the store as well as the list, since a row could vanish from view while its
        // record stayed behind.
        QVERIFY(m_screen->stores.store(QStringLiteral("todoItems")).isEmpty());
    }

    // A deleted task comes back from the snack bar's "Undo" under its id;
    // ticking off is undone and redone with the keys alone, and takes the
    // button from a message about an older change.
    void undoBringsTasksBack() {
        auto page = openPage();
        QVERIFY(page);
        addThroughDialog(*page, "Mark reports", 0);
        Store& store = m_screen->stores.store(QStringLiteral("todoItems"));
        // The store holds just this one task, so the first key is its key. It is kept to show
        // later that undo restores the record under the same key and not as a new one.
        const StoreKey key = store.keys().first();
        // QApplication::focusWidget(), used below, is null unless a window of the application is
        // active.
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        page->rows()[0]->setFocus();
        QTest::keyClick(page->rows()[0], Qt::Key_Space);
        QCOMPARE(page->progressLabel()->text(), QStringLiteral("1 / 1 completed"));
        QTest::keyClick(page->rows()[0], Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(page->progressLabel()->text(), QStringLiteral("0 / 1 completed"));
        QCOMPARE(page->snackBar()->text(), QStringLiteral("Undone."));
        // Sent to whatever widget has the focus after the undo, so that redo is tested without
        // first putting the focus somewhere.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(page->progressLabel()->text(), QStringLiteral("1 / 1 completed"));

        QTest::mouseClick(page->rows()[0]->deleteButton(), Qt::LeftButton);
        QVERIFY(page->rows().isEmpty());
        QCOMPARE(page->snackBar()->text(), QStringLiteral("Task deleted."));
        QTest::mouseClick(page->snackBar()->actionButton(), Qt::LeftButton);
        QCOMPARE(titles(*page), QStringList{"Mark reports"});
        QCOMPARE(store.keys(), QList<StoreKey>{key});
        // The task was completed when it was deleted, and it comes back completed.
        QCOMPARE(page->progressLabel()->text(), QStringLiteral("1 / 1 completed"));

        // The new task is open and "Mark reports" is completed, so the new one is row 0 and is the
        // one deleted next.
        addThroughDialog(*page, "Plan term", 0);
        QTest::mouseClick(page->rows()[0]->deleteButton(), Qt::LeftButton);
        QCOMPARE(titles(*page), QStringList{"Mark reports"});
        QVERIFY(page->snackBar()->actionButton()->isVisible());
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        page->rows()[0]->setFocus();
        QTest::keyClick(page->rows()[0], Qt::Key_Space);  // opened again, no message of its own
        QCOMPARE(page->snackBar()->text(), QStringLiteral("Task deleted."));
        QVERIFY(!page->snackBar()->actionButton()->isVisible());
        // Undo goes back from the newest change. The first Ctrl+Z completes "Mark reports" again,
        // from 0 / 1 to 1 / 1; the second brings back "Plan term", which makes two rows. Only the
        // deletion had a message, so only its undo names one.
        QTest::keyClick(page.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(page->progressLabel()->text(), QStringLiteral("1 / 1 completed"));
        QTest::keyClick(page.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(page->snackBar()->text(), QStringLiteral("Undone: Task deleted."));
        QCOMPARE(page->rows().size(), 2);
    }

    // After an edit, wherever it was started (Enter on the row or its pencil),
    // the focus is back on the edited row; a stored priority the dialog does
    // not offer survives an edit of the title only.
    void editKeepsTheFocusAndTheStoredPriority() {
        auto page = openPage();
        QVERIFY(page);
        // Written straight to the store because the dialog has no "urgent" to choose. The dateKey
        // is the day the page shows, and the id equals the key it is stored under.
        const ValueMap urgent{{Value("id"), Value("1")},
                              {Value("title"), Value("Call the dean")},
                              {Value("dateKey"), Value("2026-03-10")},
                              {Value("priority"), Value("urgent")},
                              {Value("completed"), Value(false)},
                              {Value("createdAt"), Value(qint64(1))}};
        m_screen->stores.open(QStringLiteral("todoItems")).put(QStringLiteral("1"), Value(urgent));
        addThroughDialog(*page, QStringLiteral("Mark reports"), 0);
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        // The unknown priority is listed behind High, which keeps the edited task at row 1
        // throughout the loop below.
        QCOMPARE(titles(*page), QStringList({"Mark reports", "Call the dean"}));
        // Icon buttons speak their action and their item.
        for (auto [button, name] : {std::pair{page->rows()[0]->editButton(), "Edit Mark reports"},
                                    std::pair{page->rows()[0]->deleteButton(), "Delete Mark reports"},
                                    std::pair{page->dayHeader()->nextButton(), "Next day"}})
            QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), QString(name));

        // The first round opens the dialog with Enter on the row, the second with Space on the
        // pencil button. The title gets longer in the first round and is set back in the second,
        // so both rounds save a real change.
        for (bool byKey : {true, false}) {
            TodoRow* row = page->rows()[1];
            if (byKey) {
                row->setFocus();
                QTRY_VERIFY(row->hasFocus());
                QTest::keyClick(row, Qt::Key_Return);
            } else {
                row->editButton()->setFocus();
                QTest::keyClick(row->editButton(), Qt::Key_Space);
            }
            TodoTaskDialog* dialog = page->taskDialog();
            QVERIFY(dialog);
            // The box shows the stored text although it is not one of its usual choices; otherwise
            // saving would replace it with one of them.
            QCOMPARE(dialog->priorityBox()->currentText(), QStringLiteral("urgent"));
            dialog->taskField()->setText(byKey ? QStringLiteral("Call the dean today")
                                               : QStringLiteral("Call the dean"));
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
            QTRY_VERIFY(!page->taskDialog());
            QCOMPARE(m_screen->stores.open(QStringLiteral("todoItems"))
                         .get(QStringLiteral("1"))
                         .mapValue("priority")
                         .toText(),
                     QStringLiteral("urgent"));
            // The window's focus (it comes back active on the desktop).
            QTRY_COMPARE(page->focusWidget(), static_cast<QWidget*>(page->rows()[1]));
            // The check above reads the focus kept inside the page's window, which exists even
            // while the window is inactive. The application's focus widget can be compared only
            // once the window is active again.
            page->activateWindow();
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(page->rows()[1]));
        }
    }

    // The screen and its dialogs draw text 1.25 times the normal size, also
    // under the theme's style sheet.
    void largeText() {
        // Applies to the whole application, which all tests share, so the style sheet is taken off
        // again at the end.
        theme::apply(*qApp);
        auto page = openPage();
        QVERIFY(page);
        // Read after the theme is applied, so that the expected sizes start from the font then in
        // force.
        const double normal = QApplication::font().pointSizeF();
        QCOMPARE(page->progressLabel()->font().pointSizeF(), normal * 1.25);
        QCOMPARE(page->dayHeader()->findChild<QLabel*>(QStringLiteral("DayHeaderDate"))->font().pointSizeF(),
                 normal * 1.25);
        QTest::mouseClick(page->addButton(), Qt::LeftButton);
        QVERIFY(page->taskDialog());
        QCOMPARE(page->taskDialog()->taskField()->font().pointSizeF(), normal * 1.25);
        // The heading has its own base size of 14 points instead of the application's, so 17.5 is
        // expected.
        QCOMPARE(page->taskDialog()->findChild<QLabel*>(QStringLiteral("DialogHeading"))->font().pointSizeF(),
                 14 * 1.25);
        page->taskDialog()->reject();
        qApp->setStyleSheet(QString());
    }

    void dayPagingAndPicker() {
        auto page = openPage();
        QVERIFY(page);
        QTest::mouseClick(page->dayHeader()->previousButton(), Qt::LeftButton);
        QCOMPARE(page->dayHeader()->dateText(), QStringLiteral("9 Mar 2026"));
        // Away from the current day the "Today" text is empty.
        QCOMPARE(page->dayHeader()->todayText(), QString());
        // From 9 March two steps lead over the 10th to the 11th, so paging is checked on both
        // sides of today.
        QTest::keyClick(page.get(), Qt::Key_Right);
        QTest::keyClick(page.get(), Qt::Key_Right);
        QCOMPARE(page->dayHeader()->dateText(), QStringLiteral("11 Mar 2026"));

        QTest::mouseClick(page->pickDateButton(), Qt::LeftButton);
        DatePickerDialog* picker = page->datePicker();
        QVERIFY(picker);
        QCOMPARE(picker->calendar()->minimumDate(), QDate(2020, 1, 1));
        QCOMPARE(picker->calendar()->maximumDate(), QDate(2100, 1, 1));
        // The picker starts at the day on the page, the 11th, and not at today, the 10th.
        QCOMPARE(picker->calendar()->selectedDate(), QDate(2026, 3, 11));
        picker->calendar()->setSelectedDate(QDate(2027, 2, 1));
        QTest::mouseClick(picker->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(page->dayHeader()->dateText(), QStringLiteral("1 Feb 2027"));
    }

    // A store that cannot be written shows why instead of failing silently.
    void failingWriteShowsASnackBar() {
        auto page = openPage();
        QVERIFY(page);
        // Set only after the page has loaded, so that just the write fails. The text of the thrown
        // error must turn up behind the snack bar's own prefix.
        m_screen->stores.store(QStringLiteral("todoItems")).setAppendFaultForTesting([] {
            throw AppError("disk full");
        });
        // The helper waits for the dialog to close, so this also shows that a failed save does not
        // keep it open.
        addThroughDialog(*page, QStringLiteral("Lost?"), 0);
        QVERIFY(page->snackBar()->isShowing());
        QCOMPARE(page->snackBar()->text(), QStringLiteral("Could not add the task: disk full"));
        QVERIFY(page->rows().isEmpty());
    }

    void failingOpenShowsTheError() {
        // Must come before the page opens: a directory with this name in the screen's folder makes
        // loading the list fail.
        QVERIFY(QDir(m_screen->path()).mkpath(QStringLiteral("todoitems.plum")));
        auto page = openPage();
        QVERIFY(page);
        QVERIFY(page->errorLabel()->isVisible());
        // Only the prefix is compared, as the reason after it is left open.
        QVERIFY(page->errorLabel()->text().startsWith(QStringLiteral("Failed to load to-do list: ")));
        QVERIFY(!page->addButton()->isVisible());
    }
};

// Creates the QApplication the widgets need and runs the private slots as tests, with init()
// before each. The moc include below is needed because the Q_OBJECT class is defined in a source
// file and not in a header.
QTEST_MAIN(TestToDoListPage)
#include "tst_todolistpage.moc"
