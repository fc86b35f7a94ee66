/*
 * Drives the notifier, the in-process scheduler and the command-line program against a live dunst,
 * and checks what it printed or signalled. initTestCase brings up the session and the bus
 * connection that the tests share. The printed text grows over the whole run, so later tests note
 * the number of blocks before they act and wait for one more. showReplaceClose expects exactly one
 * block and then two, so it has to stay the first test.
 */
#include "desktopsession.h"
#include "main/instancechannel.h"
#include "meetings/notificationservice.h"
#include "platform/clock.h"
#include "platform/desktopnotificationfacility.h"
#include "platform/freedesktopnotifier.h"
#include "platform/inprocessscheduler.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QRegularExpression>
#include <QTest>

namespace {
const QString Service = QStringLiteral("org.freedesktop.Notifications");

// The blocks dunst printed, one per notification received.
QStringList blocks(const QString& printed) {
    QStringList out;
    // The lazy match ends at the first closing brace that starts a line, so indented braces stay
    // inside the block. A block still being printed has no such brace yet and isn't counted, which
    // lets tests wait on the count and then read whole blocks.
    const QRegularExpression block(QStringLiteral("\\{\\n(.*?)\\n\\}"), QRegularExpression::DotMatchesEverythingOption);
    for (auto it = block.globalMatch(printed); it.hasNext();) out.append(it.next().captured(1));
    return out;
}

// The rest of the first line that starts with the name, quotes included: a line "summary:
// 'Standup'" gives "'Standup'". Empty if the block has no such line. The name goes into the
// pattern unescaped, so it must hold no regex characters.
QString field(const QString& block, const QString& name) {
    const QRegularExpression line(QStringLiteral("^\\s*%1: (.*)$").arg(name), QRegularExpression::MultilineOption);
    return line.match(block).captured(1);
}
}  // namespace

// Talks to a real notification server (dunst) on a private bus.
class TestFreedesktopNotifier : public QObject {
    Q_OBJECT
    QTemporaryDir m_runtime;  // shared with the programs started, so the app finds the test's channel
    DesktopSession m_session;
    // Optional because the bus address is known only once the session has started.
    std::optional<QDBusConnection> m_bus;
    // Server id and reason of each close signal, gathered over the whole run.
    QList<QPair<uint, uint>> m_closed;

public slots:
    // Connected by its text signature in initTestCase, so a change to the parameters must be made
    // there too.
    void notificationClosed(uint id, uint reason) { m_closed.append({id, reason}); }

private slots:
    void initTestCase() {
        // Set before any program starts, since their environments are copied from this process.
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        const QString why = m_session.start();
        // A skip here skips every test of the class, so a machine without the tools reports no
        // failure.
        if (!why.isEmpty()) QSKIP(qPrintable(why));
        m_bus = QDBusConnection::connectToBus(m_session.busAddress(), QStringLiteral("private"));
        QVERIFY(m_bus->isConnected());
        // The session only waits for the dunst process to start; it takes its bus name some time
        // later, and calls before that could find no server.
        QTRY_VERIFY_WITH_TIMEOUT(m_bus->interface()->isServiceRegistered(Service).value(), 10000);
        QVERIFY(m_bus->connect(Service, QStringLiteral("/org/freedesktop/Notifications"), Service,
                               QStringLiteral("NotificationClosed"), this, SLOT(notificationClosed(uint, uint))));
    }
    void cleanupTestCase() {
        // Our own reference goes first, so that removing the name can really close the connection.
        // After a skip the optional is empty and the reset does nothing.
        m_bus.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("private"));
    }

    // Shown with our name and urgency, the meeting title as literal text; a
    // second show under the same id replaces it, and a close takes it away.
    void showReplaceClose() {
        FreedesktopNotifier notifier(*m_bus);
        notifier.initialise(NotificationService::settings());
        notifier.show(200661915, QStringLiteral("Meeting in 15 minutes"), QStringLiteral("Budget <b>& review"),
                      QStringLiteral("abc"));
        // Each retry calls printed() again, which picks up new output, while the event loop runs
        // in between.
        QTRY_COMPARE_WITH_TIMEOUT(blocks(m_session.printed()).size(), 1, 10000);
        const QString first = blocks(m_session.printed()).at(0);
        QCOMPARE(field(first, QStringLiteral("appname")), QStringLiteral("'Plum Wick's Time Management App'"));
        QCOMPARE(field(first, QStringLiteral("summary")), QStringLiteral("'Meeting in 15 minutes'"));
        // The markup characters arrive as entities, so the server shows the title's "<b>&" as
        // typed instead of reading it as formatting.
        QCOMPARE(field(first, QStringLiteral("body")), QStringLiteral("'Budget &lt;b&gt;&amp; review'"));
        QCOMPARE(field(first, QStringLiteral("urgency")), QStringLiteral("NORMAL"));
        QCOMPARE(field(first, QStringLiteral("desktop_entry")), QStringLiteral("'com.plumwick.timemanagement'"));

        notifier.show(200661915, QStringLiteral("Meeting in 10 minutes"), QStringLiteral("Budget"), std::nullopt);
        QTRY_COMPARE_WITH_TIMEOUT(blocks(m_session.printed()).size(), 2, 10000);
        const QString second = blocks(m_session.printed()).at(1);
        QCOMPARE(field(second, QStringLiteral("summary")), QStringLiteral("'Meeting in 10 minutes'"));
        // The server numbers notifications itself, so its id is read from the output. The same id
        // in both blocks proves a replacement rather than a second notification.
        const uint serverId = field(first, QStringLiteral("id")).toUInt();
        QCOMPARE(field(second, QStringLiteral("id")).toUInt(), serverId);

        notifier.close(200661915);
        // Reason 3 in the notification specification means closed by a CloseNotification call, so
        // a timeout or a click would not satisfy this.
        QTRY_VERIFY_WITH_TIMEOUT(m_closed.contains(qMakePair(serverId, 3u)), 10000);
        notifier.close(200661915);  // nothing shown under that id any more
        notifier.close(7);          // never shown
    }

    // A reminder scheduled through the service reaches the server at its step.
    void scheduledReminderArrives() {
        FreedesktopNotifier notifier(*m_bus);
        // With the clock at 9:00 and the meeting at 9:16, the 15 minute step falls due at 9:01,
        // the others at 9:06 and 9:11.
        ManualClock clock(QDateTime(QDate(2026, 3, 7), QTime(9, 0)));
        InProcessScheduler timers(notifier, clock);
        // Keeps the wait short after the clock is moved by hand.
        timers.setRecheckIntervalMs(10);
        DesktopNotificationFacility facility(notifier, timers, {}, timers, clock);
        NotificationService service;
        service.attach(&facility, &clock);
        // The timers live in this process and end with it.
        QVERIFY(!service.remindersOutliveApp());
        const int before = blocks(m_session.printed()).size();
        const QList<int> ids = service.scheduleMeetingReminder(QStringLiteral("abc"), 15, clock.now().addSecs(16 * 60),
                                                               QStringLiteral("Standup"));
        QCOMPARE(ids, (QList<int>{200661915, 200661910, 200661905}));
        // Reaches 9:01 exactly: one step is due and two stay pending, which the cancel below must
        // remove.
        clock.advanceMs(60 * 1000);
        QTRY_COMPARE_WITH_TIMEOUT(blocks(m_session.printed()).size(), before + 1, 10000);
        const QString shown = blocks(m_session.printed()).last();
        QCOMPARE(field(shown, QStringLiteral("summary")), QStringLiteral("'Meeting in 15 minutes'"));
        QCOMPARE(field(shown, QStringLiteral("body")), QStringLiteral("'Standup'"));
        service.cancelMeetingReminder(QStringLiteral("abc"));
        QCOMPARE(timers.pendingCount(), 0);
    }

    // What the operating system's timer runs: the command line's notify. The
    // server offers actions, so it stays until the notification goes.
    void notifyCommand() {
        QProcess cli;
        cli.setProcessEnvironment(m_session.environment());
        const int before = blocks(m_session.printed()).size();
        // The arguments go to the program as a list without a shell, so the quotes, the semicolon
        // and $(id) must come out unchanged; only the angle brackets are escaped.
        cli.start(QStringLiteral(PW_CLI_PATH),
                  {QStringLiteral("notify"), QStringLiteral("--id"), QStringLiteral("200661905"),
                   QStringLiteral("--title"), QStringLiteral("Meeting in 5 minutes"), QStringLiteral("--body"),
                   QStringLiteral("\"Q1\"; $(id) <i>"), QStringLiteral("--payload"), QStringLiteral("abc")});
        QTRY_COMPARE_WITH_TIMEOUT(blocks(m_session.printed()).size(), before + 1, 10000);
        const QString shown = blocks(m_session.printed()).last();
        QCOMPARE(field(shown, QStringLiteral("body")), QStringLiteral("'\"Q1\"; $(id) &lt;i&gt;'"));
        QCOMPARE(field(shown, QStringLiteral("icon")), QStringLiteral("'com.plumwick.timemanagement'"));
        // Still running after the notification is shown, because it waits for the close.
        QCOMPARE(cli.state(), QProcess::Running);

        QDBusMessage close = QDBusMessage::createMethodCall(Service, QStringLiteral("/org/freedesktop/Notifications"),
                                                            Service, QStringLiteral("CloseNotification"));
        // Needs the server's id from the printed block, not the 200661905 given on the command
        // line.
        close << field(shown, QStringLiteral("id")).toUInt();
        QVERIFY(m_bus->call(close).type() == QDBusMessage::ReplyMessage);
        QTRY_COMPARE_WITH_TIMEOUT(cli.state(), QProcess::NotRunning, 10000);
        QCOMPARE(cli.exitCode(), 0);

        // The same QProcess can start again because the first run has ended, and it keeps its
        // environment. An id that isn't a number gives exit code 2.
        cli.start(QStringLiteral(PW_CLI_PATH), {QStringLiteral("notify"), QStringLiteral("--id"), QStringLiteral("x")});
        QVERIFY(cli.waitForFinished(10000));
        QCOMPARE(cli.exitCode(), 2);
    }

    // A click on the reminder opens the app on its meeting: the app, started
    // by the command, hands "meeting abc" to the copy that runs (here, the
    // test's own channel).
    void clickOpensTheApp() {
        // Carries the private bus and home, and also the runtime directory set in initTestCase,
        // through which the app finds the channel.
        const QProcessEnvironment env = m_session.environment();
        const QString docs = env.value(QStringLiteral("HOME")) + QStringLiteral("/Documents");
        QVERIFY(QDir().mkpath(docs));
        InstanceChannel running;
        // Must listen before the click, so that the app started by it finds a running copy to hand
        // its request to.
        QVERIFY(running.listen(docs));
        QList<InstanceChannel::Request> requests;
        running.setHandler([&requests](const InstanceChannel::Request& r) {
            requests.append(r);
            return QStringLiteral("Showing Standup");
        });

        QProcess cli;
        cli.setProcessEnvironment(env);
        const int before = blocks(m_session.printed()).size();
        cli.start(QStringLiteral(PW_CLI_PATH),
                  {QStringLiteral("notify"), QStringLiteral("--id"), QStringLiteral("7"), QStringLiteral("--title"),
                   QStringLiteral("Meeting in 5 minutes"), QStringLiteral("--body"), QStringLiteral("Standup"),
                   QStringLiteral("--payload"), QStringLiteral("abc")});
        QTRY_COMPARE_WITH_TIMEOUT(blocks(m_session.printed()).size(), before + 1, 10000);
        QProcess dunstctl;
        dunstctl.setProcessEnvironment(env);
        // Acts as the click: dunstctl asks dunst over the session's bus to invoke the
        // notification's action.
        dunstctl.start(QStringLiteral("dunstctl"), {QStringLiteral("action"), QStringLiteral("0")});
        QVERIFY(dunstctl.waitForFinished(10000));
        // Allows longer than the other waits, since the whole app has to start first. The handler
        // runs from the event loop that this wait keeps turning.
        QTRY_COMPARE_WITH_TIMEOUT(requests.size(), 1, 30000);
        QCOMPARE(requests.first().command, QStringLiteral("meeting"));
        QCOMPARE(requests.first().argument, QStringLiteral("abc"));
        QTRY_COMPARE_WITH_TIMEOUT(cli.state(), QProcess::NotRunning, 10000);
        QCOMPARE(cli.exitCode(), 0);
    }
};

// No window is opened here, so a core application is enough; it supplies the event loop that D-Bus
// signals and process output need.
QTEST_GUILESS_MAIN(TestFreedesktopNotifier)
#include "tst_freedesktopnotifier.moc"
