/*
 * Checks meeting reminders from the numbering of their notifications to the moment one is shown.
 * The service tests attach a FakeFacility, which records its calls and fails those that failOn
 * picks, so that the recorded ids can be compared in order. The last two tests go below the
 * service, to the facility that picks a scheduler and to the in-process timers. Where time matters
 * a ManualClock supplies it, which makes due and passed instants exact. The ids derived from
 * "abc", 200661900 and 102006619, are written out in several tests and must change together.
 */
#include "fakenotifications.h"
#include "meetings/notificationservice.h"
#include "platform/clock.h"
#include "platform/desktopnotificationfacility.h"
#include "platform/inprocessscheduler.h"

#include <QTest>

// Qt Test runs the private slots; one whose name ends in _data fills the table for its namesake,
// which then runs once per row.
class TestNotificationService : public QObject {
    Q_OBJECT
private slots:
    void idsOfAMeeting_data() {
        QTest::addColumn<QString>("meetingId");
        QTest::addColumn<int>("stable");
        QTest::addColumn<int>("root");
        // The two numbers are tied: 200661900 is 2006619 * 100, and 102006619 leaves 2006619 when
        // divided by 20000000. The two zeros at the end leave room for a step's minutes, so the 15
        // minute step is 200661915.
        QTest::newRow("abc") << "abc" << 102006619 << 200661900;
        QTest::newRow("empty") << "" << 0 << 0;
    }
    void idsOfAMeeting() {
        QFETCH(QString, meetingId);
        QFETCH(int, stable);
        QFETCH(int, root);
        QCOMPARE(NotificationService::stableIdForMeeting(meetingId), stable);
        QCOMPARE(NotificationService::meetingRootId(meetingId), root);
        // Every id stays below 2^31 with room for the steps.
        const QString id = QStringLiteral("1773000000123456");
        // With the largest step added, 2^29 + 60 and 1999999900 + 60 = 1999999960 both stay under
        // 2147483647, so an int id cannot overflow.
        QVERIFY(NotificationService::stableIdForMeeting(id) < (1 << 29));
        QVERIFY(NotificationService::meetingRootId(id) <= 1999999900);
    }

    // The first value only caps the fixed steps 60, 30, 15, 10 and 5; it is not a step itself. So
    // 7 gives just 5, and 600 gives all five.
    void cascades_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<QList<int>>("steps");
        QTest::newRow("60") << 60 << QList<int>{60, 30, 15, 10, 5};
        QTest::newRow("15") << 15 << QList<int>{15, 10, 5};
        QTest::newRow("7") << 7 << QList<int>{5};
        QTest::newRow("4") << 4 << QList<int>{};
        QTest::newRow("0") << 0 << QList<int>{};
        QTest::newRow("negative") << -15 << QList<int>{};
        QTest::newRow("above all") << 600 << QList<int>{60, 30, 15, 10, 5};
    }
    void cascades() {
        QFETCH(int, first);
        QFETCH(QList<int>, steps);
        QCOMPARE(NotificationService::cascadeMinutes(first), steps);
    }

    // Steps whose instant has passed (or is now) are skipped; the others get
    // root + minutes, the step's title, the meeting title and the meeting id.
    void schedulingSkipsPastSteps_data() {
        QTest::addColumn<int>("minutesAhead");
        QTest::addColumn<int>("first");
        QTest::addColumn<QList<int>>("steps");
        // The start is 09:20:30, so the 30 minute step would be due at 08:50:30, before the
        // clock's 09:00:30, and drops out.
        QTest::newRow("20 ahead, first 30") << 20 << 30 << QList<int>{15, 10, 5};
        QTest::newRow("3 ahead, first 5") << 3 << 5 << QList<int>{};
        // The 15 minute step falls exactly on the clock's time and counts as passed.
        QTest::newRow("exactly 15 ahead") << 15 << 15 << QList<int>{10, 5};
        QTest::newRow("far ahead, first 60") << 600 << 60 << QList<int>{60, 30, 15, 10, 5};
        QTest::newRow("first 0") << 600 << 0 << QList<int>{};
    }
    void schedulingSkipsPastSteps() {
        QFETCH(int, minutesAhead);
        QFETCH(QList<int>, steps);
        QFETCH(int, first);
        FakeFacility fake;
        ManualClock clock(QDateTime(QDate(2026, 3, 7), QTime(9, 0, 30)));
        NotificationService service;
        service.attach(&fake, &clock);
        const QDateTime start = clock.now().addSecs(60LL * minutesAhead);

        const QList<int> ids =
            service.scheduleMeetingReminder(QStringLiteral("abc"), first, start, QStringLiteral("Budget <b>&"));
        QList<int> expected;
        for (int m : steps) expected.append(200661900 + m);
        QCOMPARE(ids, expected);
        QCOMPARE(fake.idsOf(QStringLiteral("schedule")), expected);
        for (const auto& c : fake.calls) {
            if (c.op != QLatin1String("schedule")) continue;
            // The root ends in 00, so the subtraction gives the step's minutes back.
            const int m = c.id - 200661900;
            QCOMPARE(c.title, QStringLiteral("Meeting in %1 minutes").arg(m));
            // The markup characters show that the meeting title is passed on unescaped.
            QCOMPARE(c.body, QStringLiteral("Budget <b>&"));
            QCOMPARE(c.payload, std::optional<QString>(QStringLiteral("abc")));
            QCOMPARE(c.at, start.addSecs(-60LL * m));
            // Comparing two QDateTime values compares instants, whatever their zones, so the UTC
            // form needs a check of its own.
            QCOMPARE(c.at.timeSpec(), Qt::UTC);
        }
    }

    // A failing step ends the scheduling there; earlier steps stay scheduled.
    void schedulingStopsAtAFailure() {
        FakeFacility fake;
        // For ids built on the root, id % 100 is the number of minutes, so this fails the third of
        // the steps 60, 30, 15, 10, 5.
        fake.failOn = [](const NotificationCall& c) { return c.op == QLatin1String("schedule") && c.id % 100 == 15; };
        ManualClock clock(QDateTime(QDate(2026, 3, 7), QTime(9, 0)));
        NotificationService service;
        service.attach(&fake, &clock);
        QVERIFY_THROWS_EXCEPTION(
            AppError, service.scheduleMeetingReminder(QStringLiteral("abc"), 60, clock.now().addSecs(7200), "T"));
        QCOMPARE(fake.idsOf(QStringLiteral("schedule")), (QList<int>{200661960, 200661930, 200661915}));
    }

    void cancelCoversElevenIds() {
        FakeFacility fake;
        NotificationService service;
        // No clock is attached: cancelling goes by ids alone and covers the full set of steps,
        // whatever was scheduled.
        service.attach(&fake, nullptr);
        service.cancelMeetingReminder(QStringLiteral("abc"));
        // Both are const with constant initialisers, which lets the captureless lambda below use
        // r; a value known only at run time would have to be captured.
        const int r = 200661900, h = 102006619;
        QCOMPARE(fake.idsOf(QStringLiteral("cancel")),
                 (QList<int>{r + 60, r + 30, r + 15, r + 10, r + 5, h + 60, h + 30, h + 15, h + 10, h + 5, h}));

        fake.calls.clear();
        fake.failOn = [](const NotificationCall& c) { return c.op == QLatin1String("cancel") && c.id == r + 15; };
        QVERIFY_THROWS_EXCEPTION(AppError, service.cancelMeetingReminder(QStringLiteral("abc")));
        // r + 60, r + 30 and the failing r + 15 are recorded; the other eight ids are not tried.
        QCOMPARE(fake.idsOf(QStringLiteral("cancel")).size(), 3);
    }

    void initOnceAndAgainAfterAFailure() {
        FakeFacility fake;
        bool failing = true;
        // The capture is by reference, so clearing the flag further down lets the next attempt
        // succeed.
        fake.failOn = [&](const NotificationCall& c) { return c.op == QLatin1String("init") && failing; };
        NotificationService service;
        service.attach(&fake, nullptr);
        QVERIFY_THROWS_EXCEPTION(AppError, service.init());
        QVERIFY(!service.isInitialised());
        failing = false;
        service.showNow(7, "t", "b", std::nullopt);  // initialises first
        service.init();
        // One failed attempt plus the one made by showNow; the explicit init() after it adds no
        // third.
        QCOMPARE(fake.idsOf(QStringLiteral("init")).size(), 2);
        QCOMPARE(fake.calls.at(1).title, QStringLiteral("Plum Wick's Time Management App"));
        QVERIFY(service.isInitialised());
        QVERIFY(!NotificationService::AppGuid.isEmpty());
    }

    // The OS scheduler is used when it answers at initialisation; otherwise
    // the in-process fallback, which says so. Both refuse a passed instant,
    // and a cancel also takes a shown notification away.
    void facilityChoosesItsScheduler() {
        for (bool osUp : {true, false}) {
            FakeFacility presenter, os, fallback;
            // Makes the answer of schedulesOutliveProcess() tell the two schedulers apart.
            fallback.outlives = false;
            ManualClock clock(QDateTime(QDate(2026, 3, 7), QTime(9, 0)));
            DesktopNotificationFacility f(
                presenter, os, [osUp] { return osUp; }, fallback, clock);
            f.initialise(NotificationService::settings());
            QCOMPARE(f.schedulesOutliveProcess(), osUp);
            f.schedule(5, "t", "b", clock.now().addSecs(60), std::nullopt);
            // An instant equal to now already counts as passed. Id 6 must not reach the scheduler,
            // which the one-element list below confirms.
            QVERIFY_THROWS_EXCEPTION(AppError, f.schedule(6, "t", "b", clock.now(), std::nullopt));
            f.cancel(5);
            FakeFacility& used = osUp ? os : fallback;
            QCOMPARE(used.idsOf(QStringLiteral("schedule")), QList<int>{5});
            QCOMPARE(used.idsOf(QStringLiteral("cancel")), QList<int>{5});
            QCOMPARE(presenter.idsOf(QStringLiteral("close")), QList<int>{5});
        }
    }

    // The fallback fires at the clock's instant, not before, and not after
    // a cancel.
    void inProcessTimersFire() {
        FakeFacility presenter;
        ManualClock clock(QDateTime(QDate(2026, 3, 7), QTime(9, 0)));
        InProcessScheduler timers(presenter, clock);
        // The manual clock stands still while rechecks run in real time; 5 ms puts several of them
        // into the 30 ms wait below.
        timers.setRecheckIntervalMs(5);
        timers.schedule(15, "Meeting in 15 minutes", "Budget", clock.now().addSecs(60), QStringLiteral("m1"));
        timers.schedule(10, "Meeting in 10 minutes", "Budget", clock.now().addSecs(60), QStringLiteral("m1"));
        timers.cancel(10);
        QTest::qWait(30);
        QVERIFY(presenter.calls.isEmpty());
        clock.advanceMs(60000);
        // Keeps the event loop running until the list matches. Id 10 was due at the same instant,
        // so its absence shows that the cancel worked.
        QTRY_COMPARE(presenter.idsOf(QStringLiteral("show")), QList<int>{15});
        QCOMPARE(presenter.calls.first().body, QStringLiteral("Budget"));
        QCOMPARE(timers.pendingCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestNotificationService)
#include "tst_notificationservice.moc"
