/*
 * Runs the calendar screen: paging, zooming, recording, and adding, editing, deleting and finding
 * entries. m_window decides which days and hours are shown, m_ws holds the loaded entries, and
 * syncSource copies those into m_source, which the view draws. Changes in m_window arrive at
 * redraw through its changed signal, and changes in the recorder arrive at handleRecorderChanged.
 * The running recording's item sits in m_ws beside the stored ones; a load replaces that list, and
 * ensureLiveAppointmentPresent puts the item back. Dialogs do not block: they open one at a time
 * through openDialog, and their results are handled when they finish.
 */
#include "timemanagementcalendarpage.h"

#include "entrysearch.h"
#include "entrysearchdialog.h"
#include "recordingbanner.h"
#include "recordingcontroller.h"
#include "recordingguard.h"
#include "taskentrydialog.h"
#include "timeformat.h"
#include "timerangedialog.h"

#include "model/appointmentmodel.h"
#include "model/entryreference.h"
#include "model/storenames.h"
#include "model/taskcategory.h"
#include "platform/clock.h"
#include "store/apperror.h"
#include "store/storemanager.h"
#include "ui/appcontext.h"
#include "ui/calendar/calendarcontroller.h"
#include "ui/calendar/calendardatasource.h"
#include "ui/calendar/calendartile.h"
#include "ui/calendar/calendarview.h"
#include "ui/confirmdialog.h"
#include "ui/floatingactionbutton.h"
#include "ui/icons.h"

#include <QEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QColor TitleIconColor(Qt::white);
constexpr int HeaderHeight = 80;  // the calendar's date header above the timeline

const QString EntryDeletedMessage = QStringLiteral("Entry deleted.");
const QString EntryUpdatedMessage = QStringLiteral("Entry updated.");
const QString NoRecordingMessage = QStringLiteral("No recording is running.");
const QString FutureStartMessage = QStringLiteral("The start cannot be in the future.");

// The calendar gets a converted item, so a later change to the DisplayItem is not drawn until it
// is converted and set again.
CalendarItem toCalendarItem(const DisplayItem& d) {
    return CalendarItem{d.start, d.end, d.subject, d.color, d.id, d.notes};
}

}  // namespace

TimeManagementCalendarPage::TimeManagementCalendarPage(AppContext& ctx, QWidget* parent)
    : Page(QStringLiteral("Time Management Calendar"), parent),
      m_ctx(ctx),
      m_recorder(ctx.recorder),
      m_window(ctx.clock),
      m_controller(new CalendarController(ctx.clock, this)),
      m_source(new CalendarDataSource(this)),
      m_view(new CalendarView(m_controller, m_source, content())),
      m_banner(new RecordingBanner(content())),
      m_recordButton(new FloatingActionButton(QIcon(), QString(), this)) {
    setObjectName(QStringLiteral("TimeManagementCalendarPage"));
    m_view->setTimeLabelFormat(QStringLiteral("h:mm a"));
    m_view->setRulerWidth(90);
    m_view->setHeaderHeight(HeaderHeight);
    contentLayout()->addWidget(m_view);
    // The banner is in no layout; watching content() for resizes is what keeps it in its corner.
    content()->installEventFilter(this);
    connect(m_view, &CalendarView::tapped, this, &TimeManagementCalendarPage::handleCalendarTap);
    connect(m_view, &CalendarView::longPressed, this, &TimeManagementCalendarPage::handleCalendarLongPress);
    connect(m_view, &CalendarView::activated, this, &TimeManagementCalendarPage::handleCalendarActivated);
    connect(m_view, &CalendarView::deleteRequested, this, &TimeManagementCalendarPage::confirmDeleteEntry);

    // Has to run before the first redraw, which uses the follow and week buttons without asking
    // whether they exist.
    buildTitleBar();
    buildShortcuts();

    connect(m_banner, &RecordingBanner::clicked, this, &TimeManagementCalendarPage::correctRecording);
    m_banner->setToolTip(keybindings::withKeys(QStringLiteral("Correct the running recording"),
                                               keybindings::text(keybindings::correctRecordingKeys())));
    connect(m_recordButton, &QPushButton::clicked, this, &TimeManagementCalendarPage::toggleRecording);
    setFloatingButton(m_recordButton);
    m_view->setFloatingOver(m_recordButton);
    m_banner->hide();

    connect(&m_window, &DayWindowState::changed, this, &TimeManagementCalendarPage::redraw);
    // The recorder belongs to the context, not to this page, and the callback captures this. The
    // id is kept so that the destructor can take the callback away again.
    m_listenerId = m_recorder.addListener([this] { handleRecorderChanged(); });

    // Deleted and edited entries come back under their own keys; the calendar
    // then reads them again.
    Store& entries = m_ctx.stores.open(storenames::AppointmentsBox);
    // The writer is registered under the store's name, so an undo can write the old entry straight
    // to that store.
    undoHistory().setWriter(entries.name(), undo::storeWriter(entries));
    enableUndo([this] { refreshAfterUndo(); });

    // Store operations complete before they return, so the first load is done
    // before the screen is first drawn.
    runShowingError([this] { reload(); });
    // A recording may already be running when the screen opens, and the load brings only stored
    // entries.
    ensureLiveAppointmentPresent();
    m_window.open();
    redraw();
    // After redraw, because the scroll position depends on the dates and hours that redraw gives
    // the controller.
    scrollToFocus();
    m_view->setFocus();
}

TimeManagementCalendarPage::~TimeManagementCalendarPage() {
    m_window.close();
    // Without this the recorder would go on calling a page that no longer exists.
    m_recorder.removeListener(m_listenerId);
}

// Null for an action that has not been added to the title bar.
QToolButton* TimeManagementCalendarPage::titleAction(TitleAction action) const {
    const auto it = m_actions.find(action);
    return it == m_actions.end() ? nullptr : it->second;
}

void TimeManagementCalendarPage::buildTitleBar() {
    // Title bar buttons appear in the order they are added; each names its key.
    auto add = [this](TitleAction action, const QIcon& icon, const QString& name, std::function<void()> onClick,
                      const QList<QKeySequence>& keys) {
        m_actions[action] = addTitleAction(icon, name, std::move(onClick), keys);
    };
    // Turns a member function into a click handler bound to this page, so the calls below need
    // only name the function.
    auto run = [this](void (TimeManagementCalendarPage::*fn)()) { return [this, fn] { (this->*fn)(); }; };
    using K = QKeySequence;
    add(TitleAction::PrevDay, icons::chevronLeft(TitleIconColor), QStringLiteral("Previous day"),
        run(&TimeManagementCalendarPage::prevDay), {K(Qt::Key_Left)});
    add(TitleAction::Today, icons::today(TitleIconColor), QStringLiteral("Today"),
        run(&TimeManagementCalendarPage::goToday), {K(Qt::Key_T)});
    add(TitleAction::NextDay, icons::chevronRight(TitleIconColor), QStringLiteral("Next day"),
        run(&TimeManagementCalendarPage::nextDay), {K(Qt::Key_Right)});
    add(TitleAction::WeekView, icons::dateRange(TitleIconColor), QStringLiteral("Week view"),
        run(&TimeManagementCalendarPage::toggleWeekView), {K(Qt::Key_V)});
    add(TitleAction::ManualEntry, icons::add(TitleIconColor), QStringLiteral("Manual entry"),
        run(&TimeManagementCalendarPage::manualAddFromButton), {K(Qt::Key_N)});
    buildWindowMenu();
    add(TitleAction::TimeWindow, icons::viewDay(TitleIconColor), m_window.windowToolTip(),
        [this] {
            // Looked up at the click, because the button does not exist yet while its own handler
            // is being made. The menu opens at the button's lower left corner.
            QToolButton* b = titleAction(TitleAction::TimeWindow);
            m_windowMenu->popup(b->mapToGlobal(QPoint(0, b->height())));
        },
        {K(Qt::Key_W)});
    add(TitleAction::FollowNow, icons::crosshairFilled(TitleIconColor), m_window.followToolTip(),
        run(&TimeManagementCalendarPage::toggleFollowNow), {K(Qt::Key_F)});
    add(TitleAction::ZoomOut, icons::zoomOut(TitleIconColor), QStringLiteral("Zoom out (less detail)"),
        run(&TimeManagementCalendarPage::zoomOut), {K(Qt::Key_Minus)});
    // On many keyboards plus is Shift and the equals key, so accepting both lets zooming in work
    // without Shift.
    add(TitleAction::ZoomIn, icons::zoomIn(TitleIconColor), QStringLiteral("Zoom in (more detail)"),
        run(&TimeManagementCalendarPage::zoomIn), {K(Qt::Key_Plus), K(Qt::Key_Equal)});
    add(TitleAction::CustomRange, icons::settings(TitleIconColor), QStringLiteral("Custom time range"),
        run(&TimeManagementCalendarPage::showCustomTimeRange), {K(Qt::Key_R)});
    add(TitleAction::Search, icons::search(TitleIconColor), QStringLiteral("Search entries"),
        run(&TimeManagementCalendarPage::openSearch), {K(Qt::CTRL | Qt::Key_F)});
}

void TimeManagementCalendarPage::buildWindowMenu() {
    m_windowMenu = new QMenu(this);
    // text is what the menu shows; label and the length in minutes go to m_window, so 540 stands
    // for the 9 hours. Scrolling comes last because it reads the window just applied.
    auto timed = [this](const QString& text, const QString& label, int minutes) {
        m_windowMenu->addAction(text, this, [this, label, minutes] {
            m_window.applyWindow(label, minutes);
            scrollToFocus();
        });
    };
    m_windowMenu->addAction(QStringLiteral("Full day (0\u201324)"), this, [this] {
        // The full day is passed with no length in minutes, unlike the windows around now.
        m_window.applyWindow(DayWindowState::FullDay, std::nullopt);
        scrollToFocus();
    });
    m_windowMenu->addAction(QStringLiteral("Workday (7\u201318)"), this, [this] {
        m_window.applyWorkday();
        scrollToFocus();
    });
    m_windowMenu->addSeparator();
    timed(QStringLiteral("9 hour window (around now)"), QStringLiteral("9 hours"), 540);
    timed(QStringLiteral("4 hour window (around now)"), QStringLiteral("4 hours"), 240);
    timed(QStringLiteral("2 hour window (around now)"), QStringLiteral("2 hours"), 120);
    timed(QStringLiteral("1 hour window (around now)"), QStringLiteral("1 hour"), 60);
    timed(QStringLiteral("30 min window (around now)"), QStringLiteral("30 min"), 30);
}

void TimeManagementCalendarPage::buildShortcuts() {
    // Space records only while the calendar itself has the focus: on a focused
    // button it presses that button.
    auto* space =
        new QShortcut(QKeySequence(Qt::Key_Space), m_view, this, &TimeManagementCalendarPage::toggleRecording);
    // The keyboard focus may be on a child of the view, so the shortcut has to cover the children
    // too.
    space->setContext(Qt::WidgetWithChildrenShortcut);
    setButtonKeys(m_recordButton, QStringLiteral("Space"));
    // declareKeys is given texts and no handler; Space itself is bound by the shortcut above.
    declareKeys(QStringLiteral("Space"), QStringLiteral("Start or stop recording (in the calendar)"));
    declareKeys(QStringLiteral("Tab / Shift+Tab"),
                QStringLiteral("In the calendar: next / previous entry, then on to the next control"));
    declareKeys(QStringLiteral("Up / Down"),
                QStringLiteral("In the calendar: move through the entries and free times"));
    declareKeys(QStringLiteral("Enter"), QStringLiteral("Edit the entry, or add one at the free time"));
    declareKeys(QStringLiteral("Delete"), QStringLiteral("Delete the entry (asks first)"));
    declareKeys(QStringLiteral("Home / End"), QStringLiteral("Scroll to the start / end of the day"));
    addShortcut(keybindings::correctRecordingKeys(), QStringLiteral("Correct the running recording"),
                [this] { correctRecording(); });
}

// ---- loading and drawing -------------------------------------------------

void TimeManagementCalendarPage::reload() { loadShownSpan(); }

// Every load asks for the days on screen through here: their entries and those
// of one day either side, so that paging to a neighbour draws at once.
void TimeManagementCalendarPage::loadShownSpan() {
    const auto [first, last] = m_window.shownSpan();
    // With 10 March on screen this loads the 9th to the 11th. Paging to the 11th then needs no
    // load, and paging to the 12th loads the 11th to the 13th.
    timeentry::loadDays(m_ctx.stores, m_ws, first.addDays(-1), last.addDays(1));
    syncSource();
}

// Pages beyond the loaded days load theirs before they are drawn.
void TimeManagementCalendarPage::loadShownDays() {
    const auto [first, last] = m_window.shownSpan();
    // The shown span has to lie wholly inside the loaded one; with no days loaded yet, a load is
    // always due.
    if (m_ws.days && first >= m_ws.days->first && last <= m_ws.days->last) return;
    // loadDays restores the old days when it fails, so the test above fails again and the next
    // redraw makes a new attempt.
    runShowingError([this] { reload(); });
    // The load has just replaced the list, and the running recording's item with it.
    ensureLiveAppointmentPresent();
}

// Items are compared as pointers, so this asks for the recorder's own object, not for an entry
// with the same times.
bool TimeManagementCalendarPage::holdsLiveItem() const {
    const DisplayItemPtr live = m_recorder.liveAppointment();
    return live && m_ws.appointments.contains(live);
}

// The component keeps the running recording apart from the stored items, so
// that its growth moves one tile instead of laying out the whole day.
void TimeManagementCalendarPage::syncSource() {
    const DisplayItemPtr live = m_recorder.liveAppointment();
    CalendarItems stored;
    bool liveHeld = false;
    for (const DisplayItemPtr& d : m_ws.appointments) {
        // With no recording live is null, and each item counts as stored.
        if (live && d == live)
            liveHeld = true;
        else
            stored.append(toCalendarItem(*d));
    }
    m_source->setItems(stored);
    // The live slot is cleared when nothing runs or the list lacks the item; otherwise an old
    // block would stay on the calendar.
    if (liveHeld)
        m_source->setLiveItem(toCalendarItem(*live));
    else
        m_source->clearLiveItem();
}

// Brings the title bar, the controller, the record button and the banner in line with m_window and
// the recorder. It derives all of this from their present state, so calling it once too often does
// no harm.
void TimeManagementCalendarPage::redraw() {
    // First, so that the days are loaded before the controller is told to show them.
    loadShownDays();
    setButtonName(titleAction(TitleAction::TimeWindow), m_window.windowToolTip());
    QToolButton* follow = titleAction(TitleAction::FollowNow);
    setButtonName(follow, m_window.followToolTip());
    follow->setEnabled(m_window.canToggleFollow());
    follow->setIcon(m_window.followNow() ? icons::crosshairFilled(TitleIconColor)
                                         : icons::crosshairHollow(TitleIconColor));

    const bool week = m_window.weekView();
    setButtonName(titleAction(TitleAction::PrevDay),
                  week ? QStringLiteral("Previous week") : QStringLiteral("Previous day"));
    setButtonName(titleAction(TitleAction::NextDay), week ? QStringLiteral("Next week") : QStringLiteral("Next day"));
    QToolButton* weekButton = titleAction(TitleAction::WeekView);
    setButtonName(weekButton, week ? QStringLiteral("Day view") : QStringLiteral("Week view"));
    weekButton->setIcon(week ? icons::agenda(TitleIconColor) : icons::dateRange(TitleIconColor));
    m_controller->setViewKind(week ? CalendarViewKind::Week : CalendarViewKind::Day);

    m_controller->setVisibleHours(m_window.visibleStartHour(), m_window.visibleEndHour());
    m_controller->setSlotMinutes(m_window.intervalMinutes());
    m_controller->setSlotHeight(m_window.intervalHeight());
    // Without a display date the controller keeps the one it has.
    if (const auto date = m_window.displayDate()) m_controller->setDisplayDate(*date);
    // A week that holds today starts the keyboard's ring on today.
    m_view->setPreferredKeyDate(m_ctx.clock.now().date());

    const bool recording = m_recorder.isRecording();
    // The button is rebuilt only when the recording state has changed, or the first time, when its
    // text is still empty. Other redraws skip the resizing and placing.
    if (recording != m_recordingShown || m_recordButton->text().isEmpty()) {
        m_recordingShown = recording;
        m_recordButton->setText(recording ? QStringLiteral("Stop Recording") : QStringLiteral("Start Recording"));
        m_recordButton->setIcon(recording ? icons::stop(Qt::white) : icons::play(Qt::white));
        setButtonName(m_recordButton, m_recordButton->text());
        m_recordButton->setTone(recording ? FloatingActionButton::Tone::Stop : FloatingActionButton::Tone::Start);
        m_recordButton->adjustSize();
        // Page places the floating button on resize; make it re-place now.
        setFloatingButton(m_recordButton);
    }

    // After the button, because the banner's position is measured from the button's top edge.
    showBanner();
}

void TimeManagementCalendarPage::showBanner() {
    if (const auto& active = m_recorder.activeRecording()) {
        m_banner->setRecording(active->displayLabel, QColor::fromRgba(active->color),
                               timefmt::formatElapsedTime(m_recorder.elapsedMs()));
        m_banner->show();
        m_banner->raise();
        // Placed after setRecording, since a longer label or time can change the size the banner
        // asks for.
        placeBanner();
    } else {
        m_banner->hide();
    }
}

void TimeManagementCalendarPage::placeBanner() {
    // Lower left, above the floating button's row.
    const QSize size = m_banner->sizeHint();
    // Turns the button's top edge into a height within content(), the banner's parent.
    const int buttonTop = m_recordButton->geometry().top() - content()->geometry().top();
    // With a content height of 600, a banner of 40 and a button top of 540, the smaller of 540 and
    // 536 is taken, and y becomes 536 - 40 - 12 = 484.
    const int y = qMin(buttonTop, content()->height() - 24 - size.height()) - size.height() - 12;
    const int width = qMin(size.width(), content()->width() - 32);
    // A margin of 16 on each side makes the 32 taken off the width. In a very low window the
    // banner stops at the top edge.
    m_banner->setGeometry(16, qMax(0, y), width, size.height());
}

void TimeManagementCalendarPage::scrollToFocus() {
    // The date header takes part of the viewport, so a viewport 680 high leaves 600 for the hours.
    const int timeline = m_view->viewport()->height() - HeaderHeight;
    // In the week view the now-line is in today's column when today is shown.
    const QDate today = m_ctx.clock.now().date();
    const QDate shown = m_controller->visibleDates().contains(today) ? today : m_controller->effectiveDate();
    m_view->scrollToTime(m_window.scrollFocusHour(shown, timeline));
}

bool TimeManagementCalendarPage::eventFilter(QObject* watched, QEvent* event) {
    // Only looks at the resize and lets it pass on. A hidden banner is left alone, as showBanner
    // places it when it appears.
    if (watched == content() && event->type() == QEvent::Resize && m_banner->isVisible()) placeBanner();
    return Page::eventFilter(watched, event);
}

// Hidden (another screen on top, the window in the tray), the screen neither
// follows the clock nor redraws the recording's ticks; shown again it catches up.
void TimeManagementCalendarPage::showEvent(QShowEvent* event) {
    Page::showEvent(event);
    const DisplayItemPtr live = m_recorder.liveAppointment();
    // Ticks are dropped while the page is hidden, so the block's end is brought up to date here.
    if (live && m_ws.appointments.contains(live)) m_source->setLiveItem(toCalendarItem(*live));
    m_window.resumeFollowing();
    redraw();
}

void TimeManagementCalendarPage::hideEvent(QHideEvent* event) {
    Page::hideEvent(event);
    m_window.pauseFollowing();
}

// ---- the running recording -----------------------------------------------

void TimeManagementCalendarPage::ensureLiveAppointmentPresent() {
    const DisplayItemPtr live = m_recorder.liveAppointment();
    if (!live) return;
    // Appended only when missing, so this can follow any reload or edit without doubling the
    // block.
    if (!m_ws.appointments.contains(live)) m_ws.appointments.append(live);
    syncSource();
}

// Tells three cases apart by the live item: none means the recording has ended, one already in the
// list means a tick, and an unknown one means a recording has begun.
void TimeManagementCalendarPage::handleRecorderChanged() {
    const DisplayItemPtr live = m_recorder.liveAppointment();
    if (!live) {
        // The ended block is still in m_ws but matches no live item now, so it is drawn as a plain
        // item until the list is read again.
        syncSource();
        // Stopped here or elsewhere (the tray): the entry is saved after the
        // stop, so read the entries again once that is done.
        QTimer::singleShot(0, this, [this] {
            runShowingError([this] { reload(); });
            ensureLiveAppointmentPresent();
            redraw();
        });
    } else if (m_ws.appointments.contains(live)) {
        // A tick: only the block's end and the elapsed time have moved.
        if (!isVisible()) return;
        m_source->setLiveItem(toCalendarItem(*live));
        // False until a redraw has switched the record button to its running state; in that case
        // the tick goes on to the full redraw below.
        if (m_recordingShown) {
            showBanner();
            return;
        }
    } else {
        m_ws.appointments.append(live);
        syncSource();
    }
    redraw();
}

QString TimeManagementCalendarPage::selectedDisplayLabel() const {
    return timeentry::buildDisplayLabel(m_ws.tasks, m_ws.taskId.value_or(QString()), m_ws.subTaskId, m_ws.activityId);
}

// The default colour covers both no choice and a task that is not in the list.
quint32 TimeManagementCalendarPage::selectedTaskColor() const {
    const auto task = m_ws.taskId ? timeentry::findTaskById(m_ws.tasks, *m_ws.taskId) : nullptr;
    return task ? task->color : TaskCategory::DefaultColor;
}

void TimeManagementCalendarPage::toggleRecording() {
    if (m_recorder.isRecording())
        stopTimer();
    else
        selectTaskAndStart();
}

void TimeManagementCalendarPage::selectTaskAndStart() {
    if (m_dialog) return;
    auto* dialog = new TaskEntryDialog(TaskEntryDialog::Mode::Picker, m_ws.tasks, this);
    dialog->redraw();
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        // The dialog deletes itself only after closing, so its action and selection can still be
        // read here.
        if (dialog->action() != TaskEntryDialog::Action::Save) return;
        const EntrySelection& s = dialog->selection();
        if (!s.taskId) return;
        // startTimer takes the task, sub-task and activity from m_ws, so the choice has to be
        // copied before it is called.
        s.copyChoiceTo(m_ws);
        redraw();
        startTimer();
    });
    openDialog(dialog);
}

void TimeManagementCalendarPage::startTimer() {
    const auto task = m_ws.taskId ? timeentry::findTaskById(m_ws.tasks, *m_ws.taskId) : nullptr;
    if (!task) {
        showSnackBar(QStringLiteral("Please select a task first."), 4000);
        return;
    }
    // The picker was open in between and the recorder is not this page's own, so a recording may
    // have begun meanwhile.
    if (m_recorder.isRecording()) {
        showSnackBar(QStringLiteral("A recording is already running."), 4000);
        return;
    }
    const QString label = selectedDisplayLabel();
    m_recorder.start(*m_ws.taskId, m_ws.subTaskId, m_ws.activityId, label, selectedTaskColor());
    ensureLiveAppointmentPresent();
    showSnackBar(QStringLiteral("Timer started for ") + label, 4000);
    redraw();
}

void TimeManagementCalendarPage::stopTimer() {
    if (!m_recorder.isRecording()) return;
    // A copy, because stop ends the recording this refers to; resume needs it if the save fails.
    const ActiveRecording running = *m_recorder.activeRecording();
    // Fetched before stop, while the recorder still has it, so that exactly this block can be
    // taken out of the list.
    const DisplayItemPtr live = m_recorder.liveAppointment();
    const StoppedRecording stopped = m_recorder.stop();
    // The stopped block has no id; the saved entry (or the resumed recording)
    // takes its place.
    m_ws.appointments.removeAll(live);
    // The save builds its entry from these fields of m_ws, not from its arguments, so they are
    // filled first.
    m_ws.entryStart = stopped.startTime;
    m_ws.entryEnd = stopped.endTime;
    m_ws.taskId = stopped.taskId;
    m_ws.subTaskId = stopped.subTaskId;
    m_ws.activityId = stopped.activityId;
    redraw();
    try {
        timeentry::saveAppointmentAndRefresh(m_ctx.stores, m_ws, m_ctx.clock);
    } catch (const AppError& e) {
        // Nothing was written: the span keeps running from its start, so
        // stopping again saves it once the store accepts it.
        m_recorder.resume(running);
        ensureLiveAppointmentPresent();
        redraw();
        showSnackBar(e.message(), 4000);
        return;
    }
    // Only after the save has succeeded; until then the recording can still be resumed.
    m_recorder.discardStopped();
    syncSource();
    redraw();
    // Whole minutes only: 119,999 ms reads as 1 minute and 59,999 ms as 0.
    showSnackBar(QStringLiteral("Timer stopped. Duration: %1 minutes").arg(stopped.durationMs() / 60000), 4000);
}

// ---- paging, windows, zoom -----------------------------------------------

void TimeManagementCalendarPage::prevDay() {
    // Like the other paging and zoom commands, this leaves the redraw to m_window's changed signal
    // and adds only the scrolling.
    m_window.prevDay();
    scrollToFocus();
}

void TimeManagementCalendarPage::nextDay() {
    m_window.nextDay();
    scrollToFocus();
}

void TimeManagementCalendarPage::goToday() {
    m_window.goToday();
    scrollToFocus();
}

void TimeManagementCalendarPage::zoomIn() {
    m_window.zoomIn();
    scrollToFocus();
}

void TimeManagementCalendarPage::zoomOut() {
    m_window.zoomOut();
    scrollToFocus();
}

void TimeManagementCalendarPage::toggleFollowNow() {
    m_window.toggleFollowNow();
    scrollToFocus();
}

void TimeManagementCalendarPage::toggleWeekView() {
    m_window.setWeekView(!m_window.weekView());
    // Loads without first checking what is there, so the margin of one day on either side is set
    // afresh: a span of 7 days loads 9.
    loadShownSpan();
    redraw();
    scrollToFocus();
}

void TimeManagementCalendarPage::showCustomTimeRange() {
    if (m_dialog) return;
    m_window.close();  // the follow timer stops while the range is chosen
    auto* dialog = new TimeRangeDialog(m_window.visibleStartHour(), m_window.visibleEndHour(), this);
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        const timefmt::HourRange r = dialog->result();
        m_window.applyCustomRange(r.startHour, r.endHour);
        scrollToFocus();
    });
    openDialog(dialog);
}

// ---- entries -------------------------------------------------------------

void TimeManagementCalendarPage::openSearch() {
    if (m_dialog) return;
    // Optional because it is filled inside the guarded read; when that fails, no dialog opens.
    std::optional<EntrySearch> search;
    // Every entry, whatever the calendar has loaded: the search is over all of them.
    const bool read = runShowingError([&] {
        EntrySearch::Entries entries;
        for (auto& [key, entry] : m_ctx.stores.typed<AppointmentModel>(storenames::AppointmentsBox).entries())
            entries.emplace_back(key.toInt(), std::move(entry));
        search.emplace(m_ws.tasks, entries);
    });
    if (!read) return;
    auto* dialog = new EntrySearchDialog(std::move(*search), this);
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        if (const auto& row = dialog->chosen()) showEntry(row->key, row->start.toDateTime());
    });
    openDialog(dialog);
}

void TimeManagementCalendarPage::showEntry(qint64 key, const QDateTime& start) {
    // Time of day as fractional hours, the unit of the visible range: 9:30 is 34,200,000 ms, or
    // 9.5.
    const double hour = start.time().msecsSinceStartOfDay() / 3'600'000.0;
    // An entry that starts outside the visible hours would not be seen, so the window is widened
    // to the full day. The end hour itself counts as outside.
    if (hour < m_window.visibleStartHour() || hour >= m_window.visibleEndHour())
        m_window.applyWindow(DayWindowState::FullDay, std::nullopt);
    m_window.setDisplayDate(start);
    loadShownSpan();
    redraw();
    scrollToFocus();
    // Read after the load and redraw, because the stops refer to items by their position in the
    // list.
    const CalendarItems& items = m_source->items();
    const CalendarKeyPath path = m_view->keyPath();
    for (const CalendarStop& stop : path.stops()) {
        // A negative index marks a stop that is no entry. The date picks the stop on the entry's
        // first day, should it have one on several days.
        if (stop.itemIndex < 0 || stop.date != start.date()) continue;
        if (items.at(stop.itemIndex).id == key) {
            m_view->setKeyStop(stop);
            break;
        }
    }
    m_view->setFocus(Qt::OtherFocusReason);
}

void TimeManagementCalendarPage::handleCalendarTap(const CalendarHit& hit) {
    if (!hit.isItem()) return;
    // Checked before the id, since the live block has none: a tap on it corrects the recording
    // instead of editing an entry.
    if (hit.liveIndex == 0) {
        correctRecording();
        return;
    }
    const CalendarItem& item = hit.items.first();
    if (!item.id) return;  // only the live block lacks one, handled above
    showEditEntryDialog(item);
}

void TimeManagementCalendarPage::handleCalendarLongPress(const CalendarHit& hit) {
    // A press where no time can be read off gives an invalid date and is ignored.
    if (!hit.dateTime.isValid()) return;
    if (hit.isItem()) {
        handleCalendarTap(hit);
        return;
    }
    // The suggestion is half an hour long: a press at 14:00 offers 14:00 to 14:30.
    showManualAddDialog(hit.dateTime, hit.dateTime.addSecs(30 * 60));
}

void TimeManagementCalendarPage::handleCalendarActivated(const CalendarHit& hit) {
    // The keyboard's way to the same actions: an entry is opened as by a tap, a free slot as by a
    // long press, and other places do nothing.
    if (hit.isItem())
        handleCalendarTap(hit);
    else if (hit.kind == CalendarHitKind::Slot)
        handleCalendarLongPress(hit);
}

void TimeManagementCalendarPage::confirmDeleteEntry(const CalendarHit& hit) {
    if (!hit.isItem() || m_dialog) return;
    if (hit.liveIndex == 0) {
        showSnackBar(QStringLiteral("Stop recording to edit this entry."), 4000);
        return;
    }
    const CalendarItem& item = hit.items.first();
    if (!item.id) return;
    // The id is copied for the handler below, because the hit may be gone by the time the question
    // is answered.
    const QString idText = QString::number(*item.id);
    ConfirmDialog* question =
        TaskEntryDialog::createDeleteQuestion(item.subject, item.start.toDateTime(), item.end.toDateTime(), this);
    connect(question, &ConfirmDialog::confirmed, this, [this, idText, key = *item.id] {
        // The store and key tell runUndoable which entry the change concerns, so that an undo can
        // put it back under the same key.
        runUndoable(m_ctx.stores.open(storenames::AppointmentsBox), StoreKey(key), [&] {
            return reportIf(timeentry::deleteAppointmentByIdAndRefresh(m_ctx.stores, m_ws, idText),
                            EntryDeletedMessage);
        });
        ensureLiveAppointmentPresent();
        syncSource();
        redraw();
    });
    openDialog(question);
}

void TimeManagementCalendarPage::manualAddFromButton() {
    if (m_ws.tasks.isEmpty()) {
        showSnackBar(QStringLiteral("No tasks found. Add tasks first."), 4000);
        return;
    }
    const auto [start, end] = m_window.manualEntryRange();
    showManualAddDialog(start, end);
}

void TimeManagementCalendarPage::showManualAddDialog(const QDateTime& start, const QDateTime& end) {
    // Checked here as well as in manualAddFromButton, because a long press comes here directly.
    if (m_ws.tasks.isEmpty()) {
        showSnackBar(QStringLiteral("No tasks found. Add tasks first."), 4000);
        return;
    }
    if (m_dialog) return;
    auto* dialog = new TaskEntryDialog(TaskEntryDialog::Mode::Manual, m_ws.tasks, this);
    dialog->selection().start = start;
    dialog->selection().end = end;
    dialog->redraw();
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        if (dialog->action() != TaskEntryDialog::Action::Save) return;
        const EntrySelection& s = dialog->selection();
        // m_ws takes the values only after Save, so a cancelled dialog leaves the earlier choice
        // as it was.
        m_ws.entryStart = s.start;
        m_ws.entryEnd = s.end;
        s.copyChoiceTo(m_ws);
        redraw();
        runShowingError([this] {
            timeentry::saveManualAppointmentAndRefresh(m_ctx.stores, m_ws, m_ctx.clock);
            ensureLiveAppointmentPresent();
            // ensureLiveAppointmentPresent returns early when nothing is being recorded, so this
            // call is what brings the new item to the view.
            syncSource();
            redraw();
        });
    });
    openDialog(dialog);
}

void TimeManagementCalendarPage::showEditEntryDialog(const CalendarItem& item) {
    if (m_dialog) return;
    // The item must have an id; handleCalendarTap turns away those without one.
    const QString idText = QString::number(*item.id);
    // The ids come from the item's notes, where makeEntryItem put them, so the entry need not be
    // read from the store again.
    const EntryIds ids = parseIdsFromNotes(item.notes);
    auto* dialog = new TaskEntryDialog(TaskEntryDialog::Mode::Edit, m_ws.tasks, this);
    EntrySelection& initial = dialog->selection();
    initial.start = item.start.toDateTime();
    initial.end = item.end.toDateTime();
    initial.taskId = ids.taskId;
    initial.subTaskId = ids.subTaskId;
    initial.activityId = ids.activityId;
    dialog->redraw();
    connect(dialog, &QDialog::finished, this, [this, dialog, idText, key = *item.id] {
        const EntrySelection& s = dialog->selection();
        Store& entries = m_ctx.stores.open(storenames::AppointmentsBox);
        switch (dialog->action()) {
        // Leaves before the shared refresh below the switch, which a delete and a save both reach.
        case TaskEntryDialog::Action::Cancel: return;
        case TaskEntryDialog::Action::Delete:
            runUndoable(entries, StoreKey(key), [&] {
                return reportIf(timeentry::deleteAppointmentByIdAndRefresh(m_ctx.stores, m_ws, idText),
                                EntryDeletedMessage);
            });
            break;
        case TaskEntryDialog::Action::Save:
            runUndoable(entries, StoreKey(key), [&] {
                return reportIf(timeentry::updateAppointmentByIdAndRefresh(m_ctx.stores, m_ws, idText, s.start, s.end,
                                                                           s.taskId.value_or(QString()), s.subTaskId,
                                                                           s.activityForSaving()),
                                EntryUpdatedMessage);
            });
            break;
        }
        ensureLiveAppointmentPresent();
        syncSource();
        redraw();
    });
    openDialog(dialog);
}

// An undo writes to the store without going through m_ws, so the loaded days are read again
// instead of one item being replaced.
void TimeManagementCalendarPage::refreshAfterUndo() {
    runShowingError([this] { reload(); });
    ensureLiveAppointmentPresent();
    syncSource();
    redraw();
}

// ---- correcting the running recording --------------------------------------

void TimeManagementCalendarPage::correctRecording() {
    if (m_dialog) return;
    const std::optional<ActiveRecording>& active = m_recorder.activeRecording();
    if (!active) {
        showSnackBar(NoRecordingMessage, 4000);
        return;
    }
    auto* dialog = new TaskEntryDialog(TaskEntryDialog::Mode::Running, m_ws.tasks, this);
    EntrySelection& initial = dialog->selection();
    initial.start = active->startTime;
    initial.end = m_ctx.clock.now();
    initial.taskId = active->taskId;
    initial.subTaskId = active->subTaskId;
    initial.activityId = active->activityId;
    // The first rule returns an error text, empty when the start is allowed; the second returns a
    // notice about overlaps. Both ask the clock afresh at each call, because time goes on while
    // the dialog is open.
    dialog->setStartRules(
        [this](const QDateTime& start) {
            return RecordingController::startIsAllowed(start, m_ctx.clock.now()) ? QString() : FutureStartMessage;
        },
        [this](const QDateTime& start) {
            const auto overlap = timeentry::overlapNotice(m_ws.appointments, start, m_ctx.clock.now());
            return overlap ? QStringLiteral("The new start %1.").arg(*overlap) : QString();
        });
    dialog->redraw();
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        if (dialog->action() == TaskEntryDialog::Action::Save) applyCorrection(dialog->selection());
    });
    openDialog(dialog);
}

void TimeManagementCalendarPage::applyCorrection(const EntrySelection& s) {
    if (!s.taskId) return;
    const auto task = timeentry::findTaskById(m_ws.tasks, *s.taskId);
    ActiveRecording corrected;
    corrected.startTime = s.start;
    corrected.taskId = *s.taskId;
    corrected.subTaskId = s.subTaskId;
    corrected.activityId = s.activityForSaving();
    // The label and the colour both follow from the task, so a changed choice needs them worked
    // out anew.
    corrected.displayLabel =
        timeentry::buildDisplayLabel(m_ws.tasks, corrected.taskId, corrected.subTaskId, corrected.activityId);
    corrected.color = task ? task->color : TaskCategory::DefaultColor;
    // The recorder has the last word: the recording may have ended while the dialog was open, and
    // the message then says so.
    switch (m_recorder.correct(corrected)) {
    case RecordingController::Correction::NotRecording: showSnackBar(NoRecordingMessage, 4000); return;
    case RecordingController::Correction::StartInFuture: showSnackBar(FutureStartMessage, 4000); return;
    case RecordingController::Correction::Corrected: break;
    }
    const auto overlap = timeentry::overlapNotice(m_ws.appointments, corrected.startTime, m_ctx.clock.now());
    showSnackBar(
        overlap ? QStringLiteral("Recording corrected; %1.").arg(*overlap) : QStringLiteral("Recording corrected."),
        4000);
    // A correction can change more than the block's end, so the items are handed over again
    // instead of waiting for a tick.
    syncSource();
    redraw();
}

void TimeManagementCalendarPage::openDialog(QDialog* dialog) {
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Only the entry dialog has messages of its own; they are shown on this page.
    if (auto* entry = qobject_cast<TaskEntryDialog*>(dialog))
        connect(entry, &TaskEntryDialog::message, this, [this](const QString& text) { showSnackBar(text, 4000); });
    // Callers connect their own finished handlers before this point, and Qt calls slots in the
    // order of connection, so m_dialog is still set while those handlers run.
    m_dialog = dialog;
    // A closed dialog is deleted only later; it no longer counts as open.
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        // Cleared only if it still points to this dialog, so that one opened since is not
        // forgotten.
        if (m_dialog == dialog) m_dialog = nullptr;
    });
    // Returns at once without waiting for an answer, which is why results are handled in finished.
    dialog->open();
}

// ---- leaving -------------------------------------------------------------

void TimeManagementCalendarPage::requestBack() {
    // With nothing running the page closes in the usual way. During a recording it asks first;
    // nothing here stops the recording.
    if (!m_recorder.isRecording()) {
        Page::requestBack();
        return;
    }
    if (m_dialog) return;
    QMessageBox* box = recordingguard::createLeaveWhileRecordingBox(this);
    QPointer<TimeManagementCalendarPage> self(this);
    connect(box, &QMessageBox::finished, this, [self, box] {
        // Any other button, or closing the box, keeps the page open.
        if (box->clickedButton() == recordingguard::leaveButton(box) && self) self->close();
    });
    openDialog(box);
}

#include "moc_timemanagementcalendarpage.cpp"
