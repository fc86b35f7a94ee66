/*
 * Builds the calendar card of the Import/Export screen: a text panel and four buttons that start
 * the import or one of the exports. The work is done by a CalendarActions object, to which the
 * card lends its message sink, its reminders and a confirmation dialog. Each button runs its
 * action through the page, which shows errors, and the two span exports first ask for the days in
 * a date picker.
 */
#include "calendarcard.h"

#include "platform/clock.h"
#include "platform/localzone.h"
#include "ui/appcontext.h"
#include "ui/bignavbutton.h"
#include "ui/confirmdialog.h"
#include "ui/datacard.h"
#include "ui/datepickerdialog.h"
#include "ui/page.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

const QString CalendarCard::Heading = QStringLiteral("Calendar (iCalendar):");

const QStringList& CalendarCard::buttonTexts() {
    // The order is tied to the actions array in the constructor, which is matched to these texts
    // by index.
    static const QStringList texts{
        QStringLiteral("Import calendar (.ics)"),
        QStringLiteral("Export all meetings (.ics)"),
        QStringLiteral("Export meetings of a span (.ics)"),
        QStringLiteral("Export time entries (.ics)"),
    };
    return texts;
}

// The message sink and the reminders are members set up before the body runs, because the actions
// object made there keeps references to both. The engine may be null.
CalendarCard::CalendarCard(AppContext& context, Page& page, NotificationService& notifications,
                           MeetingReminderEngine* engine, QWidget* parent)
    : QWidget(parent), m_context(context), m_page(page), m_messages(page), m_reminders(notifications, engine) {
    setObjectName(QStringLiteral("CalendarCard"));
    m_actions =
        std::make_unique<CalendarActions>(context.stores, context.clock, context.fileDialogs, m_messages, m_reminders,
                                          [this](const CalendarActions::Question& q) { return confirmDialog(q); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    // The same look as the screen's other cards (the theme styles DataCard).
    layout->addWidget(dataCard(
        Heading,
        {QStringLiteral("\u2022 Import meetings from an .ics file of any calendar"),
         QStringLiteral("\u2022 Export your meetings, all or those of a span, as an .ics file"),
         QStringLiteral("\u2022 Export the time entries of a span as calendar events")},
        QStringLiteral("Note: Repeating events are imported for the next 90 days and all-day events are skipped. "
                       "Importing a file again updates the meetings it made."),
        this));

    // One action per button text, in the same order. Adding a button means extending both lists
    // and the loop's limit of 4, or a label would start the wrong action.
    const std::function<void()> actions[] = {
        [this] { m_actions->importCalendar(); },
        [this] { m_actions->exportMeetings(); },
        [this] {
            // A cancelled picker gives no span, and the export is then skipped silently.
            if (const auto span = pickSpan(SpanOf::meetings)) m_actions->exportMeetings(span->start, span->end);
        },
        [this] {
            if (const auto span = pickSpan(SpanOf::entries)) m_actions->exportEntries(span->start, span->end);
        },
    };
    for (int i = 0; i < 4; ++i) {
        // The action is copied into the button's callback, since the local array is gone once the
        // constructor returns.
        auto* button = new BigNavButton(buttonTexts().at(i), [this, fn = actions[i]] { m_page.runShowingError(fn); });
        layout->addWidget(button);
        m_buttons.append(button);
    }
    // Gives the buttons a starting layout; later calls with the actual window width replace it.
    applyWindowWidth(900);
}

CalendarCard::~CalendarCard() = default;

void CalendarCard::applyWindowWidth(int windowWidth) {
    for (BigNavButton* b : m_buttons) b->applyWindowWidth(windowWidth);
}

// Passed to CalendarActions as its confirm callback, so an import waits for this answer before
// writing.
bool CalendarCard::confirmDialog(const CalendarActions::Question& question) {
    return ConfirmDialog::ask(question.title, question.message, question.confirmLabel, question.destructive, this);
}

std::optional<DateSpan> CalendarCard::pickSpan(SpanOf what) {
    // Taken from the clock as a local date, so the suggested days match the user's calendar.
    const QDate today = localDateOf(m_context.clock.now());
    // Meetings mostly lie ahead, time entries behind.
    const bool meetings = what == SpanOf::meetings;
    // Both ends count, so meetings are offered 30 days and entries 7. On 10 March that is 10 March
    // to 8 April for meetings and 4 to 10 March for entries.
    DatePickerDialog dialog(meetings ? tr("Export meetings") : tr("Export time entries"),
                            meetings ? DateSpan{today, today.addDays(29)} : DateSpan{today.addDays(-6), today},
                            QDate(2000, 1, 1), QDate(2100, 1, 1), this);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.chosenSpan();
}

#include "moc_calendarcard.cpp"
