#include "platform/clock.h"
#include "support/fakes.h"
#include "time/awaydecision.h"
#include "time/idlewatch.h"
#include "time/recordingcontroller.h"

#include <QTest>

// The rules of idle time at an awake desk, on a hand-set clock, a hand-fired
// poll and an idle time the test sets.
class TestIdleWatch : public QObject {
    Q_OBJECT

private:
    const QDateTime t0{QDate(2026, 3, 10), QTime(9, 0)};
    static constexpr qint64 Min = 60'000;

    struct Fixture {
        ManualClock clock;
        ManualTicker* recorderTicker = new ManualTicker;
        RecordingController recorder{&clock, std::unique_ptr<Ticker>(recorderTicker)};
        FakeIdleSource source;
        ManualTicker* pollTicker = new ManualTicker;
        IdleWatch watch{recorder, source, std::unique_ptr<Ticker>(pollTicker)};
        QList<away::Gap> asked;

        explicit Fixture(const QDateTime& now) : clock(now) {
            recorder.setAwayHandler([this](const away::Gap& g) { asked.append(g); });
        }
        void record() { recorder.start("task-r", std::nullopt, QStringLiteral("act"), "Research", 0xFF00FF00u); }
        // Moves the clock to t and polls with the session idle for idleMs.
        void pollAt(const QDateTime& t, std::optional<qint64> idleMs) {
            clock.set(t);
            source.idle = idleMs;
            QVERIFY(pollTicker->fire());
        }
    };

private slots:
    void pollsOnlyWhileRecording() {
        Fixture f(t0);
        QCOMPARE(f.source.calls, 0);
        QVERIFY(!f.pollTicker->isActive());
        f.record();
        QCOMPARE(f.source.calls, 1);  // at once, then once a minute
        QVERIFY(f.pollTicker->isActive());
        QCOMPARE(f.pollTicker->interval(), IdleWatch::SlowPollMs);
        // The recorder's own ticks do not poll.
        f.clock.advanceMs(1000);
        f.recorderTicker->fire();
        QCOMPARE(f.source.calls, 1);
        f.recorder.stop();
        QVERIFY(!f.pollTicker->isActive());
    }

    // No sooner than the session could reach ten idle minutes, at most a minute
    // apart; every few seconds once it has; a desktop that cannot tell is
    // asked again a minute later.
    void nextPoll_data() {
        QTest::addColumn<std::optional<qint64>>("idle");
        QTest::addColumn<int>("interval");
        QTest::newRow("busy") << std::optional<qint64>(0) << IdleWatch::SlowPollMs;
        QTest::newRow("9.5 min idle") << std::optional<qint64>(9 * Min + 30'000) << 30'000;
        QTest::newRow("a second short") << std::optional<qint64>(10 * Min - 1000) << IdleWatch::FastPollMs;
        QTest::newRow("10 min idle") << std::optional<qint64>(10 * Min) << IdleWatch::FastPollMs;
        QTest::newRow("cannot tell") << std::optional<qint64>() << IdleWatch::SlowPollMs;
    }
    void nextPoll() {
        QFETCH(std::optional<qint64>, idle);
        QFETCH(int, interval);
        Fixture f(t0);
        f.record();
        f.pollAt(t0.addSecs(3600), idle);
        QCOMPARE(f.pollTicker->interval(), interval);
        QCOMPARE(f.watch.idleSince().isValid(), idle && *idle >= 10 * Min);
    }

    // Idle from 09:35 to 10:20:01: asked once input is back, about that span;
    // then watching goes on at the slow pace.
    void askedWhenInputResumes() {
        Fixture f(t0);
        f.record();
        f.pollAt(QDateTime(t0.date(), QTime(9, 40)), 5 * Min);
        QCOMPARE(f.pollTicker->interval(), IdleWatch::SlowPollMs);
        f.pollAt(QDateTime(t0.date(), QTime(9, 45)), 10 * Min);
        QCOMPARE(f.watch.idleSince(), QDateTime(t0.date(), QTime(9, 35)));
        f.pollAt(QDateTime(t0.date(), QTime(10, 20)), 45 * Min);
        QVERIFY(f.asked.isEmpty());
        f.pollAt(QDateTime(t0.date(), QTime(10, 20, 3)), 2000);
        QCOMPARE(f.asked.size(), 1);
        QCOMPARE(f.asked[0].from, QDateTime(t0.date(), QTime(9, 35)));
        QCOMPARE(f.asked[0].to, QDateTime(t0.date(), QTime(10, 20, 1)));
        QVERIFY(f.recorder.pendingAwayGap());
        QVERIFY(!f.watch.idleSince().isValid());
        QCOMPARE(f.pollTicker->interval(), IdleWatch::SlowPollMs);
    }

    // Spells that are not asked about: one that ends short of ten minutes, and
    // one that ends while the desktop cannot tell.
    void shortOrUnknownSpellsAreNotAsked() {
        Fixture f(t0);
        f.record();
        f.pollAt(t0.addSecs(60), 9 * Min);
        f.pollAt(t0.addSecs(120), 30'000);  // back after 9.5 min
        f.pollAt(t0.addSecs(1800), 12 * Min);
        QVERIFY(f.watch.idleSince().isValid());
        f.pollAt(t0.addSecs(1900), std::nullopt);
        f.pollAt(t0.addSecs(1960), 1000);
        QVERIFY(f.asked.isEmpty());
    }

    // Answered by stopping, from inside the report: the watch stops polling.
    void stoppingFromTheQuestionStopsPolling() {
        Fixture f(t0);
        f.recorder.setAwayHandler([&f](const away::Gap& g) { f.recorder.stopAt(g.from); });
        f.record();
        f.pollAt(t0.addSecs(1800), 20 * Min);
        f.pollAt(t0.addSecs(1805), 1000);
        QVERIFY(!f.recorder.isRecording());
        QVERIFY(!f.pollTicker->isActive());
        // A new recording is watched afresh.
        f.record();
        QVERIFY(f.pollTicker->isActive());
        QVERIFY(!f.watch.idleSince().isValid());
    }
};

QTEST_GUILESS_MAIN(TestIdleWatch)
#include "tst_idlewatch.moc"
