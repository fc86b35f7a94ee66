/*
 * Drives the task entry dialog and the time range dialog as a user would, through their combos,
 * chips, buttons and keys, then reads back the texts, the selection and the action.
 * TaskEntryDialog cases fill selection() where they need starting values and then call redraw(),
 * which brings the widgets in line with it. The helpers turn a choice in a combo or a picked time
 * into the matching user action. The task fixture is rebuilt before each test and each data row,
 * so no case sees another's changes.
 */
#include "time/activitychooser.h"
#include "time/taskentrydialog.h"
#include "time/timerangedialog.h"
#include "ui/chip.h"
#include "ui/confirmdialog.h"
#include "ui/timepickerdialog.h"

#include "model/taskcategory.h"

#include "../platform/zonescope.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using Mode = TaskEntryDialog::Mode;
using Action = TaskEntryDialog::Action;

class TestEntryDialogs : public QObject {
    Q_OBJECT

private:
    TaskList tasks;
    const QDateTime two{QDate(2026, 3, 10), QTime(14, 0)};

    // setCurrentIndex() alone does not emit activated(), which Qt keeps for choices made by the
    // user, so it is emitted by hand. A text that is not in the list fails the test here, but
    // QVERIFY2 returns only from this helper.
    static void choose(QComboBox* combo, const QString& text) {
        const int i = combo->findText(text);
        QVERIFY2(i >= 0, qPrintable(text));
        combo->setCurrentIndex(i);
        emit combo->activated(i);
    }
    // Keeps the order of chips(), so callers can compare whole rows. The More chip is not part of
    // chips() and never turns up in the result.
    static QStringList chipTexts(const TaskEntryDialog& d, bool checkedOnly = false) {
        QStringList out;
        for (Chip* c : d.chips())
            if (!checkedOnly || c->isChecked()) out << c->text();
        return out;
    }
    // Call it after clicking the start or end button, since that click opens the picker. The time
    // is confirmed through OK and so takes the same way into the selection as a user's; a null
    // picker fails the test instead of crashing it.
    static void pickTime(TimePickerDialog* picker, QTime t) {
        QVERIFY(picker);
        picker->setTime(t);
        picker->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }

private slots:
    // Research gets eight activities, Writing and seven extras, more than the quick chips can
    // show. Admin gets none, which tests that a task still offers its default activity.
    void init() {
        // Sorted by sort order: Admin (0) comes before Research (1).
        QList<ActivityTag> many{ActivityTag("Writing", QStringLiteral("r-w"))};
        for (int i = 1; i <= 7; ++i)
            many.append(ActivityTag(QStringLiteral("Extra %1").arg(i), QStringLiteral("r-x%1").arg(i)));
        // The list order differs from the drop-down order on purpose of the sort values: tasks[0]
        // is Research and tasks[1] is Admin, while Admin is item 0 in the combo.
        tasks = {std::make_shared<TaskCategory>("Research", QStringLiteral("task-r"), 0xFF5C6BC0u,
                                                QList<SubTaskItem>{SubTaskItem("Grant X", QStringLiteral("r-g")),
                                                                   SubTaskItem("Grant Y", QStringLiteral("r-y"))},
                                                many, 1),
                 std::make_shared<TaskCategory>("Admin", QStringLiteral("task-a"), std::nullopt,
                                                QList<SubTaskItem>{SubTaskItem("Inbox", QStringLiteral("a-i"))},
                                                std::nullopt, 0)};
    }

    // Before a task is chosen there is nothing to pick from: the combo has no current item, the
    // sub-task combo is hidden and there are no chips. Choosing a task alone is enough to start,
    // because it also sets that task's default activity.
    void pickerStartsWithDefaultActivity() {
        TaskEntryDialog d(Mode::Picker, tasks);
        d.redraw();
        QCOMPARE(d.windowTitle(), QStringLiteral("Select Task, Sub-task, Activity"));
        QCOMPARE(d.confirmButton()->text(), QStringLiteral("Start"));
        // The accessors return null for buttons that the mode does not have, so code shared
        // between modes must check the mode before using them.
        QVERIFY(!d.startButton());
        QVERIFY(!d.deleteButton());
        QCOMPARE(d.taskCombo()->currentIndex(), -1);
        QCOMPARE(d.taskCombo()->placeholderText(), QStringLiteral("Select Task"));
        QCOMPARE(d.taskCombo()->itemText(0), QStringLiteral("Admin"));
        QVERIFY(d.subTaskCombo()->isHidden());
        QVERIFY(d.chips().isEmpty());
        choose(d.taskCombo(), "Research");
        d.confirmButton()->click();
        QCOMPARE(d.action(), Action::Save);
        QCOMPARE(d.selection().taskId, std::optional<QString>("task-r"));
        QCOMPARE(d.selection().activityId, std::optional<QString>(tasks[0]->defaultActivityId()));
        // The fixture never lists this activity; the category itself puts its default at index 0,
        // ahead of Writing.
        QCOMPARE(tasks[0]->activities[0].label, QStringLiteral("Not Classified"));
    }

    void choosingAnotherTaskClearsSubTaskAndActivity() {
        TaskEntryDialog d(Mode::Picker, tasks);
        d.redraw();
        choose(d.taskCombo(), "Research");
        QVERIFY(!d.subTaskCombo()->isHidden());
        QCOMPARE(d.subTaskCombo()->placeholderText(), QStringLiteral("Select Sub-task (optional)"));
        // The placeholder is not an item, so the count is just Grant X and Grant Y.
        QCOMPARE(d.subTaskCombo()->count(), 2);
        choose(d.subTaskCombo(), "Grant Y");
        d.chips()[1]->click();  // Writing
        QCOMPARE(d.selection().activityId, std::optional<QString>("r-w"));
        QCOMPARE(chipTexts(d, true), QStringList{"Writing"});
        choose(d.taskCombo(), "Admin");
        QVERIFY(!d.selection().subTaskId);
        QCOMPARE(d.subTaskCombo()->currentIndex(), -1);
        // The sub-task becomes empty but the activity does not: r-w belongs to Research, so
        // Admin's default takes its place.
        QCOMPARE(d.selection().activityId, std::optional<QString>(tasks[1]->defaultActivityId()));
        QCOMPARE(chipTexts(d), QStringList{"Not Classified"});
    }

    void quickChipsAndMore() {
        TaskEntryDialog d(Mode::Picker, tasks);
        d.redraw();
        choose(d.taskCombo(), "Research");
        // Six of the nine activities appear as quick chips, in catalogue order with the default
        // first. The rest can be reached only through the More chip.
        QCOMPARE(chipTexts(d), (QStringList{"Not Classified", "Writing", "Extra 1", "Extra 2", "Extra 3", "Extra 4"}));
        QCOMPARE(d.moreChip()->text(), QString::fromUtf8("More\u2026"));
        d.moreChip()->click();
        ActivityChooser* chooser = d.activityChooser();
        QVERIFY(chooser);
        // Nine is the default, Writing and Extra 1 to 7. Extra n therefore sits at index n + 1,
        // which puts Extra 7 at 8.
        QCOMPARE(chooser->chips().size(), 9);
        QCOMPARE(chooser->chips()[0]->isChecked(), true);  // the current activity
        chooser->chips()[8]->click();                      // Extra 7
        QCOMPARE(d.selection().activityId, std::optional<QString>("r-x7"));
        QVERIFY(chipTexts(d, true).isEmpty());  // chosen, though no quick chip shows it
        // QTRY_VERIFY runs the event loop while it waits, so the chooser may go away some time
        // after the click has returned.
        QTRY_VERIFY(!d.activityChooser());
    }

    // The picker accepts a start without a task and still reports Save, so whoever reads the
    // selection must expect an empty taskId. Manual mode refuses the same click, as
    // saveWithoutTaskStaysOpen() shows.
    void pickerStartWithoutTaskReturnsNoTask() {
        TaskEntryDialog d(Mode::Picker, tasks);
        d.redraw();
        d.confirmButton()->click();
        QCOMPARE(d.action(), Action::Save);
        QVERIFY(!d.selection().taskId);
    }

    // The end must be later than the start; if it is not, it becomes the start plus 30 minutes.
    // Moving the start from 14:00 to 15:00 passes the end at 14:30, which becomes 15:30, and an
    // end of 14:45 is then turned into 15:30 as well.
    void manualTimesKeepHalfHourRule() {
        TaskEntryDialog d(Mode::Manual, tasks);
        d.selection().start = two;
        d.selection().end = two.addSecs(1800);
        d.redraw();
        QCOMPARE(d.windowTitle(), QStringLiteral("Manual entry"));
        QCOMPARE(d.startButton()->text(), QStringLiteral("Start: 2:00 PM"));
        QCOMPARE(d.endButton()->text(), QStringLiteral("End: 2:30 PM"));
        d.startButton()->click();
        QCOMPARE(d.timePicker()->time(), QTime(14, 0));
        pickTime(d.timePicker(), QTime(15, 0));
        QCOMPARE(d.startButton()->text(), QStringLiteral("Start: 3:00 PM"));
        QCOMPARE(d.endButton()->text(), QStringLiteral("End: 3:30 PM"));
        d.endButton()->click();
        pickTime(d.timePicker(), QTime(14, 45));
        QCOMPARE(d.endButton()->text(), QStringLiteral("End: 3:30 PM"));
        d.endButton()->click();
        pickTime(d.timePicker(), QTime(16, 10));
        // A valid end is kept to the minute. The rule sets a fallback of half an hour, not a
        // minimum length or a half-hour grid.
        QCOMPARE(d.selection().end, QDateTime(two.date(), QTime(16, 10)));
        // A cancelled picker changes nothing.
        d.startButton()->click();
        // setTime() changes only the picker's own value; the dialog takes it over on OK, so after
        // reject() the start is still 15:00.
        d.timePicker()->setTime(QTime(9, 0));
        d.timePicker()->reject();
        QCOMPARE(d.selection().start, QDateTime(two.date(), QTime(15, 0)));
    }

    // A start picked inside the spring-forward gap becomes the time after it
    // that the store will give back, never an invalid date-time.
    void timeInTheSpringForwardGap_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("day");
        // Both zones jump from 2:00 to 3:00, but on different dates, so a gap tied to one zone or
        // one day would not pass both rows.
        QTest::newRow("Berlin") << QByteArray("Europe/Berlin") << QDate(2026, 3, 29);
        QTest::newRow("New York") << QByteArray("America/New_York") << QDate(2026, 3, 8);
    }
    void timeInTheSpringForwardGap() {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, day);
        // The row's zone must be in place before the date-times below are built, because they are
        // local times and 2:30 is missing only in that zone on that day.
        ZoneScope scope(zone);
        TaskEntryDialog d(Mode::Manual, tasks);
        d.selection().start = QDateTime(day, QTime(1, 0));
        d.selection().end = QDateTime(day, QTime(1, 30));
        d.redraw();
        d.startButton()->click();
        pickTime(d.timePicker(), QTime(2, 30));
        QVERIFY(d.selection().start.isValid());
        // 2:30 lies half an hour into the gap and comes out half an hour after it, at 3:30. The
        // old end of 1:30 is no longer after the start, so the 30-minute rule moves it to 4:00.
        QCOMPARE(d.selection().start, QDateTime(day, QTime(3, 30)));
        QCOMPARE(d.startButton()->text(), QStringLiteral("Start: 3:30 AM"));
        QCOMPARE(d.selection().end, QDateTime(day, QTime(4, 0)));
    }

    // The picker shows AM/PM in the app's language, whatever the system's is.
    void timePickerSpeaksEnglish() {
        // A default QLocale copies the current default, which is put back before the comparison: a
        // failing QCOMPARE returns at once and would otherwise leave Korean set for later tests.
        // Korean has its own words for AM and PM, so a picker that followed the default would show
        // another text.
        const QLocale system;
        QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
        TimePickerDialog picker(QStringLiteral("Start"), QTime(14, 5));
        QLocale::setDefault(system);
        QCOMPARE(picker.editor()->text(), QStringLiteral("2:05 PM"));
    }

    // The dialogs open on the task list, Tab goes in reading order, and the
    // chosen chip shows when it has the focus.
    void keyboardOrderAndFocus_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("picker") << int(Mode::Picker);
        QTest::newRow("manual") << int(Mode::Manual);
        QTest::newRow("edit") << int(Mode::Edit);
    }
    void keyboardOrderAndFocus() {
        QFETCH(int, mode);
        TaskEntryDialog d(Mode(mode), tasks);
        d.selection().start = two;
        d.selection().end = two.addSecs(1800);
        d.selection().chooseTask(QStringLiteral("task-r"));
        d.selection().chooseActivity(QStringLiteral("r-w"));
        d.redraw();
        d.open();
        // A widget gets the keyboard focus only in an active window, so the focus checks must wait
        // for this.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QTRY_COMPARE(QApplication::focusWidget(), d.taskCombo());

        QList<QWidget*> expected;
        // The time buttons come before the task list in Tab order, although the dialog opens with
        // the focus on the task list. The mode checks also keep null buttons out of the list.
        if (Mode(mode) != Mode::Picker) expected << d.startButton() << d.endButton();
        expected << d.taskCombo() << d.subTaskCombo();
        for (Chip* c : d.chips()) expected << c;
        expected << d.moreChip();
        if (Mode(mode) == Mode::Edit) expected << d.deleteButton();
        expected << d.cancelButton() << d.confirmButton();
        QList<QWidget*> chain;
        QWidget* w = expected.first();
        // The focus chain is a ring that also holds labels, hidden widgets and others that Tab
        // skips, so those are filtered out. The walk starts at the first expected widget to line
        // both lists up. Edit mode has the longest list with 14 widgets, so the limit of 40 leaves
        // room and still ends a walk that collects too much.
        do {
            if (w->isVisibleTo(&d) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) chain << w;
            w = w->nextInFocusChain();
        } while (w != expected.first() && chain.size() < 40);
        QCOMPARE(chain, expected);

        Chip* chosen = nullptr;
        for (Chip* c : d.chips())
            if (c->isChecked()) chosen = c;
        QVERIFY(chosen);
        // The chip is already checked in both pictures and the task list has the focus during the
        // first, so a difference must come from the focus.
        const QImage unfocused = chosen->grab().toImage();
        chosen->setFocus();
        QTRY_VERIFY(chosen->hasFocus());
        QVERIFY(chosen->grab().toImage() != unfocused);
    }

    void saveWithoutTaskStaysOpen() {
        TaskEntryDialog d(Mode::Manual, tasks);
        d.selection().start = two;
        d.selection().end = two.addSecs(1800);
        d.redraw();
        d.open();
        // The spy records only signals sent after it is built, so it must come before the click.
        QSignalSpy messages(&d, &TaskEntryDialog::message);
        d.confirmButton()->click();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages[0][0].toString(), QStringLiteral("Select a task first."));
        QVERIFY(d.isVisible());
        // Cancel is what action() reports as long as nothing has been saved or deleted, so a
        // refused save looks the same to the caller as closing the dialog.
        QCOMPARE(d.action(), Action::Cancel);
    }

    // Delete takes two steps: the button only opens a question, and the action changes and the
    // dialog closes only when that question is confirmed.
    void editShowsEntryAndDeletesAfterAsking() {
        TaskEntryDialog d(Mode::Edit, tasks);
        d.selection().start = two;
        d.selection().end = two.addSecs(1800);
        d.selection().taskId = QStringLiteral("task-r");
        d.selection().subTaskId = QStringLiteral("r-g");
        d.selection().activityId = QStringLiteral("r-w");
        d.redraw();
        d.open();
        QCOMPARE(d.windowTitle(), QStringLiteral("Edit entry"));
        QCOMPARE(d.taskCombo()->currentText(), QStringLiteral("Research"));
        QCOMPARE(d.subTaskCombo()->currentText(), QStringLiteral("Grant X"));
        QCOMPARE(chipTexts(d, true), QStringList{"Writing"});
        d.deleteButton()->click();
        QVERIFY(d.deleteQuestion());
        QVERIFY(d.isVisible());
        // Cancel is the default button of the question, so a stray Enter keeps the entry.
        QVERIFY(d.deleteQuestion()->cancelButton()->isDefault());
        QVERIFY(!d.deleteQuestion()->confirmButton()->isDefault());
        d.deleteQuestion()->cancelButton()->click();
        QVERIFY(d.isVisible());
        QCOMPARE(d.action(), Action::Cancel);
        d.deleteButton()->click();
        // The question is fetched again after the second click, because the first one was already
        // answered.
        d.deleteQuestion()->confirmButton()->click();
        QCOMPARE(d.action(), Action::Delete);
        QVERIFY(!d.isVisible());
    }

    // Space on an activity chip chooses it and the focus stays on that chip,
    // so a following Enter presses the chip again instead of Cancel or Delete.
    void chosenChipKeepsTheFocus_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("picker") << int(Mode::Picker);
        QTest::newRow("manual") << int(Mode::Manual);
        QTest::newRow("edit") << int(Mode::Edit);
    }
    void chosenChipKeepsTheFocus() {
        QFETCH(int, mode);
        TaskEntryDialog d(Mode(mode), tasks);
        d.selection().start = two;
        d.selection().end = two.addSecs(1800);
        d.selection().chooseTask(QStringLiteral("task-r"));
        d.redraw();
        d.open();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // The pointer is used again after the key presses, so choosing an activity must leave this
        // Chip in place. Rebuilding the row would lose the focus and leave the pointer dangling.
        Chip* extra = nullptr;
        for (Chip* c : d.chips())
            if (c->text() == QStringLiteral("Extra 1")) extra = c;
        QVERIFY(extra);
        extra->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(extra));
        QTest::keyClick(extra, Qt::Key_Space);
        QCOMPARE(d.selection().activityId, std::optional<QString>(QStringLiteral("r-x1")));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(extra));
        QVERIFY(extra->isChecked());
        QTest::keyClick(extra, Qt::Key_Return);
        // The action alone cannot rule out a press of Cancel, since it reads Cancel either way;
        // the dialog still being open does. The last check shows that pressing a chosen chip again
        // does not clear it.
        QVERIFY(d.isVisible());
        QCOMPARE(d.action(), Action::Cancel);
        QVERIFY(!d.deleteQuestion());
        QCOMPARE(d.selection().activityId, std::optional<QString>(QStringLiteral("r-x1")));
    }

    // A typed time that is not a time is refused where it is typed: OK stays
    // disabled and the hint says why; nothing turns 25:99 into 2:09 AM.
    void impossibleTimeIsRefused() {
        TaskEntryDialog d(Mode::Manual, tasks);
        d.selection().start = two;
        d.selection().end = two.addSecs(1800);
        d.redraw();
        d.startButton()->click();
        TimePickerDialog* picker = d.timePicker();
        QVERIFY(picker);
        QSignalSpy picked(picker, &TimePickerDialog::timePicked);
        // Selecting the text first makes the typed keys replace the old time instead of adding to
        // it.
        picker->editor()->selectAll();
        QTest::keyClicks(picker->editor(), QStringLiteral("25:99"));
        QVERIFY(!picker->okButton()->isEnabled());
        QVERIFY(picker->editor()->property("invalid").toBool());
        // The hour and the minute are both out of range here, and the hint names the hour.
        QCOMPARE(picker->hint()->text(), QStringLiteral("Hours go from 0 to 23."));
        QTest::keyClick(picker->editor(), Qt::Key_Return);
        // Return in the editor must not get round the disabled OK button: no time is sent and the
        // start stays at 14:00.
        QCOMPARE(picked.count(), 0);
        QCOMPARE(d.selection().start, two);
        // The check follows every change of the text, not only key presses, so setText() enables
        // OK again. Lower-case pm is accepted, and 2:09 pm gives 14:09.
        picker->editor()->setText(QStringLiteral("2:09 pm"));
        QVERIFY(picker->okButton()->isEnabled());
        QVERIFY(!picker->editor()->property("invalid").toBool());
        picker->okButton()->click();
        QCOMPARE(d.selection().start, QDateTime(two.date(), QTime(14, 9)));
    }

    // The end rule (not after the start: start + 30 minutes) is said, not
    // applied silently.
    void movedEndIsSaid() {
        TaskEntryDialog d(Mode::Manual, tasks);
        d.selection().start = two;
        d.selection().end = two.addSecs(1800);
        d.redraw();
        // isVisible() is true only if the parents are shown as well, so the note could not pass
        // that check in a dialog that was never shown.
        d.show();
        QVERIFY(d.timeNote()->isHidden());
        d.endButton()->click();
        pickTime(d.timePicker(), QTime(13, 0));
        // The fallback of 14:00 plus 30 minutes equals the end that was there before, so without
        // the note the refused 1:00 PM would leave no trace.
        QCOMPARE(d.selection().end, two.addSecs(1800));
        QVERIFY(d.timeNote()->isVisible());
        QCOMPARE(d.timeNote()->text(), QStringLiteral("1:00 PM is not after the start, so the end is 30 minutes "
                                                      "after the start: 2:30 PM."));
        d.startButton()->click();
        pickTime(d.timePicker(), QTime(15, 0));
        QCOMPARE(d.timeNote()->text(), QStringLiteral("The end was not after the new start, so it moved to 30 "
                                                      "minutes after it: 3:30 PM."));
        d.endButton()->click();
        pickTime(d.timePicker(), QTime(16, 0));
        // An end that needs no correction takes the old note away, so it cannot be read as a
        // remark on the new time.
        QVERIFY(d.timeNote()->isHidden());
    }

    // An entry whose task is gone: hint in the drop-down, choices of the
    // first task, and its values kept for saving.
    void editOfDeletedTask() {
        TaskEntryDialog d(Mode::Edit, tasks);
        d.selection().start = two;
        d.selection().end = two.addSecs(1800);
        d.selection().taskId = QStringLiteral("task-gone");
        d.redraw();
        QCOMPARE(d.taskCombo()->currentIndex(), -1);
        QCOMPARE(d.subTaskCombo()->count(), 1);
        QCOMPARE(d.subTaskCombo()->itemText(0), QStringLiteral("Inbox"));
        QCOMPARE(d.selection().activityId, std::optional<QString>(tasks[1]->defaultActivityId()));
        d.confirmButton()->click();
        QCOMPARE(d.action(), Action::Save);
        QCOMPARE(d.selection().taskId, std::optional<QString>("task-gone"));
    }

    // With no tasks there is no first task to fall back on, so the lists stay empty and redraw()
    // leaves the activity unset.
    void emptyCatalogue() {
        TaskEntryDialog d(Mode::Edit, {});
        d.selection().taskId = QStringLiteral("task-r");
        d.redraw();
        QCOMPARE(d.subTaskCombo()->count(), 0);
        QVERIFY(d.chips().isEmpty());
        QVERIFY(!d.selection().activityId);
    }

    void timeRange_data() {
        QTest::addColumn<double>("visibleStart");
        QTest::addColumn<double>("visibleEnd");
        QTest::addColumn<QString>("startText");
        QTest::addColumn<QString>("endText");
        // The visible start is rounded down and the end up to full hours, so the range covers all
        // that was visible: 8.9 to 10.9 gives 8 to 11. An end of 24 reads 12:00 AM, the same text
        // as a start of 0.
        QTest::newRow("around 10:30") << 8.9 << 10.9 << "8:00 AM"
                                      << "11:00 AM";
        QTest::newRow("late") << 23.5 << 24.0 << "11:00 PM"
                              << "12:00 AM";
        QTest::newRow("full day") << 0.0 << 24.0 << "12:00 AM"
                                  << "12:00 AM";
    }
    void timeRange() {
        QFETCH(double, visibleStart);
        QFETCH(double, visibleEnd);
        QFETCH(QString, startText);
        QFETCH(QString, endText);
        TimeRangeDialog d(visibleStart, visibleEnd);
        QCOMPARE(d.windowTitle(), QStringLiteral("Set Time Range"));
        QCOMPARE(d.startCombo()->count(), 24);
        QCOMPARE(d.endCombo()->count(), 24);
        QCOMPARE(d.startCombo()->currentText(), startText);
        QCOMPARE(d.endCombo()->currentText(), endText);
    }

    void timeRangeChoicesAndResult() {
        TimeRangeDialog d(8.9, 10.9);
        d.open();
        choose(d.startCombo(), "11:00 AM");
        // The old end of 11 is not after the new start of 11, so it moves to one hour later, 12.
        // The extra parentheses keep the comma inside the braces from splitting the macro
        // argument.
        QCOMPARE(d.currentRange(), (timefmt::HourRange{11, 12}));
        QCOMPARE(d.endCombo()->currentText(), QStringLiteral("12:00 PM"));
        choose(d.endCombo(), "9:00 AM");  // not after the start
        QCOMPARE(d.currentRange(), (timefmt::HourRange{11, 12}));
        d.reject();
        // result() gives an HourRange here, not QDialog's integer code. After reject() it is the
        // rounded range the dialog opened with, not the 11 to 12 shown at the end.
        QCOMPARE(d.result(), (timefmt::HourRange{8, 11}));

        TimeRangeDialog ok(8.9, 10.9);
        ok.open();
        choose(ok.startCombo(), "1:00 PM");
        // The start of 13 has already pushed the end from 11 to a later hour; 17 is after the
        // start, so it is taken as chosen, and OK makes it the result.
        choose(ok.endCombo(), "5:00 PM");
        ok.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(ok.result(), (timefmt::HourRange{13, 17}));
    }
};

// These tests create widgets and so need the QApplication that QTEST_MAIN sets up.
QTEST_MAIN(TestEntryDialogs)
#include "tst_entrydialogs.moc"
