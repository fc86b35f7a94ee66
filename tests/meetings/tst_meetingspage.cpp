/*
 * Drives the meetings screen as a user would, through clicks, typed keys and the dialogs that
 * open, and checks what it then displays, stores and schedules. Each test shows a real page over a
 * temporary store, a fixed clock and a fake facility. The page hands out its current dialog, its
 * tiles and its snack bar, and these are how a test follows a change from button to result.
 * Records put into the store directly need a refresh() before they appear; changes made through
 * the dialogs do not. Keyboard tests also have to wait for the window to be active.
 */
#include "fakenotifications.h"
#include "meetings/meetingdialog.h"
#include "meetings/meetingreminderengine.h"
#include "meetings/meetingspage.h"
#include "meetings/meetingtile.h"
#include "meetings/notificationservice.h"
#include "support/tempstores.h"
#include "ui/confirmdialog.h"
#include "ui/datepickerdialog.h"
#include "ui/dayheaderrow.h"
#include "ui/floatingactionbutton.h"
#include "ui/snackbar.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include "ui/toggleswitch.h"

namespace {
// The screen over a temporary store, a fixed clock and a fake facility.
struct Fixture : ScreenContext {
    FakeFacility fake;
    // Built in the constructor's body, after the facility is attached. Declared after the fake, so
    // it is destroyed before it.
    std::unique_ptr<MeetingsPage> page;

    explicit Fixture(bool outlives = true) : ScreenContext(QDateTime(QDate(2026, 3, 10), QTime(10, 47))) {
        // Set before the page exists, because the page's notice depends on it.
        fake.outlives = outlives;
        notifications.attach(&fake, &clock);
        page = std::make_unique<MeetingsPage>(context);
        page->resize(900, 700);
        // Child widgets report themselves as invisible until their window is shown, so the
        // visibility checks below need this.
        page->show();
    }
    Store& store() { return stores.store(QStringLiteral("meetingItems")); }
    template <class D>
    D* dialog() {
        // Null when no dialog is open or the open one is of another type, so a test can tell which
        // step of a sequence it has reached.
        return qobject_cast<D*>(page->openDialog());
    }
    // Empty once the bar is hidden, so an old message cannot pass for a new one.
    QString snack() const { return page->snackBar()->isShowing() ? page->snackBar()->text() : QString(); }
};
}  // namespace

class TestMeetingsPage : public QObject {
    Q_OBJECT
private slots:
    void emptyViews_data() {
        QTest::addColumn<bool>("outlives");
        QTest::newRow("OS timers") << true;
        QTest::newRow("in-process timers") << false;
    }
    void emptyViews() {
        QFETCH(bool, outlives);
        Fixture f(outlives);
        QCOMPARE(f.page->title(), QStringLiteral("Meetings"));
        // The notice appears when the facility's flag is false and stays hidden otherwise.
        QCOMPARE(f.page->fallbackNotice()->isVisible(), !outlives);
        QCOMPARE(f.page->emptyText(),
                 QStringLiteral("No meetings for this day.\nTap \u201cAdd Meeting\u201d to create one."));
        QCOMPARE(f.page->dayHeader()->dateText(), QStringLiteral("10 Mar 2026"));
        QCOMPARE(f.page->dayHeader()->todayText(), QStringLiteral("Today"));
        QVERIFY(f.page->addButton()->isVisible());
        // Changing the view also changes the empty text and hides the date button, which has no
        // use in a list that starts from now.
        f.page->upcomingSegment()->click();
        QCOMPARE(f.page->emptyText(), QStringLiteral("No upcoming meetings in the next 14 days."));
        QVERIFY(!f.page->pickDateButton()->isVisible());
        QVERIFY(f.page->upcomingSegment()->isChecked());
        // Pressed while in the upcoming view, so it has to switch the view back as well.
        f.page->todayButton()->click();
        QVERIFY(f.page->daySegment()->isChecked());
    }

    // Adding for next month: an empty title keeps the dialog open with a
    // message; the saved meeting is announced with its own date and the
    // screen returns to today.
    void addForNextMonth() {
        Fixture f;
        // Adding takes two dialogs in turn: accepting the date picker opens the meeting dialog.
        f.page->addButton()->click();
        auto* picker = f.dialog<DatePickerDialog>();
        QVERIFY(picker);
        picker->setDate(QDate(2026, 4, 2));
        picker->accept();
        auto* add = f.dialog<MeetingDialog>();
        QVERIFY(add);
        QCOMPARE(add->startLabel()->text(), QStringLiteral("Start: 09:00"));
        // The page has already moved to the picked date while the meeting dialog is open.
        QCOMPARE(f.page->dayHeader()->dateText(), QStringLiteral("2 Apr 2026"));
        // Blanks alone count as an empty title.
        add->titleEdit()->setText(QStringLiteral("   "));
        add->confirmButton()->click();
        QVERIFY(add->isVisible());
        QCOMPARE(f.snack(), QStringLiteral("Please enter a meeting title."));
        add->titleEdit()->setText(QStringLiteral("Budget <b>&"));
        add->confirmButton()->click();
        QVERIFY(!f.page->openDialog());

        QCOMPARE(f.snack(), QStringLiteral("Meeting scheduled: Budget <b>& (2 Apr 2026 09:00)"));
        QCOMPARE(f.page->dayHeader()->dateText(), QStringLiteral("10 Mar 2026"));
        QCOMPARE(f.store().length(), 1);
        // One call for each step at 15, 10 and 5 minutes before the start.
        QCOMPARE(f.fake.idsOf(QStringLiteral("schedule")).size(), 3);
        f.page->upcomingSegment()->click();
        // The default 14 days end on 24 March; 30 days reach 9 April and so take in the meeting on
        // 2 April.
        f.page->spanBox()->setCurrentIndex(f.page->spanBox()->findData(30));
        // Setting the index from code does not emit activated(), which Qt keeps for a user's
        // choice, so it is emitted by hand.
        emit f.page->spanBox()->activated(f.page->spanBox()->currentIndex());
        QCOMPARE(f.page->tiles().size(), 1);
        // The title is followed by the times; the end at 10:00 shows that an untouched dialog
        // gives one hour.
        QCOMPARE(f.page->tiles().first()->titleLabel()->text(), QStringLiteral("Budget <b>&  (09:00\u201310:00)"));
        // With the label's automatic format the tags could be taken as markup and vanish from the
        // title.
        QCOMPARE(f.page->tiles().first()->titleLabel()->textFormat(), Qt::PlainText);
    }

    // Editing: start 16:00 with the end at 15:30 moves the end to 16:30;
    // reminders off cancel the eleven ids and the badge says so.
    void editAndDelete() {
        Fixture f;
        const QDateTime start(QDate(2026, 3, 10), QTime(15, 0));
        // No reminder keys are stored, so the badge below shows the fallback: reminders on, the
        // first 15 minutes ahead.
        f.store().put("abc", Value(ValueMap{{"id", "abc"},
                                            {"title", "Review"},
                                            {"startMs", start.toMSecsSinceEpoch()},
                                            {"endMs", start.addSecs(1800).toMSecsSinceEpoch()}}));
        f.page->refresh();
        QCOMPARE(f.page->tiles().size(), 1);
        MeetingTile* tile = f.page->tiles().first();
        QCOMPARE(tile->badge()->text(), QStringLiteral("Reminders start 15m before"));
        QVERIFY(!tile->hasPastStyling());
        tile->editButton()->click();
        auto* edit = f.dialog<MeetingDialog>();
        QVERIFY(edit);
        edit->pickStart(QTime(16, 0));
        QCOMPARE(edit->endLabel()->text(), QStringLiteral("End: 16:30"));
        // 15:00 is before the new start, so the choice is dropped and the label keeps 16:30.
        edit->pickEnd(QTime(15, 0));
        QCOMPARE(edit->endLabel()->text(), QStringLiteral("End: 16:30"));
        edit->remindersSwitch()->setChecked(false);
        // The choice of the first reminder has no meaning with reminders off, so it is hidden.
        QVERIFY(!edit->firstReminderBox()->isVisible());
        edit->confirmButton()->click();

        QCOMPARE(f.snack(), QStringLiteral("Meeting updated."));
        // The ids are cancelled as a full set, even though this meeting was put in the store
        // directly and had nothing scheduled.
        QCOMPARE(f.fake.idsOf(QStringLiteral("cancel")).size(), 11);
        QVERIFY(f.fake.idsOf(QStringLiteral("schedule")).isEmpty());
        QCOMPARE(f.page->tiles().first()->badge()->text(), QStringLiteral("Reminder off"));

        // The edit moved the start to 16:00, so the clock goes to 16:05. The meeting runs until
        // 16:30 but is already styled as past.
        f.clock.set(start.addSecs(3600 + 300));  // started five minutes ago
        f.page->refresh();
        QVERIFY(f.page->tiles().first()->hasPastStyling());
        f.page->tiles().first()->deleteButton()->click();
        auto* question = f.dialog<ConfirmDialog>();
        QVERIFY(question);
        QCOMPARE(question->windowTitle(), QStringLiteral("Delete meeting?"));
        // Cancel is the default button, so pressing Enter at once does not delete anything.
        QVERIFY(question->cancelButton()->isDefault());
        // Cancelling must leave the meeting in place; the second round below confirms.
        question->cancelButton()->click();
        QCOMPARE(f.page->tiles().size(), 1);
        f.page->tiles().first()->deleteButton()->click();
        f.dialog<ConfirmDialog>()->confirmButton()->click();
        QCOMPARE(f.snack(), QStringLiteral("Meeting deleted."));
        QVERIFY(f.page->tiles().isEmpty());
    }

    // A deleted meeting comes back with Ctrl+Z, its reminders scheduled
    // again; Ctrl+Shift+Z deletes it again. An edit is undone from the snack
    // bar's button.
    void undoBringsMeetingsAndRemindersBack() {
        Fixture f;
        const QDateTime start(QDate(2026, 3, 10), QTime(15, 0));
        f.store().put("abc", Value(ValueMap{{"id", "abc"},
                                            {"title", "Review"},
                                            {"startMs", start.toMSecsSinceEpoch()},
                                            {"endMs", start.addSecs(1800).toMSecsSinceEpoch()}}));
        f.page->refresh();
        f.page->activateWindow();
        // Key presses and focus depend on an active window, so nothing is typed before this.
        QVERIFY(QTest::qWaitForWindowActive(f.page.get()));
        f.page->tiles().first()->deleteButton()->click();
        f.dialog<ConfirmDialog>()->confirmButton()->click();
        QCOMPARE(f.snack(), QStringLiteral("Meeting deleted."));
        // The action button offers the undo, used at the end of this test in place of the keys.
        QVERIFY(f.page->snackBar()->actionButton()->isVisible());
        QVERIFY(f.page->tiles().isEmpty());

        // Forgets the cancels of the delete, so that what follows counts the undo alone.
        f.fake.calls.clear();
        // Focus comes back to the page some time after the dialog closes; a key sent earlier would
        // have no widget in the page to go to.
        QTRY_VERIFY(QApplication::focusWidget() && f.page->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.snack(), QStringLiteral("Undone: Meeting deleted."));
        QCOMPARE(f.page->tiles().size(), 1);
        QCOMPARE(f.store().get("abc").mapValue("title").toText(), QStringLiteral("Review"));
        // The clock stands at 10:47 and the meeting starts at 15:00, so all three steps still lie
        // ahead and are scheduled.
        QCOMPARE(f.fake.idsOf(QStringLiteral("schedule")).size(), 3);

        f.fake.calls.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.snack(), QStringLiteral("Redone: Meeting deleted."));
        QVERIFY(f.store().isEmpty());
        QVERIFY(f.fake.idsOf(QStringLiteral("schedule")).isEmpty());
        QVERIFY(!f.fake.idsOf(QStringLiteral("cancel")).isEmpty());

        // Brings the meeting back once more, as the edit below needs a tile to start from.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        f.page->tiles().first()->editButton()->click();
        auto* edit = f.dialog<MeetingDialog>();
        edit->remindersSwitch()->setChecked(false);
        edit->confirmButton()->click();
        QCOMPARE(f.snack(), QStringLiteral("Meeting updated."));
        f.fake.calls.clear();
        f.page->snackBar()->actionButton()->click();
        QCOMPARE(f.snack(), QStringLiteral("Undone: Meeting updated."));
        // The badge returns to its text from before the edit, which shows that the old record was
        // written back whole, without a reminder setting left over.
        QCOMPARE(f.page->tiles().first()->badge()->text(), QStringLiteral("Reminders start 15m before"));
        QCOMPARE(f.fake.idsOf(QStringLiteral("schedule")).size(), 3);
    }

    // Enter in the title of "Add meeting" moves to the next field and adds
    // nothing; the dialog's own Enter still adds from elsewhere.
    void enterInTheTitleMovesOn() {
        Fixture f;
        f.page->activateWindow();
        f.page->addButton()->click();
        // Accepted without choosing a date, as this test is about the next dialog.
        f.dialog<DatePickerDialog>()->accept();
        auto* add = f.dialog<MeetingDialog>();
        QVERIFY(add);
        QVERIFY(QTest::qWaitForWindowActive(add));
        // Focus arrives after activation, hence the retry. Typing can start in the title without a
        // click.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(add->titleEdit()));
        QTest::keyClicks(add->titleEdit(), QStringLiteral("Supervision"));
        // Return would normally press a dialog's default button. The dialog staying open, the
        // empty store and the focus on the start button together show that the field handled the
        // key itself.
        QTest::keyClick(add->titleEdit(), Qt::Key_Return);
        QVERIFY(add->isVisible());
        QCOMPARE(f.store().length(), 0);
        QVERIFY(QApplication::focusWidget() != add->titleEdit());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(add->startPickButton()));
    }

    // A title without spaces wraps in its row instead of widening it, so
    // Edit and Delete stay on screen; the location has the icon set's pin.
    void longTitleWrapsAndLocationHasAPin() {
        Fixture f;
        const QDateTime start(QDate(2026, 3, 10), QTime(15, 0));
        // 200 wide letters with no place to break, far more than fits in a 700-pixel page.
        const QString title = QString(200, QLatin1Char('W'));
        f.store().put("long", Value(ValueMap{{"id", "long"},
                                             {"title", title},
                                             {"location", "Room 4.12"},
                                             {"startMs", start.toMSecsSinceEpoch()},
                                             {"endMs", start.addSecs(1800).toMSecsSinceEpoch()}}));
        f.page->resize(700, 600);
        f.page->refresh();
        QVERIFY(QTest::qWaitForWindowExposed(f.page.get()));
        MeetingTile* tile = f.page->tiles().first();
        QTRY_VERIFY(tile->isVisible());
        // The button's position is relative to its own parent, so it is mapped to the page before
        // the two rectangles are compared.
        const QRect del(tile->deleteButton()->mapTo(f.page.get(), QPoint(0, 0)), tile->deleteButton()->size());
        QVERIFY2(f.page->rect().contains(del), qPrintable(QStringLiteral("Delete at x %1").arg(del.right())));
        // Taller than two lines of text means that the title did wrap.
        QVERIFY(tile->titleLabel()->height() > 2 * tile->titleLabel()->fontMetrics().height());
        // The name read out by assistive tools has to hold the title unbroken, however the label
        // wraps it.
        QCOMPARE(tile->titleLabel()->accessibleName(), title + QString::fromUtf8("  (15:00\u201315:30)"));
        // Found by object name, so renaming the icon or the location label in the tile breaks
        // these checks.
        const QLabel* pin = tile->findChild<QLabel*>(QStringLiteral("LocationIcon"));
        QVERIFY(pin && !pin->pixmap().isNull());
        QCOMPARE(tile->findChild<QLabel*>(QStringLiteral("MeetingLocation"))->text(), QStringLiteral("Room 4.12"));
    }

    // A store that cannot write shows the error instead of a success.
    void failedWriteIsShown() {
        Fixture f;
        // Set after the page is built, so the write made by the dialog is the one that fails.
        f.store().setAppendFaultForTesting([] { throw AppError(QStringLiteral("disk full")); });
        f.page->addButton()->click();
        f.dialog<DatePickerDialog>()->accept();
        auto* add = f.dialog<MeetingDialog>();
        add->titleEdit()->setText(QStringLiteral("Lost?"));
        add->confirmButton()->click();
        // The error's own text is appended to the screen's message, and no tile may appear for the
        // unsaved meeting.
        QCOMPARE(f.snack(), QStringLiteral("Failed to save meeting: disk full"));
        QVERIFY(f.page->tiles().isEmpty());
    }

    void paging() {
        Fixture f;
        f.page->dayHeader()->nextButton()->click();
        QCOMPARE(f.page->dayHeader()->dateText(), QStringLiteral("11 Mar 2026"));
        // The "Today" mark is empty on other dates.
        QCOMPARE(f.page->dayHeader()->todayText(), QString());
        f.page->dayHeader()->previousButton()->click();
        // Two steps back from 11 March pass over today and end on the 9th.
        f.page->dayHeader()->previousButton()->click();
        QCOMPARE(f.page->dayHeader()->dateText(), QStringLiteral("9 Mar 2026"));
    }
};

// Widgets need a full QApplication, unlike the diary's own tests.
QTEST_MAIN(TestMeetingsPage)
#include "tst_meetingspage.moc"
