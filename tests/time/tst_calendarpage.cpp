/*
 * Drives the calendar page as a user would, by clicks, keys and menu actions, and checks the
 * outcome on screen, in the stores and in the recording's file. A test opens the page above one
 * plain screen, acts on its buttons or on the dialog in activeDialog, then compares the snack bar,
 * the calendar's controller and data source, the recorder and the entries. Time comes from the
 * fixture's clock, which starts at 10:30 on Tuesday 10 March 2026 and moves only when told to, so
 * window edges and durations are exact.
 */
#include "pagefixture.h"
#include "support/instantcompare.h"

#include "time/entrysearchdialog.h"
#include "time/recordingbanner.h"
#include "time/recordingguard.h"
#include "time/recordingpersistence.h"
#include "time/taskentrydialog.h"
#include "time/timemanagementcalendarpage.h"
#include "time/timerangedialog.h"

#include "store/apperror.h"
#include "ui/calendar/calendarcontroller.h"
#include "ui/calendar/calendardatasource.h"
#include "ui/calendar/calendarview.h"
#include "ui/chip.h"
#include "ui/confirmdialog.h"
#include "ui/floatingactionbutton.h"
#include "ui/page.h"
#include "ui/screenstack.h"
#include "ui/snackbar.h"
#include "ui/theme.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using TA = TimeManagementCalendarPage::TitleAction;

class TestCalendarPage : public QObject {
    Q_OBJECT

private:
    // Made anew for each test. Open pages use the context and recorder in it, so the stack has to
    // go first.
    std::unique_ptr<PageFixture> f;
    std::unique_ptr<ScreenStack> stack;
    // Belongs to the stack once it is pushed; this pointer is only for access and is cleared when
    // the page goes.
    TimeManagementCalendarPage* page = nullptr;

    // The page open and active, its calendar focused and switched to the week
    // by its key; null when the window did not become active.
    CalendarView* openWeekFromTheKeyboard() {
        openPage();
        stack->activateWindow();
        if (!QTest::qWaitForWindowActive(stack.get())) return nullptr;
        CalendarView* view = page->calendarView();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_V);
        return view;
    }

    // Puts a fresh page on top. Called again after the previous page was left, it gives a page
    // that has to pick up a running recording from the recorder.
    void openPage() {
        page = new TimeManagementCalendarPage(*f->ctx);
        stack->push(page);
    }
    QString snack() const { return page->snackBar()->text(); }
    // The colour the button is drawn in, from a point above its label.
    static QColor fill(QWidget* button) {
        const QImage image = button->grab().toImage();
        // Measured on the grabbed image, not on the widget, so it also fits a screen with more
        // than one pixel per unit: an image 56 pixels high is read at row 6, one of 112 at row 12.
        return image.pixelColor(image.width() / 2, 6 * image.height() / 56);
    }
    // Null when no dialog is open and also when it is of another kind, such as a delete question.
    TaskEntryDialog* entryDialog() const { return qobject_cast<TaskEntryDialog*>(page->activeDialog()); }
    static void choose(QComboBox* combo, const QString& text) {
        const int i = combo->findText(text);
        QVERIFY2(i >= 0, qPrintable(text));
        combo->setCurrentIndex(i);
        // Qt sends activated for a user's choice but not for setCurrentIndex, so it is sent by
        // hand for code that listens to it.
        emit combo->activated(i);
    }
    // Runs the action without opening the menu. The text has to match in full.
    void triggerMenu(const QString& text) {
        for (QAction* a : page->windowMenu()->actions())
            if (a->text() == text) {
                a->trigger();
                return;
            }
        QFAIL(qPrintable("no menu item " + text));
    }
    // Goes the user's way through the task picker. No activity is picked, so the recording gets
    // the default one of the task, r-nc for Research.
    void startRecordingOn(const QString& task) {
        page->recordButton()->click();
        TaskEntryDialog* d = entryDialog();
        QVERIFY(d);
        QCOMPARE(d->mode(), TaskEntryDialog::Mode::Picker);
        choose(d->taskCombo(), task);
        d->confirmButton()->click();
    }

private slots:
    // Once for the whole run and before the first widget is made, so the widgets are all built
    // under the same theme.
    void initTestCase() { theme::apply(*qApp); }
    void init() {
        f = std::make_unique<PageFixture>();
        stack = std::make_unique<ScreenStack>();
        // The plain page at the bottom lets the calendar page be left; a depth of 1 then means
        // that it is gone.
        stack->push(new Page());
        stack->resize(1100, 760);
        stack->show();
    }
    void cleanup() {
        // The stack goes before the fixture, because its pages still use the context in there. The
        // pointer to the page is stale from here on.
        stack.reset();
        page = nullptr;
        f.reset();
    }

    // With no recording only the minute timers run, and none while another
    // screen covers the calendar; shown again it catches up with now.
    void idleRunsOnlyTheMinuteTimers() {
        openPage();
        QVERIFY(!f->ticker->isActive());
        const Ticker& follow = page->windowState().followTicker();
        QVERIFY(follow.isActive());
        // The timer behind following runs for a full minute plus the small delay in TickLateMs.
        QCOMPARE(follow.interval(), 60'000 + TickLateMs);
        // The clock stands exactly on 10:30:00, so the next minute is the full 60,000 ms away; the
        // 5 ms more put the refresh just past the change of the minute.
        QCOMPARE(page->calendarView()->nowRefreshDelayMs(), 60'000 + 5);

        stack->push(new Page());
        QVERIFY(!follow.isActive());
        // A delay of -1 says that no refresh is pending.
        QCOMPARE(page->calendarView()->nowRefreshDelayMs(), -1);
        f->clock.advanceMs(30 * 60'000);
        stack->pop();
        QVERIFY(follow.isActive());
        // It is 11:00 now, and the two-hour window starts 1.6 hours before: 11.0 - 1.6 = 9.4.
        // Without catching up it would still start at 8.9.
        QVERIFY(qAbs(page->calendarController()->visibleStartHour() - 9.4) < 1e-9);
        QCOMPARE(page->calendarView()->nowRefreshDelayMs(), 60'000 + 5);
    }

    void opensFollowingNowInTwoHourWindow() {
        openPage();
        DayWindowState& w = page->windowState();
        // Four fifths of a window around now lie before the current time: 10.5 - 0.8 x 2 = 8.9,
        // and two hours on is 10.9. These fractions are not exact in binary, hence the tolerance.
        QVERIFY(qAbs(w.visibleStartHour() - 8.9) < 1e-9);
        QVERIFY(qAbs(w.visibleEndHour() - 10.9) < 1e-9);
        QVERIFY(w.followNow());
        QVERIFY(w.isFollowTimerActive());
        QVERIFY(qAbs(page->calendarController()->visibleStartHour() - 8.9) < 1e-9);
        QCOMPARE(page->calendarController()->slotMinutes(), 5);
        QCOMPARE(page->calendarController()->slotHeight(), 60.0);
        QCOMPARE(page->calendarController()->effectiveDate(), QDate(2026, 3, 10));
        QCOMPARE(page->titleAction(TA::TimeWindow)->accessibleName(), QStringLiteral("Time window (2 hours)"));
        // The name tells what a press would do, not the present state: following is on, so it
        // offers to disable it.
        QCOMPARE(page->titleAction(TA::FollowNow)->accessibleName(), QStringLiteral("Disable follow now"));
        QCOMPARE(page->recordButton()->text(), QStringLiteral("Start Recording"));
        QCOMPARE(fill(page->recordButton()), QColor(0x4C, 0xAF, 0x50));
        QVERIFY(!page->recordingBanner()->isVisible());
        QCOMPARE(page->title(), QStringLiteral("Time Management Calendar"));
        QStringList tips;
        // Walks the enum by number, so the list below also fixes the order of its values. Each tip
        // ends with the key for the same action.
        for (int i = 0; i < 10; ++i) tips << page->titleAction(TA(i))->toolTip();
        QCOMPARE(tips, (QStringList{"Previous day (Left)", "Today (T)", "Next day (Right)", "Manual entry (N)",
                                    "Time window (2 hours) (W)", "Disable follow now (F)", "Zoom out (less detail) (-)",
                                    "Zoom in (more detail) (+ or =)", "Custom time range (R)", "Week view (V)"}));
        QCOMPARE(page->calendarController()->viewKind(), CalendarViewKind::Day);
    }

    void nextDayThenToday() {
        openPage();
        // A window on another day cannot follow the present time, so paging turns following off.
        // The button stays enabled, because the window is still of the kind that goes around now.
        page->titleAction(TA::NextDay)->click();
        QVERIFY(!page->windowState().followNow());
        QCOMPARE(page->calendarController()->effectiveDate(), QDate(2026, 3, 11));
        QCOMPARE(page->titleAction(TA::FollowNow)->accessibleName(), QStringLiteral("Enable follow now"));
        QVERIFY(page->titleAction(TA::FollowNow)->isEnabled());
        f->clock.advanceMs(30 * 60'000);
        page->titleAction(TA::Today)->click();
        QVERIFY(page->windowState().followNow());
        QCOMPARE(page->calendarController()->effectiveDate(), QDate(2026, 3, 10));
        // Today does more than change the date: the window moves to the time it is now, 11.0 - 1.6
        // = 9.4, not back to the 8.9 it had before.
        QVERIFY(qAbs(page->calendarController()->visibleStartHour() - 9.4) < 1e-9);
    }

    void fixedWindowsFromMenu() {
        openPage();
        const QStringList texts = [this] {
            QStringList out;
            // A separator is written as a dash, so the grouping of the menu is checked along with
            // its texts.
            for (QAction* a : page->windowMenu()->actions()) out << (a->isSeparator() ? "-" : a->text());
            return out;
        }();
        QCOMPARE(texts,
                 (QStringList{QString::fromUtf8("Full day (0\u201324)"), QString::fromUtf8("Workday (7\u201318)"), "-",
                              "9 hour window (around now)", "4 hour window (around now)", "2 hour window (around now)",
                              "1 hour window (around now)", "30 min window (around now)"}));
        triggerMenu(QString::fromUtf8("Full day (0\u201324)"));
        QCOMPARE(page->calendarController()->visibleStartHour(), 0.0);
        QCOMPARE(page->calendarController()->visibleEndHour(), 24.0);
        // A fixed window has no place relative to now. Following is therefore not just off but
        // cannot be turned on until a window around now is chosen.
        QVERIFY(!page->titleAction(TA::FollowNow)->isEnabled());
        QCOMPARE(page->titleAction(TA::FollowNow)->accessibleName(),
                 QStringLiteral("Follow now (select a window first)"));
        QCOMPARE(page->titleAction(TA::TimeWindow)->accessibleName(), QStringLiteral("Time window (Full day)"));
        // The step to 11 March is there to show that choosing a window from the menu also goes
        // back to today.
        page->titleAction(TA::NextDay)->click();
        triggerMenu(QString::fromUtf8("Workday (7\u201318)"));
        QCOMPARE(page->calendarController()->visibleStartHour(), 7.0);
        QCOMPARE(page->calendarController()->visibleEndHour(), 18.0);
        QCOMPARE(page->calendarController()->effectiveDate(), QDate(2026, 3, 10));
        QCOMPARE(page->titleAction(TA::TimeWindow)->accessibleName(),
                 QString::fromUtf8("Time window (Workday (7\u201318))"));
        triggerMenu("30 min window (around now)");
        // The same four fifths as for two hours: 10.5 - 0.8 x 0.5 = 10.1.
        QVERIFY(qAbs(page->calendarController()->visibleStartHour() - 10.1) < 1e-9);
        QVERIFY(!page->windowState().followNow());  // the menu does not turn following on
        // The window is one around now again, so the button works once more.
        page->titleAction(TA::FollowNow)->click();
        QVERIFY(page->windowState().followNow());
    }

    void keysPageZoomAndOpenManualEntry() {
        openPage();
        stack->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(stack.get()));
        page->calendarView()->setFocus();
        QWidget* target = page->calendarView();
        // Each press goes one step along the zoom levels: 5 to 10 to 15 minutes a slot. At 15 the
        // slot height is 40 instead of the 60 it was at 5.
        QTest::keyClick(target, Qt::Key_Minus);
        QTest::keyClick(target, Qt::Key_Minus);
        QCOMPARE(page->calendarController()->slotMinutes(), 15);
        QCOMPARE(page->calendarController()->slotHeight(), 40.0);
        QTest::keyClick(target, Qt::Key_Plus);
        QCOMPARE(page->calendarController()->slotMinutes(), 10);
        QTest::keyClick(target, Qt::Key_Right);
        QCOMPARE(page->calendarController()->effectiveDate(), QDate(2026, 3, 11));
        QTest::keyClick(target, Qt::Key_Left);
        // The first press takes back the step to the 11th, the second goes on to the 9th, so T has
        // to change the date to pass.
        QTest::keyClick(target, Qt::Key_Left);
        QCOMPARE(page->calendarController()->effectiveDate(), QDate(2026, 3, 9));
        QTest::keyClick(target, Qt::Key_T);
        QCOMPARE(page->calendarController()->effectiveDate(), QDate(2026, 3, 10));
        // T does what the Today button does, turning following back on included.
        QVERIFY(page->windowState().followNow());
        QTest::keyClick(target, Qt::Key_N);
        QVERIFY(entryDialog());
        QCOMPARE(entryDialog()->mode(), TaskEntryDialog::Mode::Manual);
    }

    // Space and Enter press a focused title-bar button; Space starts or stops
    // recording only from the calendar itself.
    void keyboardPressesTheFocusedButton() {
        openPage();
        stack->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(stack.get()));
        // With a recording running, a Space that got through to the calendar's own shortcut would
        // stop it, and the check below would show that.
        startRecordingOn("Research");
        // The picker was a window of its own, so the stack is made active again before keys are
        // sent.
        stack->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(stack.get()));
        QToolButton* zoomOut = page->titleAction(TA::ZoomOut);
        zoomOut->setFocus();
        QTest::keyClick(zoomOut, Qt::Key_Space);
        QVERIFY(f->recorder->isRecording());
        // One zoom step, from 5 to 10, and the recording still runs: the focused button took the
        // key and nothing else did.
        QCOMPARE(page->calendarController()->slotMinutes(), 10);
        QToolButton* follow = page->titleAction(TA::FollowNow);
        follow->setFocus();
        QTest::keyClick(follow, Qt::Key_Return);
        QVERIFY(!page->windowState().followNow());
        page->recordButton()->setFocus();
        // The Enter key of the number pad has its own key code and modifier, so it is tried apart
        // from the Return used above.
        QTest::keyClick(page->recordButton(), Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(!f->recorder->isRecording());
        page->calendarView()->setFocus();
        // Space is now sent to the calendar itself, with the recording stopped, so this time it
        // means start.
        QTest::keyClick(page->calendarView(), Qt::Key_Space);
        QVERIFY(entryDialog());  // the task picker that starts a recording
    }

    // Start, tap the growing block, stop after 90 s: one entry with the
    // catalogue's label.
    void recordTapAndStop() {
        openPage();
        startRecordingOn("Research");
        RecordingController& rc = *f->recorder;
        QVERIFY(rc.isRecording());
        // No activity was picked, so the default one is filled in when the recording starts, not
        // when it is stored.
        QCOMPARE(rc.activeRecording()->activityId, std::optional<QString>("r-nc"));
        QCOMPARE(snack(), QStringLiteral("Timer started for Research"));
        QCOMPARE(page->recordButton()->text(), QStringLiteral("Stop Recording"));
        QCOMPARE(fill(page->recordButton()), QColor(0xF4, 0x43, 0x36));
        QVERIFY(page->recordingBanner()->isVisible());
        QCOMPARE(page->recordingBanner()->elapsedText(), QStringLiteral("00:00"));
        // The default activity is left out of the label. One chosen by the user is added, as in
        // "Research • Writing" in other tests.
        QCOMPARE(page->recordingBanner()->labelText(), QStringLiteral("Research"));
        QVERIFY(page->dataSource()->liveItem());
        const CalendarItem live = *page->dataSource()->liveItem();
        // No time has passed yet, but the growing block is still a minute long.
        QCOMPARE(live.start.secsTo(live.end), 60);
        QCOMPARE(live.color, 0xFF5C6BC0u);
        // The growing block is kept apart from the stored entries; it joins them at the stop, as
        // an item with a key.
        QVERIFY(page->dataSource()->items().isEmpty());

        CalendarHit hit;
        hit.kind = CalendarHitKind::Item;
        hit.items = {live};
        // Tells which of the hit's items is the growing block. The tap then opens the correction
        // instead of looking for a stored entry to edit.
        hit.liveIndex = 0;
        hit.dateTime = live.start.toDateTime();
        // Tapping the growing block opens its correction; cancelled, nothing changes.
        page->handleCalendarTap(hit);
        QVERIFY(entryDialog());
        QCOMPARE(entryDialog()->mode(), TaskEntryDialog::Mode::Running);
        entryDialog()->cancelButton()->click();
        QVERIFY(!page->activeDialog());
        // A cancelled correction leaves the start as it was.
        QCOMPARE(rc.activeRecording()->startTime, live.start.toDateTime());

        f->clock.advanceMs(90'000);
        f->ticker->fire();
        QCOMPARE(page->recordingBanner()->elapsedText(), QStringLiteral("01:30"));
        // The block reaches 5 s past the present, 90 + 5 = 95, while the banner shows the true
        // 01:30.
        QCOMPARE(page->dataSource()->liveItem()->start.secsTo(page->dataSource()->liveItem()->end), 95);

        page->recordButton()->click();
        QVERIFY(!rc.isRecording());
        // Whole minutes, cut off and not rounded: 90 s are announced as 1, though the entry below
        // keeps all 90 s.
        QCOMPARE(snack(), QStringLiteral("Timer stopped. Duration: 1 minutes"));
        QCOMPARE(f->entries().length(), 1);
        const auto entry = f->entries().get(0);
        QCOMPARE(entry->startTime.secsTo(entry->endTime), 90);
        QCOMPARE(entry->activityId, QStringLiteral("r-nc"));
        QVERIFY(!page->dataSource()->liveItem());
        QCOMPARE(page->dataSource()->items().size(), 1);
        QCOMPARE(page->dataSource()->items()[0].subject, QStringLiteral("Research"));
        // The first entry of an empty store gets key 0. Its item carries the key, which is how a
        // later tap finds the entry.
        QCOMPARE(page->dataSource()->items()[0].id, std::optional<qint64>(0));
        QCOMPARE(page->dataSource()->items()[0].color, 0xFF5C6BC0u);
        QCOMPARE(page->recordButton()->text(), QStringLiteral("Start Recording"));
        QVERIFY(!page->recordingBanner()->isVisible());
        // With nothing left to count, the ticker stops and the page is as idle as before the
        // start.
        QVERIFY(!f->ticker->isActive());
    }

    // A stop whose entry cannot be written keeps the recording running from
    // its start, so nothing is lost and stopping again saves it.
    void failedSaveKeepsRecording() {
        // Nothing is stored yet, so nothing is resumed; the call only gives the recorder a
        // directory to keep its file in.
        f->recorder->resumeFrom(f->dir.path());
        const QString kept = RecordingPersistence(f->dir.path()).filePath();
        openPage();
        startRecordingOn("Research");
        const QDateTime started = f->recorder->activeRecording()->startTime;
        Store& store = f->stores->store("appointmentsBox");
        // From here on writing an entry throws, until the fault is taken away below.
        store.setAppendFaultForTesting([] { throw AppError(QStringLiteral("Disk full")); });
        f->clock.advanceMs(120'000);
        page->recordButton()->click();
        QCOMPARE(snack(), QStringLiteral("Disk full"));
        QVERIFY(f->recorder->isRecording());
        // The recording must go on from its first start. Starting anew at the failed stop would
        // lose the two minutes recorded so far.
        QCOMPARE(f->recorder->activeRecording()->startTime, started);
        QCOMPARE(page->recordButton()->text(), QStringLiteral("Stop Recording"));
        QVERIFY(page->dataSource()->liveItem());
        QVERIFY(page->dataSource()->items().isEmpty());  // no stopped block left behind
        // While no entry is written, this file is what keeps the recording on disk.
        QVERIFY(QFile::exists(kept));
        store.setAppendFaultForTesting(nullptr);
        page->recordButton()->click();
        // The clock has not moved since the failed try, so the second stop books the same 120 s.
        QCOMPARE(snack(), QStringLiteral("Timer stopped. Duration: 2 minutes"));
        // One entry and not two: the failed try left nothing behind.
        QCOMPARE(f->entries().length(), 1);
        QVERIFY(!QFile::exists(kept));
    }

    // A catalogue that cannot be written (its order repair would fail on a
    // reload) does not touch the stop: the save updates only the new entry's
    // item, so the span is booked once and the recording does not resume.
    void failureAfterTheEntryIsWrittenDoesNotResume() {
        f->recorder->resumeFrom(f->dir.path());
        openPage();
        startRecordingOn("Research");
        auto tasks = f->stores->typed<TaskCategory>("taskCategories");
        // A copy, so that the change reaches the store through put and not by editing the object
        // the store handed out.
        auto broken = std::make_shared<TaskCategory>(*tasks.get(1));
        broken->sortOrder = 7;  // the reload repairs orders, and that write fails
        // Stored before the fault is set, so that the orders, 0 for Research and now 7 for Admin,
        // really need repair.
        tasks.put(1, broken);
        tasks.raw().setAppendFaultForTesting([] { throw AppError(QStringLiteral("Disk full")); });
        f->clock.advanceMs(120'000);
        page->recordButton()->click();
        tasks.raw().setAppendFaultForTesting(nullptr);

        QCOMPARE(snack(), QStringLiteral("Timer stopped. Duration: 2 minutes"));
        // Resuming here would be wrong, because the entry is already written: the next stop would
        // book the same two minutes a second time.
        QVERIFY(!f->recorder->isRecording());
        QCOMPARE(f->entries().length(), 1);
        QVERIFY(!page->dataSource()->liveItem());
        QCOMPARE(page->dataSource()->items().size(), 1);
        // The item got its key even though the rest of the catalogue was not reloaded.
        QCOMPARE(page->dataSource()->items()[0].id, std::optional<qint64>(0));
        QVERIFY(!QFile::exists(RecordingPersistence(f->dir.path()).filePath()));
    }

    void startWhileRecordingOrWithoutTask() {
        openPage();
        // Called directly on a fresh page, where no task has been chosen yet.
        page->startTimer();
        QCOMPARE(snack(), QStringLiteral("Please select a task first."));
        startRecordingOn("Admin");
        // The running recording is not replaced by a second one; the user gets a message instead.
        page->startTimer();
        QCOMPARE(snack(), QStringLiteral("A recording is already running."));
        // A picker closed without a task starts nothing.
        page->stopTimer();
        page->selectTaskAndStart();
        // Confirmed without choosing anything. Admin, picked for the recording before, is not
        // taken over in silence.
        entryDialog()->confirmButton()->click();
        QVERIFY(!f->recorder->isRecording());
    }

    void longPressAtTwoOpensHalfHourEntry() {
        openPage();
        // A hit filled in by hand stands for the press, so the test needs no pixel positions in
        // the calendar.
        CalendarHit hit;
        hit.kind = CalendarHitKind::Slot;
        hit.dateTime = QDateTime(QDate(2026, 3, 10), QTime(14, 0));
        page->handleCalendarLongPress(hit);
        TaskEntryDialog* d = entryDialog();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Manual entry"));
        QCOMPARE(d->startButton()->text(), QStringLiteral("Start: 2:00 PM"));
        QCOMPARE(d->endButton()->text(), QStringLiteral("End: 2:30 PM"));
        // Without a task the dialog refuses and stays open, so the times already set are not lost
        // and the same dialog can be confirmed below.
        d->confirmButton()->click();
        QCOMPARE(snack(), QStringLiteral("Select a task first."));
        QVERIFY(d->isVisible());
        choose(d->taskCombo(), "Admin");
        d->confirmButton()->click();
        QCOMPARE(f->entries().length(), 1);
        QCOMPARE(f->entries().get(0)->startTime, hit.dateTime);
        QCOMPARE(f->entries().get(0)->endTime, hit.dateTime.addSecs(1800));
        QCOMPARE(page->dataSource()->items()[0].subject, QStringLiteral("Admin"));
        // Admin was set up without activities of its own, so the entry takes the default id that
        // the category names.
        QCOMPARE(f->entries().get(0)->activityId,
                 f->stores->typed<TaskCategory>("taskCategories").get(1)->defaultActivityId());

        // A hit without a time must not open a new dialog. The one from before may still be
        // reported as active, so it is accepted here.
        CalendarHit noDate;
        noDate.kind = CalendarHitKind::Slot;
        page->handleCalendarLongPress(noDate);
        QVERIFY(!page->activeDialog() || page->activeDialog() == d);
    }

    void manualEntryButtonOnAnotherDayProposesNine() {
        openPage();
        page->titleAction(TA::PrevDay)->click();
        page->titleAction(TA::ManualEntry)->click();
        TaskEntryDialog* d = entryDialog();
        QVERIFY(d);
        // On a day other than today the proposal is a fixed 9:00 with half an hour, not the
        // clock's 10:30.
        QCOMPARE(d->selection().start, QDateTime(QDate(2026, 3, 9), QTime(9, 0)));
        QCOMPARE(d->startButton()->text(), QStringLiteral("Start: 9:00 AM"));
        QCOMPARE(d->endButton()->text(), QStringLiteral("End: 9:30 AM"));
    }

    void noTasks() {
        // Swapped while no calendar page is open; an open one would go on using the context of the
        // fixture just destroyed.
        f = std::make_unique<PageFixture>(false);
        openPage();
        page->titleAction(TA::ManualEntry)->click();
        QCOMPARE(snack(), QStringLiteral("No tasks found. Add tasks first."));
        QVERIFY(!page->activeDialog());
        CalendarHit hit;
        hit.kind = CalendarHitKind::Slot;
        hit.dateTime = QDateTime(QDate(2026, 3, 10), QTime(14, 0));
        // The long press comes in by another way than the button and has to make the same check
        // before it opens anything.
        page->handleCalendarLongPress(hit);
        QVERIFY(!page->activeDialog());
    }

    void editSaveKeepsKeyAndRelabels() {
        const qint64 key = f->addEntry(QTime(9, 0), 30, "task-r", QStringLiteral("r-g"), "r-w");
        openPage();
        CalendarHit hit;
        hit.kind = CalendarHitKind::Item;
        hit.items = {page->dataSource()->items()[0]};
        hit.dateTime = hit.items[0].start.toDateTime();
        // The label is put together from the catalogue's names for the stored ids, in the order
        // task, sub-task, activity.
        QCOMPARE(hit.items[0].subject, QStringLiteral("Research • Grant X • Writing"));
        page->handleCalendarTap(hit);
        TaskEntryDialog* d = entryDialog();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Edit entry"));
        QCOMPARE(d->taskCombo()->currentText(), QStringLiteral("Research"));
        QCOMPARE(d->subTaskCombo()->currentText(), QStringLiteral("Grant X"));
        QStringList checked;
        for (Chip* c : d->chips())
            if (c->isChecked()) checked << c->text();
        // The activity stored with the entry is the one chip that is checked.
        QCOMPARE(checked, QStringList{"Writing"});
        QCOMPARE(d->deleteButton()->text(), QStringLiteral("Delete"));
        // Left by cancel first, so the edit that follows starts from an unchanged entry.
        d->cancelButton()->click();
        QCOMPARE(f->entries().get(key)->taskId, QStringLiteral("task-r"));

        page->handleCalendarTap(hit);
        d = entryDialog();
        choose(d->taskCombo(), "Admin");
        // Grant X belongs to Research, so changing the task drops it. Kept, the entry would name a
        // sub-task that its new task does not have.
        QVERIFY(!d->selection().subTaskId);
        d->confirmButton()->click();
        QCOMPARE(f->entries().length(), 1);
        QCOMPARE(f->entries().get(key)->taskId, QStringLiteral("task-a"));
        QVERIFY(!f->entries().get(key)->subTaskId);
        QCOMPARE(page->dataSource()->items()[0].subject, QStringLiteral("Admin"));
        // The entry is rewritten under its old key. Together with the length of 1 this shows that
        // it was not deleted and added anew.
        QCOMPARE(page->dataSource()->items()[0].id, std::optional<qint64>(key));

        // The old hit still holds the item from before the edit, so the current one is taken.
        hit.items = {page->dataSource()->items()[0]};
        page->handleCalendarTap(hit);
        entryDialog()->deleteButton()->click();
        QVERIFY(entryDialog()->deleteQuestion());  // asks first
        QCOMPARE(f->entries().length(), 1);
        // This question hangs on the entry dialog and is reached through it, while a delete from
        // the calendar itself shows its question as the page's own dialog.
        entryDialog()->deleteQuestion()->confirmButton()->click();
        QCOMPARE(f->entries().length(), 0);
        QVERIFY(page->dataSource()->items().isEmpty());
    }

    // The running recording corrected from its banner: the start goes back
    // over an entry (allowed, and said), the task changes; a start in the
    // future is refused in the dialog. The change is in the recording's file
    // at once, and the banner, the block and the recorder follow.
    void bannerCorrectsTheRunningRecording() {
        // From 9:00 to 10:15, so a start moved back to 10:00 falls into its last quarter of an
        // hour.
        f->addEntry(QTime(9, 0), 75, "task-r", QStringLiteral("r-g"), "r-w");
        // Gives the recorder a file to write, which the end of this test reads back.
        f->recorder->resumeFrom(f->dir.path());
        openPage();
        startRecordingOn("Admin");
        f->clock.advanceMs(5 * 60'000);  // 10:35
        f->ticker->fire();
        QTest::mouseClick(page->recordingBanner(), Qt::LeftButton);
        TaskEntryDialog* d = entryDialog();
        QVERIFY(d);
        QCOMPARE(d->mode(), TaskEntryDialog::Mode::Running);
        QCOMPARE(d->windowTitle(), QStringLiteral("Correct recording"));
        QCOMPARE(d->startButton()->text(), QStringLiteral("Start: 10:30 AM"));
        // A running recording has no end yet, so there is none to correct.
        QVERIFY(d->endButton()->isHidden());
        QCOMPARE(d->taskCombo()->currentText(), QStringLiteral("Admin"));

        d->openStartPicker();
        // 10:50 is a quarter of an hour after the clock's 10:35. The note appears as soon as the
        // time is picked; confirming is refused with the same words.
        d->timePicker()->setTime(QTime(10, 50));
        d->timePicker()->okButton()->click();
        QCOMPARE(d->timeNote()->text(), QStringLiteral("The start cannot be in the future."));
        d->confirmButton()->click();
        QCOMPARE(snack(), QStringLiteral("The start cannot be in the future."));
        QCOMPARE(entryDialog(), d);  // still open, nothing changed
        QCOMPARE(f->recorder->activeRecording()->startTime, QDateTime(QDate(2026, 3, 10), QTime(10, 30)));

        d->openStartPicker();
        d->timePicker()->setTime(QTime(10, 0));
        d->timePicker()->okButton()->click();
        // The overlap runs from the new start at 10:00 to the entry's end at 10:15. Unlike a start
        // in the future, it does not keep the dialog from confirming.
        QCOMPARE(d->timeNote()->text(),
                 QStringLiteral("The new start overlaps Research • Grant X • Writing until 10:15 AM."));
        choose(d->taskCombo(), "Research");
        d->confirmButton()->click();
        QVERIFY(!page->activeDialog());

        const ActiveRecording& r = *f->recorder->activeRecording();
        QCOMPARE(r.startTime, QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
        QCOMPARE(r.taskId, QStringLiteral("task-r"));
        // A changed task brings its own default activity along.
        QCOMPARE(r.activityId, std::optional<QString>("r-nc"));
        QCOMPARE(snack(), QStringLiteral("Recording corrected; overlaps Research • Grant X • Writing until 10:15 AM."));
        QCOMPARE(page->recordingBanner()->labelText(), QStringLiteral("Research"));
        // Counted from the corrected start: 10:00 to 10:35.
        QCOMPARE(page->recordingBanner()->elapsedText(), QStringLiteral("35:00"));
        QCOMPARE(page->recordingBanner()->color(), QColor::fromRgba(0xFF5C6BC0u));
        QCOMPARE(page->dataSource()->liveItem()->start.toDateTime(), r.startTime);
        // Read from disk by a separate object, so the check cannot be met by what the recorder
        // merely holds in memory.
        const std::optional<ActiveRecording> kept = RecordingPersistence(f->dir.path()).load();
        QVERIFY(kept);
        QCOMPARE(kept->startTime, r.startTime);
        QCOMPARE(kept->taskId, QStringLiteral("task-r"));
        QCOMPARE(kept->displayLabel, QStringLiteral("Research"));
    }

    // The correction from the keyboard: E opens it (and says so when nothing
    // is recording), Escape leaves it.
    void keyOpensTheCorrection() {
        openPage();
        stack->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(stack.get()));
        QTest::keyClick(page->calendarView(), Qt::Key_E);
        QCOMPARE(snack(), QStringLiteral("No recording is running."));
        QVERIFY(!page->activeDialog());

        startRecordingOn("Research");
        // The picker has to be gone first, or activeDialog would still answer with it in the
        // checks below.
        QTRY_VERIFY(!page->activeDialog());
        stack->activateWindow();
        page->calendarView()->setFocus();
        QTest::keyClick(page->calendarView(), Qt::Key_E);
        QVERIFY(entryDialog());
        QCOMPARE(entryDialog()->mode(), TaskEntryDialog::Mode::Running);
        // Either is enough: the dialog is the active window, or the focus is already on a widget
        // inside it, where the key is going to be sent.
        QTRY_VERIFY(entryDialog()->isActiveWindow() || entryDialog()->isAncestorOf(QApplication::focusWidget()));
        // Sent to the focused widget inside, so this also checks that Escape gets from there to
        // the dialog.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!page->activeDialog());
        // Escape closed the dialog and did nothing to the recording itself.
        QVERIFY(f->recorder->isRecording());
        QVERIFY(page->recordingBanner()->toolTip().contains("(E)"));
    }

    // A deleted entry comes back under its key from the snack bar's "Undo";
    // the button goes with its message.
    void snackBarUndoBringsADeletedEntryBack() {
        const qint64 key = f->addEntry(QTime(9, 30), 30, "task-r", std::nullopt, "r-w");
        openPage();
        CalendarHit hit;
        hit.kind = CalendarHitKind::Item;
        hit.items = page->dataSource()->items();
        QCOMPARE(hit.items.size(), 1);
        // Asks straight away, without the entry dialog in between, so the question is the page's
        // active dialog.
        page->confirmDeleteEntry(hit);
        auto* question = qobject_cast<ConfirmDialog*>(page->activeDialog());
        QVERIFY(question);
        question->confirmButton()->click();
        QCOMPARE(f->entries().length(), 0);
        QCOMPARE(snack(), QStringLiteral("Entry deleted."));
        QPushButton* undo = page->snackBar()->actionButton();
        // The button may become visible a moment after its message, so it is waited for.
        QTRY_VERIFY(undo->isVisible());
        QCOMPARE(undo->text(), QStringLiteral("Undo"));

        QTest::mouseClick(undo, Qt::LeftButton);
        QCOMPARE(f->entries().length(), 1);
        QCOMPARE(f->entries().get(key)->activityId, QStringLiteral("r-w"));
        QCOMPARE(page->dataSource()->items().size(), 1);
        QCOMPARE(page->dataSource()->items().first().id, std::optional<qint64>(key));
        QCOMPARE(snack(), QStringLiteral("Undone: Entry deleted."));
        // The message about the undo is a new one and comes without a button, so the old button
        // must not stay beside it.
        QVERIFY(!undo->isVisible());
    }

    // Ctrl+Z takes back the last edit of the open screen, Ctrl+Shift+Z makes
    // it again; the keyboard sheet lists both. A failed write says why and
    // keeps the change for another try.
    void ctrlZUndoesAndCtrlShiftZRedoes() {
        const qint64 key = f->addEntry(QTime(9, 30), 30, "task-r", std::nullopt, "r-w");
        openPage();
        stack->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(stack.get()));
        const CalendarItem item = page->dataSource()->items().first();
        CalendarHit hit;
        hit.kind = CalendarHitKind::Item;
        hit.items = {item};
        page->handleCalendarTap(hit);
        choose(entryDialog()->taskCombo(), "Admin");
        entryDialog()->confirmButton()->click();
        QCOMPARE(f->entries().get(key)->taskId, QStringLiteral("task-a"));
        QCOMPARE(snack(), QStringLiteral("Entry updated."));

        page->calendarView()->setFocus();
        QTest::keyClick(page->calendarView(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f->entries().get(key)->taskId, QStringLiteral("task-r"));
        QCOMPARE(f->entries().get(key)->activityId, QStringLiteral("r-w"));
        // Undoing rewrites the stored entry and also refreshes its item, so the old label is back
        // in the calendar.
        QCOMPARE(page->dataSource()->items().first().subject, QStringLiteral("Research • Writing"));
        QCOMPARE(snack(), QStringLiteral("Undone: Entry updated."));

        // Redoing writes to the store as well, so it can fail in the same way as an edit.
        f->entries().raw().setAppendFaultForTesting([] { throw AppError(QStringLiteral("Disk full")); });
        QTest::keyClick(page->calendarView(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(snack(), QStringLiteral("Could not redo: Disk full"));
        // The failed redo leaves the entry in its undone state, with the step still there for the
        // next try.
        QCOMPARE(f->entries().get(key)->taskId, QStringLiteral("task-r"));
        f->entries().raw().setAppendFaultForTesting({});
        QTest::keyClick(page->calendarView(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f->entries().get(key)->taskId, QStringLiteral("task-a"));
        QCOMPARE(snack(), QStringLiteral("Redone: Entry updated."));
        // The step was used up by the success just before, so a third press finds none.
        QTest::keyClick(page->calendarView(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(snack(), QStringLiteral("Nothing to redo."));

        QStringList keys;
        // Keys and description are joined into one text, so a binding with the right key but the
        // wrong meaning fails too.
        for (const KeyBinding& b : page->keyBindings()) keys << b.keys + ": " + b.description;
        QVERIFY2(keys.contains("Ctrl+Z: Undo the last change"), qPrintable(keys.join('\n')));
        QVERIFY(keys.contains("Ctrl+Shift+Z: Redo the change undone last"));
        QVERIFY(keys.contains("E: Correct the running recording"));
    }

    // The calendar from the keyboard: Tab to an entry, Enter edits it,
    // Delete asks (Enter alone keeps it), a free time takes a new entry.
    void keyboardEditsDeletesAndAddsEntries() {
        const qint64 key = f->addEntry(QTime(9, 30), 30, "task-r", std::nullopt, "r-w");
        openPage();
        stack->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(stack.get()));
        CalendarView* view = page->calendarView();
        // The focus is dropped first, so that it arrives anew and with the Tab reason, which would
        // not happen if the calendar already had it.
        view->clearFocus();
        view->setFocus(Qt::TabFocusReason);  // as Tab from the title bar
        QVERIFY(view->keyStop() && view->keyStop()->isItem());

        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(entryDialog());
        QCOMPARE(entryDialog()->mode(), TaskEntryDialog::Mode::Edit);
        entryDialog()->cancelButton()->click();

        // The ring is still on the entry after the cancelled edit, so Delete needs no new Tab.
        QTest::keyClick(view, Qt::Key_Delete);
        auto* question = qobject_cast<ConfirmDialog*>(page->activeDialog());
        QVERIFY(question);
        QCOMPARE(question->windowTitle(), QStringLiteral("Delete entry?"));
        QVERIFY(question->cancelButton()->isDefault());
        // The focus moves once the dialog is shown and events have run. A key sent earlier would
        // not test what a user's Enter does.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(question->cancelButton()));
        QTest::keyClick(question->cancelButton(), Qt::Key_Return);
        QTRY_VERIFY(!page->activeDialog());
        QCOMPARE(f->entries().length(), 1);

        QTest::keyClick(view, Qt::Key_Delete);
        question = qobject_cast<ConfirmDialog*>(page->activeDialog());
        QVERIFY(question);
        question->confirmButton()->click();
        QCOMPARE(f->entries().length(), 0);
        // The key now leads to nothing: get returns null for a deleted entry.
        QVERIFY(!f->entries().get(key));

        // The ring stays where the entry was, now a free time: Enter adds there.
        stack->activateWindow();
        QTRY_VERIFY(view->hasFocus());
        QVERIFY(view->keyStop() && view->keyStop()->isSlot());
        // The number pad's Enter works on the ring like the Return used above.
        QTest::keyClick(view, Qt::Key_Enter);
        QVERIFY(entryDialog());
        QCOMPARE(entryDialog()->mode(), TaskEntryDialog::Mode::Manual);
        QCOMPARE(entryDialog()->selection().start, QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
        // The proposal is half an hour long, from 9:30 to 10:00, which is also the time the
        // deleted entry took.
        QCOMPARE(entryDialog()->selection().end, QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
    }

    // The week view from the keyboard alone: V switches, Left and Right page by
    // weeks, Tab walks the week's entries, Enter edits one or adds at a free
    // time on its own day.
    void weekViewFromTheKeyboard() {
        f->addEntry(QTime(9, 30), 30, "task-r", std::nullopt, "r-w");  // Tuesday 10 March
        // Thursday's entry is short, from 9:45 to 10:00. Its end decides the free time that is
        // proposed further down.
        const QDateTime thursday(QDate(2026, 3, 12), QTime(9, 45));
        f->entries().add(
            std::make_shared<AppointmentModel>(thursday, thursday.addSecs(900), "task-a", std::nullopt, "a"));
        CalendarView* view = openWeekFromTheKeyboard();
        QVERIFY(view);
        CalendarController* c = page->calendarController();
        QCOMPARE(c->viewKind(), CalendarViewKind::Week);
        // The week that holds the 10th, from Monday to Sunday.
        QCOMPARE(c->visibleDates().first(), QDate(2026, 3, 9));
        QCOMPARE(c->visibleDates().last(), QDate(2026, 3, 15));
        QCOMPARE(page->titleAction(TA::WeekView)->toolTip(), QStringLiteral("Day view (V)"));
        // The button is the same one as in the day view; its step and its tip change with the
        // view.
        QCOMPARE(page->titleAction(TA::PrevDay)->toolTip(), QStringLiteral("Previous week (Left)"));
        // The same window and zoom as the day view.
        QVERIFY(qAbs(c->visibleStartHour() - 8.9) < 1e-9);
        QCOMPARE(c->slotMinutes(), 5);

        // Seven days on, from the 9th to the 16th. Following stops just as it does when paging by
        // a day.
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(c->visibleDates().first(), QDate(2026, 3, 16));
        QVERIFY(!page->windowState().followNow());
        QTest::keyClick(view, Qt::Key_Left);
        QCOMPARE(c->visibleDates().first(), QDate(2026, 3, 9));

        // Both entries in reading order, day by day.
        view->clearFocus();
        view->setFocus(Qt::TabFocusReason);
        QVERIFY(view->keyStop() && view->keyStop()->isItem());
        QCOMPARE(view->keyStop()->date, QDate(2026, 3, 10));
        QTest::keyClick(view, Qt::Key_Tab);
        // Wednesday has no entry, so one Tab goes straight from Tuesday to Thursday.
        QCOMPARE(view->keyStop()->date, QDate(2026, 3, 12));
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(entryDialog());
        QCOMPARE(entryDialog()->mode(), TaskEntryDialog::Mode::Edit);
        // The dialog shows the entry under the ring, not one on the page's current date.
        QCOMPARE(entryDialog()->selection().start, thursday);
        entryDialog()->cancelButton()->click();
        QTRY_VERIFY(!page->activeDialog());

        // Down from Thursday's entry: the free time after it, on Thursday.
        stack->activateWindow();
        QTRY_VERIFY(view->hasFocus());
        QTest::keyClick(view, Qt::Key_Down);
        QVERIFY(view->keyStop()->isSlot());
        QCOMPARE(view->keyStop()->date, QDate(2026, 3, 12));
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(entryDialog());
        QCOMPARE(entryDialog()->mode(), TaskEntryDialog::Mode::Manual);
        // Thursday's entry ends at 9:45 + 15 min = 10:00, and the free time begins there.
        QCOMPARE(entryDialog()->selection().start, QDateTime(QDate(2026, 3, 12), QTime(10, 0)));
        choose(entryDialog()->taskCombo(), "Research");
        entryDialog()->confirmButton()->click();
        QCOMPARE(f->entries().length(), 3);
        QCOMPARE(page->dataSource()->items().size(), 3);

        // Back to the day view on the same date.
        QTest::keyClick(view, Qt::Key_V);
        QCOMPARE(c->viewKind(), CalendarViewKind::Day);
        // One week on and one week back left the date at the 10th. Moving the ring to Thursday and
        // adding an entry there did not change it.
        QCOMPARE(c->visibleDates(), QList<QDate>{QDate(2026, 3, 10)});
    }

    // Opened on a Tuesday, the week's ring starts on today rather than on
    // Monday's entry: Enter proposes a new entry today, also after paging
    // away and back.
    void weekViewRingStartsOnToday() {
        const QDateTime monday(QDate(2026, 3, 9), QTime(9, 30));
        f->entries().add(std::make_shared<AppointmentModel>(monday, monday.addSecs(1800), "task-a", std::nullopt, "a"));
        CalendarView* view = openWeekFromTheKeyboard();
        QVERIFY(view);
        // Monday's entry lies in the shown week and comes before today in reading order, so a ring
        // that started on the first entry would land on it.
        QCOMPARE(page->calendarController()->visibleDates().first(), monday.date());
        // A week away and back: the ring must find today again, not keep a place in the week that
        // was left.
        QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClick(view, Qt::Key_Left);

        // A free time and not an entry, because today has none.
        QVERIFY(view->keyStop() && view->keyStop()->isSlot());
        QCOMPARE(view->keyStop()->date, QDate(2026, 3, 10));
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(entryDialog());
        QCOMPARE(entryDialog()->mode(), TaskEntryDialog::Mode::Manual);
        QCOMPARE(entryDialog()->selection().start.date(), QDate(2026, 3, 10));
    }

    // Ctrl+F, typing and Enter: the chosen entry's day is shown with the ring
    // on the entry, the window widened to the full day when the entry lies
    // outside it; Escape leaves everything as it was.
    void searchOpensTheEntrysDay() {
        f->addEntry(QTime(9, 30), 30, "task-r", std::nullopt, "r-w");
        // 15:00 is well outside the shown window of 8.9 to 10.9, and the date is 18 days back, so
        // both window and day have to change.
        const QDateTime earlier(QDate(2026, 2, 20), QTime(15, 0));
        const qint64 key = f->entries().add(std::make_shared<AppointmentModel>(
            earlier, earlier.addSecs(3600), "task-r", QStringLiteral("r-g"), "r-nc", QStringLiteral("Café budget")));
        openPage();
        stack->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(stack.get()));
        CalendarView* view = page->calendarView();
        view->setFocus();

        QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
        auto* search = qobject_cast<EntrySearchDialog*>(page->activeDialog());
        QVERIFY(search);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(search->field()));
        // An empty field lists nothing, rather than every entry, and leaves nothing to confirm.
        QCOMPARE(search->list()->count(), 0);
        QVERIFY(!search->confirmButton()->isEnabled());
        // The entries hold just the id of their task, so finding them by this word means that the
        // search looks at the names from the catalogue.
        QTest::keyClicks(search->field(), "research");
        QCOMPARE(search->list()->count(), 2);  // newest first
        QVERIFY(search->list()->item(0)->text().startsWith("Tue 10 Mar 2026, 9:30 AM"));
        // Typed after the first word: the entry has to match both. Neither case nor accents count,
        // so CAFE finds the "Café" in the note.
        QTest::keyClicks(search->field(), " CAFE");
        QCOMPARE(search->list()->count(), 1);
        QCOMPARE(search->countLabel()->text(), QStringLiteral("1 matching entry."));
        // The default activity is left out of the line, as in other labels, and the note follows
        // in quotes.
        QCOMPARE(search->list()->item(0)->text(),
                 QString::fromUtf8("Fri 20 Feb 2026, 3:00 PM \u2013 4:00 PM\nResearch \u2022 Grant X  "
                                   "\u201CCaf\u00e9 budget\u201D"));
        // Enter in the field takes the match directly, without a step down into the list.
        QTest::keyClick(search->field(), Qt::Key_Return);
        QTRY_VERIFY(!page->activeDialog());

        CalendarController* c = page->calendarController();
        QCOMPARE(c->effectiveDate(), QDate(2026, 2, 20));
        // 15:00 did not fit the window around now, so the whole day is shown.
        QCOMPARE(c->visibleStartHour(), 0.0);
        QCOMPARE(c->visibleEndHour(), 24.0);
        // With following left on, the next minute would pull the calendar back to the present.
        QVERIFY(!page->windowState().followNow());
        stack->activateWindow();
        QTRY_VERIFY(view->hasFocus());
        QVERIFY(view->keyStop() && view->keyStop()->isItem());
        // The ring holds an index into the shown items. The id behind it proves that this is the
        // entry that was found.
        QCOMPARE(page->dataSource()->items().at(view->keyStop()->itemIndex).id, std::optional<qint64>(key));
        // In a full day an afternoon entry can lie below the visible part, so the calendar has to
        // scroll to it as well.
        QVERIFY(view->stopRect(*view->keyStop()).intersects(view->viewport()->rect()));

        // Escape: nothing moves.
        QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
        search = qobject_cast<EntrySearchDialog*>(page->activeDialog());
        QVERIFY(search);
        // This word matches the entry of 10 March, so there is a match to go to, and Escape must
        // not go there.
        QTest::keyClicks(search->field(), "writing");
        QTest::keyClick(search->field(), Qt::Key_Escape);
        QTRY_VERIFY(!page->activeDialog());
        QCOMPARE(c->effectiveDate(), QDate(2026, 2, 20));
    }

    // A screen reader hears what each title-bar icon does, without its key.
    void titleBarIconsHaveAccessibleNames() {
        openPage();
        QStringList names;
        for (int i = 0; i < 9; ++i) {
            // Asked through the accessibility interface, as a screen reader does, instead of
            // trusting the property on the button.
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(page->titleAction(TA(i)));
            QVERIFY(a);
            names << a->text(QAccessible::Name);
        }
        // The same words as the tips, less the key at the end. Brackets that belong to the
        // meaning, such as "(2 hours)", stay.
        QCOMPARE(names, (QStringList{"Previous day", "Today", "Next day", "Manual entry", "Time window (2 hours)",
                                     "Disable follow now", "Zoom out (less detail)", "Zoom in (more detail)",
                                     "Custom time range"}));
        QAccessibleInterface* back = QAccessible::queryAccessibleInterface(page->backButton());
        QCOMPARE(back->text(QAccessible::Name), QStringLiteral("Back"));
    }

    void itemWithoutIdCannotBeEdited() {
        openPage();
        CalendarHit hit;
        hit.kind = CalendarHitKind::Item;
        // The missing id says that there is no stored entry behind this item, so the edit has
        // nothing to open.
        hit.items = {CalendarItem{
            Instant(f->clock.now()), Instant(f->clock.now().addSecs(60)), "x", 0xFFFF0000u, std::nullopt, {}}};
        page->handleCalendarTap(hit);
        QVERIFY(snack().isEmpty());  // no internal text reaches the user
        QVERIFY(!page->activeDialog());
    }

    void customTimeRange() {
        openPage();
        page->titleAction(TA::CustomRange)->click();
        auto* d = qobject_cast<TimeRangeDialog*>(page->activeDialog());
        QVERIFY(d);
        // Opening the dialog already makes the window a custom one, and a following that went on
        // would move it away under the user.
        QVERIFY(!page->windowState().isFollowTimerActive());
        // The window of 8.9 to 10.9 is widened to whole hours, down to 8 and up to 11.
        QCOMPARE(d->startCombo()->currentText(), QStringLiteral("8:00 AM"));
        QCOMPARE(d->endCombo()->currentText(), QStringLiteral("11:00 AM"));
        d->chooseStart(11);
        // A start of 11 would leave no time before the end at 11, so the end moves on to an hour
        // after the start.
        QCOMPARE(d->endCombo()->currentText(), QStringLiteral("12:00 PM"));
        d->reject();
        // Closing without OK drops the choice of 11 to 12, but the whole-hour range set on opening
        // stays, and with it the name "Custom" below.
        QCOMPARE(page->calendarController()->visibleStartHour(), 8.0);
        QCOMPARE(page->calendarController()->visibleEndHour(), 11.0);
        QCOMPARE(page->titleAction(TA::TimeWindow)->accessibleName(), QStringLiteral("Time window (Custom)"));
        QVERIFY(!page->titleAction(TA::FollowNow)->isEnabled());

        page->titleAction(TA::CustomRange)->click();
        d = qobject_cast<TimeRangeDialog*>(page->activeDialog());
        QVERIFY(d);
        d->chooseStart(6);
        // 20 is after the start of 6, so this end is taken as it stands.
        d->chooseEnd(20);
        d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(page->calendarController()->visibleStartHour(), 6.0);
        QCOMPARE(page->calendarController()->visibleEndHour(), 20.0);
    }

    void leavingWhileRecordingAsksAndKeepsRecording() {
        openPage();
        startRecordingOn("Research");
        page->requestBack();
        auto* box = qobject_cast<QMessageBox*>(page->activeDialog());
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), QStringLiteral("Recording in progress"));
        QCOMPARE(box->informativeText(), QStringLiteral("Leave this page while recording continues?"));
        // The buttons are found by object name, so the test does not depend on their wording.
        box->findChild<QPushButton*>("stay")->click();
        QCOMPARE(stack->top(), page);

        page->requestBack();
        box = qobject_cast<QMessageBox*>(page->activeDialog());
        QVERIFY(box);
        box->findChild<QPushButton*>("leave")->click();
        // Waited for, because the page closes after the answer has been handled. What remains is
        // the plain screen at the bottom.
        QTRY_COMPARE(stack->depth(), 1);
        // Leaving the page does not stop the recorder, which belongs to the context and not to the
        // page.
        QVERIFY(f->recorder->isRecording());

        f->clock.advanceMs(65 * 60'000);
        f->ticker->fire();  // no screen listens any more
        openPage();
        QVERIFY(page->recordingBanner()->isVisible());
        // 65 minutes; from one hour on the banner puts the hours in front. The new page worked
        // this out from the recorder alone.
        QCOMPARE(page->recordingBanner()->elapsedText(), QStringLiteral("1:05:00"));
        QVERIFY(page->dataSource()->liveItem());
        QCOMPARE(page->recordButton()->text(), QStringLiteral("Stop Recording"));
    }

    // The main window asks before it closes, saying that this quits the app.
    void closingWindowWhileRecording() {
        // Returns true, meaning the window may close. A question here would block the test, as
        // nobody is there to answer it.
        QVERIFY(confirmCloseWhileRecording(*f->recorder, stack.get()));  // idle: no question
        f->recorder->start("task-r", std::nullopt, std::nullopt, "Research", 0xFF5C6BC0u);
        for (const char* choice : {"stay", "leave"}) {
            // The call below waits inside the box's own event loop, so the answer is queued
            // beforehand and runs within that loop.
            QTimer::singleShot(0, this, [choice] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                QCOMPARE(box->windowTitle(), QStringLiteral("Recording in progress"));
                QCOMPARE(box->informativeText(), QStringLiteral("Quit the app? The recording keeps running and "
                                                                "resumes when you start it again."));
                QCOMPARE(box->findChild<QPushButton*>("leave")->text(), QStringLiteral("Quit"));
                box->findChild<QPushButton*>(choice)->click();
            });
            QCOMPARE(confirmCloseWhileRecording(*f->recorder, stack.get()), QByteArray(choice) == "leave");
        }
        // Neither answer touches the recording, in line with the promise in the question.
        QVERIFY(f->recorder->isRecording());
    }

    void idlePageClosesWithoutAsking() {
        openPage();
        page->requestBack();
        // Checked without waiting: with no recording there is no question in between, and the page
        // is off the stack at once.
        QCOMPARE(stack->depth(), 1);
    }

    // Closing the app while recording and starting it again: the recording
    // goes on from its first start and stops into one entry.
    void recordingSurvivesRestart() {
        f->recorder->resumeFrom(f->dir.path());
        openPage();
        startRecordingOn("Research");
        stack->pop();
        page = nullptr;
        // A page taken off the stack is deleted later, by the event loop. Doing it now makes sure
        // that it is gone before the recorder and context it uses are replaced.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        f->startProcess();  // the process ends and starts again

        f->clock.advanceMs(65 * 60'000);
        // The new recorder knows nothing of the old one; it gets the recording from the file in
        // the directory.
        QVERIFY(f->recorder->resumeFrom(f->dir.path()));
        openPage();
        QCOMPARE(page->recordingBanner()->elapsedText(), QStringLiteral("1:05:00"));
        QCOMPARE(page->recordingBanner()->labelText(), QStringLiteral("Research"));
        page->recordButton()->click();
        // Counted from the first start at 10:30 to 11:35, so the time between closing and starting
        // again is included.
        QCOMPARE(snack(), QStringLiteral("Timer stopped. Duration: 65 minutes"));
        QCOMPARE(f->entries().length(), 1);
        QCOMPARE(f->entries().get(0)->startTime.secsTo(f->entries().get(0)->endTime), 65 * 60);
        // The name is written out here instead of being asked from RecordingPersistence, so this
        // also fixes what the file is called.
        QVERIFY(!QFile::exists(f->dir.filePath("recording.json")));
    }
};

// Real widgets are shown and take the focus, so the tests run on a full QApplication.
QTEST_MAIN(TestCalendarPage)
#include "tst_calendarpage.moc"
