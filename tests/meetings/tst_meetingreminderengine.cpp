#include "fakenotifications.h"
#include "meetings/meetingreminderengine.h"
#include "meetings/notificationservice.h"
#include "platform/clock.h"
#include "store/storemanager.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
const int Root = 200661900;  // of the meeting id "abc"

Value meeting(const QString& id, const QDateTime& start, int first = 15, std::optional<bool> enabled = true,
              std::optional<QString> title = QStringLiteral("Budget")) {
    ValueMap m{{"id", id}};
    if (title) m.emplace_back("title", *title);
    m.emplace_back("startMs", start.toMSecsSinceEpoch());
    m.emplace_back("endMs", start.addSecs(3600).toMSecsSinceEpoch());
    if (enabled) m.emplace_back("remindersEnabled", *enabled);
    m.emplace_back("reminderMinutesBefore", first);
    return Value(std::move(m));
}

// An engine over a temporary "meetingItems", a fixed clock and a fake facility.
struct Fixture {
    QTemporaryDir dir;
    StoreManager stores{dir.path()};
    ManualClock clock{QDateTime(QDate(2026, 3, 7), QTime(9, 0))};
    FakeFacility fake;
    MeetingReminderEngine engine;
    Store& meetings() { return stores.open(QStringLiteral("meetingItems")); }
    Fixture() { NotificationService::instance().attach(&fake, &clock); }
    ~Fixture() { NotificationService::instance().attach(nullptr, nullptr); }
    QList<NotificationCall> shown() const {
        QList<NotificationCall> out;
        for (const auto& c : fake.calls)
            if (c.op == QLatin1String("show")) out.append(c);
        return out;
    }
};
}  // namespace

class TestMeetingReminderEngine : public QObject {
    Q_OBJECT
private slots:
    void noMeetingsNoTimer() {
        Fixture f;
        f.engine.start(f.stores, f.clock);
        QVERIFY(!f.engine.hasUpcoming());
        QVERIFY(!f.engine.isTimerRunning());
        QVERIFY(NotificationService::instance().isInitialised());
    }

    // A step is due from just under one second before its instant until
    // just under 26 seconds after it.
    void dueWindow_data() {
        QTest::addColumn<qint64>("msAfterStep");
        QTest::addColumn<bool>("shown");
        QTest::newRow("1 s early") << qint64(-1000) << false;
        QTest::newRow("0.999 s early") << qint64(-999) << true;
        QTest::newRow("on time") << qint64(0) << true;
        QTest::newRow("25.999 s late") << qint64(25999) << true;
        QTest::newRow("26 s late") << qint64(26000) << false;
    }
    void dueWindow() {
        QFETCH(qint64, msAfterStep);
        QFETCH(bool, shown);
        Fixture f;
        const QDateTime start = f.clock.now().addSecs(12 * 60);
        f.meetings().put("abc", meeting("abc", start));
        f.engine.start(f.stores, f.clock);
        // The 15-minute step lies 3 minutes in the past: nothing at once.
        QVERIFY(f.engine.isTimerRunning());
        QVERIFY(f.shown().isEmpty());

        f.clock.set(start.addSecs(-10 * 60).addMSecs(msAfterStep));
        f.engine.tick();
        if (!shown) {
            QVERIFY(f.shown().isEmpty());
            return;
        }
        QCOMPARE(f.shown().size(), 1);
        const NotificationCall c = f.shown().first();
        QCOMPARE(c.id, Root + 10);
        QCOMPARE(c.title, QStringLiteral("Meeting in 10 minutes"));
        QCOMPARE(c.body, QStringLiteral("Budget"));
        QCOMPARE(c.payload, std::optional<QString>(QStringLiteral("abc")));
    }

    // Once per step and date, also across an edit and a second tick in the
    // same window; a new date starts afresh.
    void shownOncePerDate() {
        Fixture f;
        const QDateTime start(QDate(2026, 3, 7), QTime(9, 30));
        f.meetings().put("abc", meeting("abc", start, 60, true, std::nullopt));
        f.engine.start(f.stores, f.clock);
        f.clock.set(start.addSecs(-30 * 60));
        f.engine.tick();
        f.clock.advanceMs(20000);
        f.engine.tick();
        f.meetings().put("abc", meeting("abc", start, 60, true, QStringLiteral("")));
        f.engine.notifyMeetingsChanged();
        QCOMPARE(f.fake.idsOf(QStringLiteral("show")), QList<int>{Root + 30});
        QCOMPARE(f.shown().first().body, QStringLiteral("Meeting"));  // untitled

        // The same step on the next date (the meeting moved by a day).
        const QDateTime tomorrow = start.addDays(1);
        f.meetings().put("abc", meeting("abc", tomorrow, 60));
        f.clock.set(tomorrow.addSecs(-30 * 60));
        f.engine.tick();
        QCOMPARE(f.fake.idsOf(QStringLiteral("show")), (QList<int>{Root + 30, Root + 30}));
    }

    // Disabled meetings neither notify nor keep the timer; an absent flag
    // counts as enabled.
    void remindersSwitch_data() {
        QTest::addColumn<std::optional<bool>>("enabled");
        QTest::addColumn<bool>("reminds");
        QTest::newRow("off") << std::optional<bool>(false) << false;
        QTest::newRow("on") << std::optional<bool>(true) << true;
        QTest::newRow("absent") << std::optional<bool>() << true;
    }
    void remindersSwitch() {
        QFETCH(std::optional<bool>, enabled);
        QFETCH(bool, reminds);
        Fixture f;
        const QDateTime start = f.clock.now().addSecs(5 * 60);
        f.meetings().put("abc", meeting("abc", start, 5, enabled));
        f.engine.start(f.stores, f.clock);
        QCOMPARE(f.engine.isTimerRunning(), reminds);
        QCOMPARE(f.fake.idsOf(QStringLiteral("show")), reminds ? QList<int>{Root + 5} : QList<int>{});
    }

    // Out of the foreground the timer stops and ticks do nothing; back in
    // it, the engine recomputes and ticks at once.
    void foregroundSwitch() {
        Fixture f;
        const QDateTime start = f.clock.now().addSecs(40 * 60);
        f.meetings().put("abc", meeting("abc", start, 30));
        f.engine.start(f.stores, f.clock);
        f.engine.setForeground(false);
        QVERIFY(!f.engine.isTimerRunning());
        f.clock.set(start.addSecs(-30 * 60));
        f.engine.tick();
        QVERIFY(f.shown().isEmpty());
        f.engine.setForeground(true);
        QVERIFY(f.engine.isTimerRunning());
        QCOMPARE(f.fake.idsOf(QStringLiteral("show")), QList<int>{Root + 30});
    }

    // The timer waits for the next step to come due (or the meeting to
    // start), at most five minutes, instead of ticking at a fixed rate.
    void waitsForTheNextStep() {
        Fixture f;
        const QDateTime start = f.clock.now().addSecs(2 * 3600);
        f.meetings().put("abc", meeting("abc", start, 60));
        f.engine.start(f.stores, f.clock);
        QCOMPARE(f.engine.msToNextTick(), MeetingReminderEngine::LongestWaitMs);
        f.clock.set(start.addSecs(-62 * 60));
        f.engine.tick();
        QCOMPARE(f.engine.msToNextTick(), 2 * 60'000 - 999);
        f.clock.advanceMs(2 * 60'000 - 999);
        f.engine.tick();
        QCOMPARE(f.fake.idsOf(QStringLiteral("show")), QList<int>{Root + 60});
        f.clock.set(start.addSecs(-5 * 60 + 30));  // the last step's window has passed
        f.engine.tick();
        QCOMPARE(f.engine.msToNextTick(), 4 * 60'000 + 30'000);
    }

    void lastMeetingStartedStopsTheTimer() {
        Fixture f;
        const QDateTime start = f.clock.now().addSecs(60);
        f.meetings().put("abc", meeting("abc", start));
        f.engine.start(f.stores, f.clock);
        QVERIFY(f.engine.hasUpcoming());
        f.clock.set(start);
        f.engine.tick();
        QVERIFY(!f.engine.hasUpcoming());
        QVERIFY(!f.engine.isTimerRunning());
    }

    // A failed show ends the tick and is not repeated on that date; a
    // damaged record fails the tick only after the other meetings had
    // their reminders.
    void failures() {
        Fixture f;
        const QDateTime start = f.clock.now().addSecs(5 * 60);
        f.meetings().put("a-bad", Value(ValueMap{{"id", "a-bad"}, {"startMs", "soon"}}));
        f.meetings().put("abc", meeting("abc", start, 5));
        f.meetings().put("zzz", Value(QStringLiteral("not a map")));
        f.engine.notifyMeetingsChanged();  // not started: no store yet
        QVERIFY(f.shown().isEmpty());
        f.fake.failOn = [](const NotificationCall& c) { return c.op == QLatin1String("show"); };
        QVERIFY_THROWS_EXCEPTION(AppError, f.engine.start(f.stores, f.clock));
        f.fake.failOn = nullptr;
        f.meetings().put("b", meeting("b", start.addSecs(5 * 60), 10));
        QVERIFY_THROWS_EXCEPTION(AppError, f.engine.tick());
        QCOMPARE(f.shown().size(), 2);
        QCOMPARE(f.shown().at(0).id, Root + 5);
        QCOMPARE(f.shown().at(1).title, QStringLiteral("Meeting in 10 minutes"));
    }
};

QTEST_GUILESS_MAIN(TestMeetingReminderEngine)
#include "tst_meetingreminderengine.moc"
