#pragma once

#include "calendaractions.h"
#include "meetings/meetingreminders.h"
#include "ui/pagemessages.h"

#include <QList>
#include <QWidget>
#include <memory>
#include <optional>

class BigNavButton;
class MeetingReminderEngine;
class NotificationService;
class Page;
struct AppContext;
struct DateSpan;

// The Import/Export screen's calendar card: what iCalendar import and export
// do, and their four buttons. Messages go to the page's snack bar.
class CalendarCard : public QWidget {
    Q_OBJECT
public:
    CalendarCard(AppContext& context, Page& page, NotificationService& notifications, MeetingReminderEngine* engine,
                 QWidget* parent = nullptr);
    ~CalendarCard() override;

    static const QString Heading;  // "Calendar (iCalendar):"
    // The button texts, top to bottom.
    static const QStringList& buttonTexts();
    const QList<BigNavButton*>& buttons() const { return m_buttons; }
    CalendarActions& actions() { return *m_actions; }

    // Sizes the buttons as the screen's others.
    void applyWindowWidth(int windowWidth);

    // The import's question; true when confirmed.
    bool confirmDialog(const CalendarActions::Question& question);
    enum class SpanOf { meetings, entries };
    // The span of an export; nothing when cancelled.
    std::optional<DateSpan> pickSpan(SpanOf what);

private:
    AppContext& m_context;
    Page& m_page;
    PageMessages m_messages;
    MeetingReminders m_reminders;
    std::unique_ptr<CalendarActions> m_actions;
    QList<BigNavButton*> m_buttons;
};
