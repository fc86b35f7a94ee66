/*
 * Lays out the import, export and wipe screen and connects its buttons to ImportExportActions. The
 * constructor builds one column from top to bottom; a click runs its action through
 * runShowingError, and the actions reach back through the hooks made here for confirmation,
 * reminders and the running recording. Button texts, indexes and the order of the addButton calls
 * must agree.
 */
#include "settingspage.h"

#include "ical/calendarcard.h"
#include "meetings/meetingreminderengine.h"
#include "meetings/notificationservice.h"
#include "time/recordingcontroller.h"
#include "ui/appcontext.h"
#include "ui/bignavbutton.h"
#include "ui/centredcolumn.h"
#include "ui/confirmdialog.h"
#include "ui/datacard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

const QString SettingsPage::Title = QStringLiteral("Import/Export & Wipe Data");

namespace {
constexpr int MaxContentWidth = 720;

// The hooks hold references into the context and a bare pointer to the page, so the context must
// outlive the page, which owns the actions that use them.
ImportExportActions::Hooks liveHooks(SettingsPage* page, AppContext& context) {
    RecordingController& recorder = context.recorder;
    ImportExportActions::Hooks hooks;
    hooks.confirm = [page](const ImportExportActions::Question& q) { return page->confirmDialog(q); };
    hooks.cancelMeetingReminder = [&notifications = context.notifications](const QString& meetingId) {
        // As on the meetings screen: a failed cancel never stops the change.
        try {
            notifications.cancelMeetingReminder(meetingId);
        } catch (const std::exception&) {}
    };
    hooks.meetingsChanged = [&reminders = context.reminders] {
        try {
            reminders.notifyMeetingsChanged();
        } catch (const std::exception&) {
            // The meetings screen reports a store it cannot read.
        }
    };
    hooks.isRecording = [&recorder] { return recorder.isRecording(); };
    hooks.discardRecording = [&recorder] {
        try {
            recorder.stop();
        } catch (const std::exception&) {}
    };
    return hooks;
}

}  // namespace

// The position in this list is the index addButton takes: 0 and 1 are backup and restore, 2 to 6
// the CSV exports, 7 the wipe. Inserting a text shifts the later indexes, so the constructor's
// calls must change with it.
const QStringList& SettingsPage::buttonTexts() {
    static const QStringList texts{
        QStringLiteral("Export RAW data (backup)"),
        QStringLiteral("Import RAW data (restore)"),
        QStringLiteral("Export CSV: Daily totals (by task)"),
        QStringLiteral("Export CSV: Daily totals (detailed)"),
        QStringLiteral("Export CSV: Raw time log"),
        QStringLiteral("Export CSV: Weekly totals"),
        QStringLiteral("Export CSV: Task lookup (IDs \u2192 names)"),
        QStringLiteral("WIPE ALL DATA"),
    };
    return texts;
}

SettingsPage::SettingsPage(AppContext& context, QWidget* parent) : Page(Title, parent), m_messages(*this) {
    setObjectName(QStringLiteral("SettingsPage"));
    // The actions are handed m_messages, which is declared before them and so is destroyed after
    // them.
    m_actions = std::make_unique<ImportExportActions>(context.stores, context.clock, context.fileDialogs, m_messages,
                                                      liveHooks(this, context));

    QWidget* column = addCentredColumn(contentLayout(), MaxContentWidth, QMargins(24, 24, 24, 28));
    column->setObjectName(QStringLiteral("SettingsColumn"));

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    layout->addWidget(dataCard(QStringLiteral("RAW Backup Includes:"),
                               {QStringLiteral("\u2022 Calendar sessions"), QStringLiteral("\u2022 Tasks & sub-tasks"),
                                QStringLiteral("\u2022 To-do list"), QStringLiteral("\u2022 Meetings")},
                               QStringLiteral("Note: Meeting reminders are not automatically restored. Open the "
                                              "Meetings page once after importing if you use reminders.")));
    addButton(layout, 0, [this] { m_actions->exportBackup(); });
    addButton(layout, 1, [this] { m_actions->importBackup(); });
    layout->addSpacing(6);
    layout->addWidget(dataCard(QStringLiteral("CSV Export:"),
                               {QStringLiteral("\u2022 Daily totals (by task): best for most users"),
                                QStringLiteral("\u2022 Daily totals (detailed): task + subtask + activity"),
                                QStringLiteral("\u2022 Raw time log: one row per recorded session"),
                                QStringLiteral("\u2022 Weekly totals: useful for workload reporting"),
                                QStringLiteral("\u2022 Task lookup: mapping of IDs to names")},
                               QStringLiteral("Tip: Use these CSVs in Excel/Sheets/R for custom graphing.")));
    // In the order of button texts 2 to 6: i = 3 pairs text 5, the weekly totals, with
    // weeklyTotals.
    const CsvKind kinds[] = {CsvKind::dailyTotalsByTask, CsvKind::dailyTotalsDetailed, CsvKind::rawTimeLog,
                             CsvKind::weeklyTotals, CsvKind::taskLookup};
    // The handler copies its kind, because the array is gone by the time a button is clicked.
    for (int i = 0; i < 5; ++i) addButton(layout, 2 + i, [this, kind = kinds[i]] { m_actions->exportCsv(kind); });
    layout->addSpacing(6);
    m_calendarCard = new CalendarCard(context, *this, context.notifications, &context.reminders, column);
    layout->addWidget(m_calendarCard);
    layout->addSpacing(6);
    addButton(layout, 7, [this] { m_actions->wipeAllData(); });
    // wipeButton() is the last button added, so this must follow the wipe's addButton, and no
    // button may be added after it.
    wipeButton()->setObjectName(QStringLiteral("WipeButton"));
    layout->addStretch(1);
    // A starting size until a show or resize event brings the real window width. The buttons must
    // exist by now, as applyWindowWidth looks up the last one.
    applyWindowWidth(900);
}

SettingsPage::~SettingsPage() = default;

// The layout already belongs to the column, so addWidget makes the column the button's parent and
// owner; m_buttons keeps plain pointers.
void SettingsPage::addButton(QVBoxLayout* layout, int index, std::function<void()> action) {
    auto* button = new BigNavButton(buttonTexts().at(index), [this, fn = std::move(action)] { runShowingError(fn); });
    layout->addWidget(button);
    m_buttons.append(button);
}

bool SettingsPage::confirmDialog(const ImportExportActions::Question& question) {
    return ConfirmDialog::ask(question.title, question.message, question.confirmLabel, question.destructive, this);
}

void SettingsPage::applyWindowWidth(int windowWidth) {
    for (BigNavButton* b : m_buttons) b->applyWindowWidth(windowWidth);
    if (m_calendarCard) m_calendarCard->applyWindowWidth(windowWidth);
    // Set after the loop, so the wipe button ends up bold whatever font the sizing leaves it.
    QFont f = wipeButton()->font();
    f.setWeight(QFont::Bold);
    wipeButton()->setFont(f);
}

void SettingsPage::resizeEvent(QResizeEvent* event) {
    Page::resizeEvent(event);
    // The top-level window's width counts here, not the page's own.
    applyWindowWidth(window()->width());
}

void SettingsPage::showEvent(QShowEvent* event) {
    Page::showEvent(event);
    applyWindowWidth(window()->width());
}

#include "moc_settingspage.cpp"
