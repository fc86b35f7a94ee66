/*
 * Tests how requests from outside the window, such as a desktop shortcut or a click on a reminder,
 * turn into recording, navigation and a one-line reply. The App fixture joins the window, tray,
 * recorder and stores around one DesktopActions object, and the slots drive it as the desktop
 * would, by a command with an argument or by a notification action. What is checked is the reply
 * together with its effects: recorder state, saved entries, window visibility and depth of the
 * screen stack. The fixture's clock is set by hand, so durations and snooze times can be compared
 * exactly.
 */
#include "main/desktopactions.h"
#include "main/homepage.h"
#include "main/mainwindow.h"
#include "main/traymodel.h"
#include "meetings/fakenotifications.h"
#include "meetings/meetingreminderengine.h"
#include "meetings/meetingspage.h"
#include "meetings/notificationservice.h"
#include "model/appointmentmodel.h"
#include "model/taskcategory.h"
#include "support/tempstores.h"
#include "ui/screenstack.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

namespace {
// The running app as far as the desktop's requests go: a window with the
// home screen over temporary stores, one task and one entry of it.
struct App : ScreenContext {
    FakeFacility fake;
    MainWindow window;
    TrayModel tray{recorder, stores, clock};
    // Declared after window and tray because members are built in order of declaration and this
    // one is handed both; destruction runs the other way, so it goes first.
    DesktopActions actions{window, tray, recorder, stores};
    HomePage* home = nullptr;

    App() : ScreenContext(QDateTime(QDate(2026, 3, 10), QTime(10, 0))) {
        notifications.attach(&fake, &clock);
        // The ids "task-r" and "act-w" are what addEntry refers to, and the two names make up the
        // label "Research • Writing" in the replies.
        stores.openTyped<TaskCategory>("taskCategories")
            .add(std::make_shared<TaskCategory>("Research", QStringLiteral("task-r"), 0xFF4CAF50u, std::nullopt,
                                                QList<ActivityTag>{ActivityTag("Writing", QStringLiteral("act-w"))},
                                                0));
        stores.openTyped<AppointmentModel>("appointmentsBox");
        home = new HomePage([this](HomeDestination d) -> Page* {
            if (d == HomeDestination::Meetings) return new MeetingsPage(context);
            return new Page(HomePage::buttonText(d));
        });
        window.setHome(home);
        actions.setHome(home);
    }
    // Needs the appointments box opened by the constructor. With the clock at 10:00 the entry runs
    // from 8:30 to 9:00, so it lies in the past and start-last can find it.
    void addEntry() {
        const QDateTime end = clock.now().addSecs(-3600);
        stores.typed<AppointmentModel>("appointmentsBox")
            .add(std::make_shared<AppointmentModel>(end.addSecs(-1800), end, QStringLiteral("task-r"), std::nullopt,
                                                    QStringLiteral("act-w")));
    }
    QString request(const QString& command, const QString& argument = QString()) {
        return actions.handle({command, argument});
    }
};
}  // namespace

class TestDesktopActions : public QObject {
    Q_OBJECT
private slots:
    // The desktop entry's actions and shortcuts: start the last used task,
    // stop and save, each with a line saying what happened.
    void startAndStop() {
        App app;
        QCOMPARE(app.request("stop"), QStringLiteral("Not recording"));
        QCOMPARE(app.request("start-last"), QStringLiteral("Nothing recorded yet: choose a task in the window"));
        QVERIFY(app.window.isVisible());  // to choose one
        QVERIFY(!app.recorder.isRecording());

        app.addEntry();
        QCOMPARE(app.request("start-last"), QStringLiteral("Recording Research • Writing"));
        QVERIFY(app.recorder.isRecording());
        QCOMPARE(app.request("start-last"), QStringLiteral("Already recording Research • Writing"));
        // 3,725,000 ms are 3,725 s, that is 3600 + 2 * 60 + 5, which the reply to stop shows as
        // 1:02:05.
        app.clock.advanceMs(3'725'000);
        QCOMPARE(app.request("stop"), QStringLiteral("Stopped Research • Writing after 1:02:05"));
        QVERIFY(!app.recorder.isRecording());
        // One entry from addEntry and one saved by stop; the repeated start-last added none.
        QCOMPARE(app.stores.typed<AppointmentModel>("appointmentsBox").length(), 2);
        QCOMPARE(app.request("fly"), QStringLiteral("Not understood: fly"));
    }

    // While start-up asks about last run's recording, a request only brings
    // that question forward.
    void startupQuestionComesFirst() {
        App app;
        app.addEntry();
        app.actions.setStartupQuestionOpen(true);
        QMessageBox question;
        question.setText(QStringLiteral("A recording was still running"));
        question.setWindowModality(Qt::ApplicationModal);
        // show() rather than exec(), which would block here until the question is answered.
        question.show();
        QVERIFY(QTest::qWaitForWindowExposed(&question));
        // No meeting "abc" is stored in this test, so the reply also shows that the open question
        // is checked before the meeting is looked up.
        for (const QString& command : {QStringLiteral("start-last"), QStringLiteral("stop"), QStringLiteral("meeting")})
            QVERIFY(app.request(command, "abc").startsWith(QStringLiteral("The app is asking")));
        app.actions.bringToFront();
        QVERIFY(!app.recorder.isRecording());
        QVERIFY(!app.window.isVisible());
        QVERIFY(question.isVisible());
    }

    // A reminder's "Open meeting" shows the meetings of its day.
    void openMeeting() {
        App app;
        // Four days after the clock's date, so a diary that merely opened on today would fail the
        // check of the selected day.
        const QDateTime start(QDate(2026, 3, 14), QTime(15, 0));
        app.stores.open("meetingItems")
            .put("abc", Value(ValueMap{{"id", "abc"}, {"title", "Review"}, {"startMs", start.toMSecsSinceEpoch()}}));
        // An unknown id is answered without opening a screen: the stack still holds just the home
        // screen.
        QCOMPARE(app.request("meeting", "nope"), QStringLiteral("No such meeting"));
        QCOMPARE(app.window.screenStack()->depth(), 1);

        QCOMPARE(app.request("meeting", "abc"), QStringLiteral("Showing Review"));
        QVERIFY(app.window.isVisible());
        auto* page = qobject_cast<MeetingsPage*>(app.window.screenStack()->top());
        QVERIFY(page);
        QCOMPARE(page->diary().selectedDay(), start.date());
        QCOMPARE(page->tiles().size(), 1);

        // Already on the meetings screen: the same screen turns to the day.
        app.actions.openMeeting("abc");
        QCOMPARE(app.window.screenStack()->depth(), 2);
    }

    // A reminder's buttons: a click or "Open meeting" shows its day;
    // "Snooze 5 minutes" shows it again five minutes from now.
    void reminderActions() {
        App app;
        const QDateTime start(QDate(2026, 3, 10), QTime(10, 15));
        app.stores.open("meetingItems")
            .put("abc", Value(ValueMap{{"id", "abc"}, {"title", "Review"}, {"startMs", start.toMSecsSinceEpoch()}}));
        app.actions.setSnoozeScheduler(&app.fake, &app.clock);
        const FreedesktopNotifier::Shown reminder{200661915, "Meeting in 15 minutes", "Review", QStringLiteral("abc")};

        app.actions.reminderAction(FreedesktopNotifier::SnoozeAction, reminder);
        QCOMPARE(app.fake.calls.size(), 1);
        // A reference into the fake's list, so it must be read before another action can add a
        // call and move the elements.
        const NotificationCall& again = app.fake.calls.first();
        QCOMPARE(again.op, QStringLiteral("schedule"));
        QCOMPARE(again.id, 200661915);
        QCOMPARE(again.title, QStringLiteral("Meeting in 15 minutes"));
        QCOMPARE(again.body, QStringLiteral("Review"));
        // The new time counts from the clock, not from the meeting: 10:00 plus 300 s is 10:05,
        // though the meeting starts at 10:15.
        QCOMPARE(again.at, app.clock.now().addSecs(5 * 60));
        QCOMPARE(again.payload, std::optional<QString>("abc"));
        // Snoozing opens no screen; the stack stays at the home screen until the default action
        // below.
        QCOMPARE(app.window.screenStack()->depth(), 1);

        app.actions.reminderAction(FreedesktopNotifier::DefaultAction, reminder);
        QVERIFY(app.window.isVisible());
        QVERIFY(qobject_cast<MeetingsPage*>(app.window.screenStack()->top()));
    }
};

QTEST_MAIN(TestDesktopActions)
#include "tst_desktopactions.moc"
