/*
 * Draws the state held by MeetingDiary and turns clicks, keys and dialog results into calls on it.
 * Control runs in one loop: an action changes the diary, then refresh reads it back and redraws
 * the buttons, the current view and the rows. The dialogs are opened without blocking, so their
 * work continues in slots connected to accepted or confirmed. Edits and deletes go through
 * runUndoableChange, additions through run, and both redraw even when the change failed.
 */
#include "meetingspage.h"

#include "meetingdialog.h"
#include "meetingreminderengine.h"
#include "meetingtile.h"
#include "notificationservice.h"
#include "store/apperror.h"
#include "store/store.h"
#include "ui/appcontext.h"
#include "ui/confirmdialog.h"
#include "ui/datepickerdialog.h"
#include "ui/dayheaderrow.h"
#include "ui/floatingactionbutton.h"
#include "ui/icons.h"
#include "ui/textscale.h"
#include "ui/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

namespace {
QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("Divider"));
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    return line;
}
}  // namespace

MeetingsPage::MeetingsPage(AppContext& context)
    : Page(tr("Meetings")),
      m_diary(std::make_unique<MeetingDiary>(context.stores, context.clock, context.notifications, context.reminders)) {
    setObjectName(QStringLiteral("MeetingsPage"));
    textscale::apply(content());
    // build already reads the upcoming span from the diary, so the diary must exist by now. init
    // comes afterwards, when the widgets that show its outcome are in place.
    build();
    m_diary->init();
    // Undo puts a meeting back with its reminders, through the diary.
    if (Store* store = m_diary->store())
        undoHistory().setWriter(store->name(), [this](const StoreKey& key, const std::optional<Value>& record) {
            m_diary->restoreMeeting(key, record);
        });
    enableUndo([this] { refresh(); });
    // Decided once, here; refresh does not touch the notice. It stays hidden when the diary
    // reports an error, so that the error stands alone.
    m_fallbackNotice->setVisible(m_diary->errorText().isEmpty() && !context.notifications.remindersOutliveApp());
    refresh();
}

MeetingsPage::~MeetingsPage() = default;

void MeetingsPage::build() {
    m_daySegment = addTitleAction(icons::viewDay(Qt::white), tr("Day"),
                                  [this] {
                                      m_diary->setViewMode(MeetingsViewMode::Day);
                                      refresh();
                                  },
                                  {QKeySequence(Qt::Key_D)});
    m_upcomingSegment = addTitleAction(icons::agenda(Qt::white), tr("Upcoming"),
                                       [this] {
                                           m_diary->setViewMode(MeetingsViewMode::Upcoming);
                                           refresh();
                                       },
                                       {QKeySequence(Qt::Key_U)});
    m_daySegment->setObjectName(QStringLiteral("SegmentFirst"));
    m_upcomingSegment->setObjectName(QStringLiteral("SegmentLast"));
    for (QToolButton* b : {m_daySegment, m_upcomingSegment}) {
        // Qt flips a checkable button on every click, even the one already active. The refresh
        // after each click sets both from the diary again, so exactly one stays checked.
        b->setCheckable(true);
        b->setText(b->accessibleName());
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setIconSize(QSize(18, 18));
    }
    m_pickDate =
        addTitleAction(icons::calendar(Qt::white), tr("Pick date"), [this] { pickDate(); }, {QKeySequence(Qt::Key_P)});
    m_today =
        addTitleAction(icons::today(Qt::white), tr("Go to today"), [this] { goToToday(); }, {QKeySequence(Qt::Key_T)});

    m_fallbackNotice = new QLabel(tr("Reminders are shown only while the app is running."), content());
    m_fallbackNotice->setObjectName(QStringLiteral("FallbackNotice"));
    m_fallbackNotice->setWordWrap(true);
    contentLayout()->addWidget(m_fallbackNotice);

    m_states = new QStackedWidget(content());
    contentLayout()->addWidget(m_states, 1);

    // The three views start without a parent; adding them to the stack gives them one, and with it
    // an owner.
    m_loadingView = new QWidget;
    auto* loadingLayout = new QVBoxLayout(m_loadingView);
    m_progress = new QProgressBar;
    // An empty range makes Qt show a busy bar without a percentage.
    m_progress->setRange(0, 0);
    m_progress->setMaximumWidth(240);
    loadingLayout->addWidget(m_progress, 0, Qt::AlignCenter);
    m_states->addWidget(m_loadingView);

    m_error = new QLabel;
    m_error->setObjectName(QStringLiteral("MeetingsError"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    // Error texts can quote stored ids, which must not be read as markup.
    m_error->setTextFormat(Qt::PlainText);
    m_states->addWidget(m_error);

    m_dayView = new QWidget;
    auto* view = new QVBoxLayout(m_dayView);
    view->setContentsMargins(0, 0, 0, 0);
    view->setSpacing(0);
    m_dayHeader = new DayHeaderRow(m_dayView);
    connect(m_dayHeader, &DayHeaderRow::previousDayRequested, this, [this] {
        m_diary->goPrevDay();
        refresh();
    });
    connect(m_dayHeader, &DayHeaderRow::nextDayRequested, this, [this] {
        m_diary->goNextDay();
        refresh();
    });
    view->addWidget(m_dayHeader);

    m_upcomingHeader = new QWidget(m_dayView);
    auto* upcomingRow = new QHBoxLayout(m_upcomingHeader);
    upcomingRow->setContentsMargins(16, 8, 16, 8);
    auto* upcomingLabel = new QLabel(tr("Upcoming:"), m_upcomingHeader);
    m_span = new QComboBox(m_upcomingHeader);
    m_span->setAccessibleName(tr("Upcoming span"));
    // The number of days travels as item data, so the lookups do not depend on the translated
    // label or on the order of the spans.
    for (int days : MeetingDiary::UpcomingSpans) m_span->addItem(tr("%1 days").arg(days), days);
    m_span->setCurrentIndex(m_span->findData(m_diary->upcomingSpanDays()));
    // activated comes only from a choice by the user. refresh sets the index itself, and with
    // currentIndexChanged that could call back into this slot.
    connect(m_span, &QComboBox::activated, this, [this](int index) {
        m_diary->setUpcomingSpanDays(m_span->itemData(index).toInt());
        refresh();
    });
    upcomingRow->addWidget(upcomingLabel);
    upcomingRow->addWidget(m_span);
    upcomingRow->addStretch(1);
    view->addWidget(m_upcomingHeader);
    view->addWidget(divider(m_dayView));

    auto* scroll = new QScrollArea(m_dayView);
    m_scroll = scroll;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Rows wrap their text to the width; sideways scrolling would hide the
    // Edit and Delete buttons.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listArea = new QWidget;
    m_list = new QVBoxLayout(m_listArea);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    scroll->setWidget(m_listArea);
    // The list and the empty text share the same stretch, and fillList shows just one of them, so
    // whichever is visible fills the space.
    view->addWidget(scroll, 1);
    m_empty = new QLabel(m_dayView);
    m_empty->setObjectName(QStringLiteral("MeetingsEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    view->addWidget(m_empty, 1);
    m_states->addWidget(m_dayView);

    m_add = new FloatingActionButton(icons::add(Qt::white), tr("Add Meeting"));
    connect(m_add, &QPushButton::clicked, this, [this] { addMeetingDialog(); });
    setFloatingButton(m_add, Qt::AlignHCenter);
    buildShortcuts();
}

void MeetingsPage::buildShortcuts() {
    // As on the day calendar: Left and Right page the day, T goes to today,
    // N adds. Inside a dialog the keys stay the dialog's.
    bindButton(m_dayHeader->previousButton(), {QKeySequence(Qt::Key_Left)}, tr("Previous day"));
    bindButton(m_dayHeader->nextButton(), {QKeySequence(Qt::Key_Right)}, tr("Next day"));
    bindButton(m_add, {QKeySequence(Qt::Key_N)}, tr("Add Meeting"));
}

void MeetingsPage::goToToday() {
    m_diary->goToTodayAndDayView();
    refresh();
}

// Safe to call after any change, as it derives everything from the diary and keeps no state of its
// own. The order of the checks matters: loading wins over an error, and an error over the lists,
// which are read only when neither applies.
void MeetingsPage::refresh() {
    const bool loading = m_diary->isLoading();
    const bool day = m_diary->viewMode() == MeetingsViewMode::Day;
    for (QToolButton* b : {m_daySegment, m_upcomingSegment, m_pickDate, m_today}) b->setEnabled(!loading);
    m_daySegment->setChecked(day);
    m_upcomingSegment->setChecked(!day);
    // Picking a date only makes sense for the day view. Going to today stays available in both,
    // since it switches to the day view itself.
    setTitleActionShown(m_pickDate, day);
    m_add->setVisible(!loading && m_diary->hasStore());

    if (loading) {
        m_states->setCurrentWidget(m_loadingView);
        return;
    }
    if (!m_diary->errorText().isEmpty()) {
        m_error->setText(m_diary->errorText());
        m_states->setCurrentWidget(m_error);
        return;
    }
    m_states->setCurrentWidget(m_dayView);
    m_dayHeader->setVisible(day);
    m_upcomingHeader->setVisible(!day);
    if (day) {
        m_dayHeader->showDay(m_diary->pager());
        fillList(m_diary->meetingsForSelectedDay(), false);
    } else {
        // findData gives -1 for a span that is not in the list, which leaves the box blank rather
        // than showing a wrong number.
        m_span->setCurrentIndex(m_span->findData(m_diary->upcomingSpanDays()));
        fillList(m_diary->upcomingMeetings(), true);
    }
}

void MeetingsPage::fillList(const QList<MeetingRecord>& meetings, bool upcoming) {
    // takeAt hands over the layout item, which is deleted here; its widget is a separate object.
    // The spacing and stretch added at the end have no widget and need only the item deleted.
    while (QLayoutItem* item = m_list->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Later: the row whose button asked for this redraw is still
            // inside its click. Out of the list at once.
            w->hide();
            // tiles() searches the children of m_listArea, so an old row must lose its parent now
            // or it would still be counted until its deletion runs.
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    for (const MeetingRecord& m : meetings) {
        // The past mark belongs to the day view; for the upcoming list it is false without asking
        // the diary.
        auto* tile = new MeetingTile(m, upcoming, !upcoming && m_diary->isPast(m), m_listArea);
        connect(tile, &MeetingTile::editRequested, this, &MeetingsPage::editMeeting);
        connect(tile, &MeetingTile::deleteRequested, this, &MeetingsPage::deleteMeeting);
        m_list->addWidget(tile);
        m_list->addWidget(divider(m_listArea));
    }
    // Room below the last row, so the add button does not cover it.
    m_list->addSpacing(96);
    // Takes up the spare height, so a few rows stay at the top instead of being spread over the
    // area.
    m_list->addStretch(1);
    const bool empty = meetings.isEmpty();
    m_empty->setText(upcoming ? m_diary->emptyUpcomingText() : m_diary->emptyDayText());
    m_empty->setVisible(empty);
    m_scroll->setVisible(!empty);
}

void MeetingsPage::snack(const QString& text) {
    if (!text.isEmpty()) showSnackBar(text);
}

// change returns the text to show on success, or an empty string for none. The redraw follows in
// either case, so after a failure the page shows what is really stored.
void MeetingsPage::run(const std::function<QString()>& change, const QString& failurePrefix) {
    runShowingError([&] { snack(change()); }, failurePrefix);
    refresh();
}

// Takes the meeting as well as the change, because undo has to know which record to keep. Without
// a store the change is not run at all, and only the redraw happens.
void MeetingsPage::runUndoableChange(const MeetingRecord& meeting, const std::function<QString()>& change,
                                     const QString& failurePrefix) {
    if (Store* store = m_diary->store()) {
        runUndoable(
            *store, StoreKey(meeting.id),
            [&] {
                const QString text = change();
                // The diary reports "no message" as an empty string; here that becomes nullopt, so
                // no empty message is passed on.
                return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
            },
            failurePrefix);
    }
    refresh();
}

void MeetingsPage::pickDate() {
    auto* picker = new DatePickerDialog(tr("Pick date"), m_diary->selectedDay(), MeetingDiary::FirstPickableDate,
                                        MeetingDiary::LastPickableDate, this);
    // The dialog deletes itself once closed. That deletion is deferred, so the slot below can
    // still read the chosen date from it.
    picker->setAttribute(Qt::WA_DeleteOnClose);
    connect(picker, &QDialog::accepted, this, [this, picker] {
        m_diary->pickDate(picker->chosenDate());
        refresh();
    });
    picker->open();
}

void MeetingsPage::addMeetingDialog() {
    auto* picker = new DatePickerDialog(tr("Pick date"), m_diary->selectedDay(), MeetingDiary::FirstPickableDate,
                                        MeetingDiary::LastPickableDate, this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    connect(picker, &QDialog::accepted, this, [this, picker] {
        const QDate date = picker->chosenDate();
        // The page moves to the chosen day before the details are asked for, so it stays on that
        // day even if the second dialog is cancelled.
        m_diary->pickDate(date);
        refresh();
        openDetailsDialog(date);
    });
    picker->open();
}

void MeetingsPage::openDetailsDialog(const QDate& date) {
    auto* dialog = new MeetingDialog(MeetingDialog::Mode::Add, MeetingForm::forNew(m_diary->defaultStart(date)), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &MeetingDialog::titleMissing, this, [this] { snack(tr("Please enter a meeting title.")); });
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        // The form is copied out while the dialog still exists; the change then works on the copy.
        const MeetingForm form = dialog->form();
        run([this, form] { return m_diary->addMeeting(form); }, tr("Failed to save meeting: "));
    });
    dialog->open();
}

void MeetingsPage::editMeeting(const MeetingRecord& meeting) {
    // Without a text id, the record's id is only the text of its store key, and
    // StoreKey(meeting.id) need not lead back to the same entry. Such a row is shown, but the
    // request is ignored.
    if (!m_diary->hasStore() || !meeting.hasTextId) return;
    MeetingForm form = MeetingForm::forEdit(meeting.startMs, meeting.endMs);
    // The form has no notion of a missing title, so an absent one is edited as empty text.
    form.title = meeting.title.value_or(QString());
    form.location = meeting.location;
    form.notes = meeting.notes;
    form.remindersEnabled = meeting.remindersEnabled;
    form.reminderMinutesBefore = meeting.reminderMinutesBefore;
    auto* dialog = new MeetingDialog(MeetingDialog::Mode::Edit, form, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &MeetingDialog::titleMissing, this, [this] { snack(tr("Please enter a meeting title.")); });
    // The meeting is captured by value: a redraw while the dialog is open deletes the row it came
    // from. This copy is also the state before the edit, which the diary gets together with the
    // new form.
    connect(dialog, &QDialog::accepted, this, [this, dialog, meeting] {
        const MeetingForm edited = dialog->form();
        runUndoableChange(
            meeting, [this, meeting, edited] { return m_diary->editMeeting(meeting, edited); },
            tr("Failed to save meeting: "));
    });
    dialog->open();
}

void MeetingsPage::deleteMeeting(const MeetingRecord& meeting) {
    if (!m_diary->hasStore() || !meeting.hasTextId) return;
    // Asked first (Undo brings it back only while this screen is open).
    // Cancel is the question's default.
    const QString when = MeetingDiary::fmtDateTimeShort(QDateTime::fromMSecsSinceEpoch(meeting.startMs));
    // Both values go into one arg call, which fills the places in a single pass. With chained
    // calls a title containing "%2" would be taken for the place of the date.
    auto* question = new ConfirmDialog(
        tr("Delete meeting?"),
        tr("\u201C%1\u201D (%2) and its reminders will be deleted.").arg(meeting.title.value_or(QString()), when),
        tr("Delete"), this);
    question->setObjectName(QStringLiteral("DeleteMeetingQuestion"));
    question->setAttribute(Qt::WA_DeleteOnClose);
    // Nothing is deleted before this signal; closing the question in another way leaves the
    // meeting as it was.
    connect(question, &ConfirmDialog::confirmed, this, [this, meeting] {
        runUndoableChange(
            meeting, [this, meeting] { return m_diary->deleteMeeting(meeting); }, tr("Failed to delete meeting: "));
    });
    question->open();
}

QDialog* MeetingsPage::openDialog() const {
    for (QDialog* d : findChildren<QDialog*>())
        if (d->isVisible()) return d;
    return nullptr;
}

QList<MeetingTile*> MeetingsPage::tiles() const { return m_listArea->findChildren<MeetingTile*>(); }

// isVisible is also false while the page itself is not on screen, so the text reads as empty then
// too.
QString MeetingsPage::emptyText() const { return m_empty->isVisible() ? m_empty->text() : QString(); }

// refresh sets this label but does not clear it, so it holds the last error drawn even when
// another view is current.
QString MeetingsPage::statusText() const { return m_error->text(); }

#include "moc_meetingspage.cpp"
