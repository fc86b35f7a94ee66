/*
 * Carries out what is asked of the app from outside its window and, for each request, gives back
 * one line of text. handle() chooses the method by command, while reminderAction() serves the
 * buttons of a notification and ends in the same openMeeting() or bringToFront(). While
 * m_startupQuestionOpen is set, startLast(), stop() and openMeeting() raise the open dialog and
 * change nothing else. Recordings are started and stopped through the tray model; the recorder is
 * only read here, for the active label.
 */
#include "desktopactions.h"

#include "homepage.h"
#include "mainwindow.h"
#include "traymodel.h"

#include "meetings/meetingrecord.h"
#include "meetings/meetingspage.h"
#include "model/storenames.h"
#include "platform/clock.h"
#include "platform/localtime.h"
#include "platform/notificationfacility.h"
#include "store/apperror.h"
#include "store/storemanager.h"
#include "time/recordingcontroller.h"
#include "time/timeformat.h"
#include "ui/screenstack.h"

#include <QApplication>

namespace {
const QString StartupQuestionReply = QStringLiteral("The app is asking about a recording from its last run first");
}  // namespace

DesktopActions::DesktopActions(MainWindow& window, TrayModel& tray, RecordingController& recorder, StoreManager& stores)
    : m_window(window), m_tray(tray), m_recorder(recorder), m_stores(stores) {}

bool DesktopActions::raiseOpenDialog() {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return false;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return true;
}

void DesktopActions::bringToFront() {
    // Start-up's question stands alone: the window comes once it is answered.
    if (!m_startupQuestionOpen) m_window.bringToFront();
    // After the window, so that a modal dialog ends up above it and not behind.
    raiseOpenDialog();
}

QString DesktopActions::startLast() {
    if (m_startupQuestionOpen) {
        raiseOpenDialog();
        return StartupQuestionReply;
    }
    if (const auto& active = m_recorder.activeRecording())
        return QStringLiteral("Already recording %1").arg(active->displayLabel);
    // The label is read back from the recorder, so startLastUsed() may return true only when a
    // recording is active: the optional is dereferenced unchecked.
    if (m_tray.startLastUsed()) return QStringLiteral("Recording %1").arg(m_recorder.activeRecording()->displayLabel);
    bringToFront();
    return QStringLiteral("Nothing recorded yet: choose a task in the window");
}

QString DesktopActions::stop() {
    if (m_startupQuestionOpen) {
        raiseOpenDialog();
        return StartupQuestionReply;
    }
    const auto& active = m_recorder.activeRecording();
    if (!active) return QStringLiteral("Not recording");
    // Copied before the stop, because active may refer to the recorder's own state and the reply
    // still needs the label afterwards.
    const QString label = active->displayLabel;
    try {
        const auto stopped = m_tray.stop();
        if (!stopped) return QStringLiteral("Not recording");
        return QStringLiteral("Stopped %1 after %2").arg(label, timefmt::formatElapsedTime(stopped->durationMs()));
    } catch (const AppError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    }
}

QString DesktopActions::openMeeting(const QString& meetingId) {
    if (m_startupQuestionOpen) {
        raiseOpenDialog();
        return StartupQuestionReply;
    }
    std::optional<MeetingRecord> meeting;
    try {
        // The callback cannot end the walk, so once a record matches, the rest are passed over.
        // With duplicate ids the first one visited wins.
        m_stores.open(storenames::MeetingItems).forEach([&](const StoreKey& key, const Value& value) {
            if (meeting) return;
            std::optional<MeetingRecord> m = MeetingRecord::read(key, value);
            if (m && m->id == meetingId) meeting = std::move(m);
        });
    } catch (const std::exception&) {
        // A store that cannot be read is reported by the meetings screen.
    }
    // Comes before the checks below, so the window is in front even when the reply is "No such
    // meeting".
    bringToFront();
    if (!meeting) return QStringLiteral("No such meeting");
    // A dialog open in the window keeps what it is doing; it is in front now.
    if (QApplication::activeModalWidget()) return QStringLiteral("A dialog is open in the app");
    if (!m_home) return QStringLiteral("The app is still starting");

    ScreenStack* stack = m_window.screenStack();
    auto* page = qobject_cast<MeetingsPage*>(stack->top());
    if (!page) {
        m_home->open(HomeDestination::Meetings);
        // Read again, because open() pushes nothing when the home page is on no stack; page then
        // stays null and the next check replies.
        page = qobject_cast<MeetingsPage*>(stack->top());
    }
    if (!page) return QStringLiteral("The meetings screen could not be opened");
    page->diary().pickDate(LocalTime::system().dateOf(meeting->startMs));
    page->refresh();
    return QStringLiteral("Showing %1").arg(meeting->title.value_or(QStringLiteral("Meeting")));
}

QString DesktopActions::handle(const InstanceChannel::Request& request) {
    if (request.command == StartLastCommand) return startLast();
    if (request.command == StopCommand) return stop();
    if (request.command == MeetingCommand) return openMeeting(request.argument);
    // "show" has no branch here: InstanceChannel::answer() replies to it without calling its
    // handler.
    return QStringLiteral("Not understood: %1").arg(request.command);
}

void DesktopActions::reminderAction(const QString& action, const FreedesktopNotifier::Shown& n) {
    if (action == FreedesktopNotifier::SnoozeAction) {
        if (!m_snooze || !m_clock) return;
        try {
            // Counted from the button press: pressed at 10:02 with SnoozeMinutes at 5, it is due
            // at 10:07. The payload goes along, so the repeated reminder can still open its
            // meeting.
            m_snooze->schedule(n.id, n.title, n.body, m_clock->now().addSecs(FreedesktopNotifier::SnoozeMinutes * 60),
                               n.payload);
        } catch (const std::exception&) {
            // Nothing to tell: the reminder was shown once already.
        }
        return;
    }
    // Any action but snooze lands here, and a payload is taken as the meeting's id. The reply text
    // is dropped, as no second start waits for it.
    if (n.payload)
        openMeeting(*n.payload);
    else
        bringToFront();
}
