#include "platform/clock.h"
#include "store/apperror.h"
#include "support/instantcompare.h"
#include "time/awaydecision.h"
#include "time/recordingcontroller.h"
#include "time/recordingpersistence.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestRecordingController : public QObject {
    Q_OBJECT

private:
    const QDateTime t0{QDate(2026, 3, 10), QTime(10, 0)};
    ManualClock clock{t0};
    ManualTicker* ticker = nullptr;
    std::unique_ptr<RecordingController> rc;

    void startResearch() {
        rc->start("task1", QStringLiteral("sub1"), QStringLiteral("act1"), "Research • Grant", 0xFF00FF00);
    }

private slots:
    void init() {
        clock.set(t0);
        auto t = std::make_unique<ManualTicker>();
        ticker = t.get();
        rc = std::make_unique<RecordingController>(&clock, std::move(t));
    }

    void startMakesLiveBlockOfOneMinuteGrowingFiveSecondsAhead() {
        startResearch();
        QVERIFY(rc->isRecording());
        QVERIFY(ticker->isActive());
        QCOMPARE(ticker->interval(), 1000 + TickLateMs);
        auto live = rc->liveAppointment();
        QVERIFY(live);
        QCOMPARE(live->start, t0);
        QCOMPARE(live->end, t0.addSecs(60));
        QCOMPARE(live->subject, QStringLiteral("Research • Grant"));
        QCOMPARE(live->color, 0xFF00FF00u);
        QVERIFY(!live->id);
        QVERIFY(live->notes.isEmpty());

        clock.advanceMs(30'000);
        ticker->fire();
        QCOMPARE(live->end, t0.addSecs(60));  // never shorter than a minute
        clock.advanceMs(40'000);
        ticker->fire();
        QCOMPARE(live->end, t0.addSecs(75));  // 70 s in, 5 s ahead
        QCOMPARE(rc->elapsedMs(), 70'000);
    }

    // One tick just after each whole second of the recording, also after a
    // late tick and for a recording resumed from an earlier start.
    void ticksFollowTheRecordingsSeconds() {
        startResearch();
        clock.advanceMs(1300);
        ticker->fire();
        QCOMPARE(ticker->interval(), 700 + TickLateMs);
        clock.advanceMs(700 + TickLateMs);
        ticker->fire();
        QCOMPARE(ticker->interval(), 1000);
        rc->stop();
        QVERIFY(!ticker->isActive());

        ActiveRecording earlier;
        earlier.startTime = clock.now().addMSecs(-2250);
        earlier.taskId = QStringLiteral("task1");
        rc->resume(earlier);
        QCOMPARE(ticker->interval(), 750 + TickLateMs);
    }

    void secondStartChangesNothing() {
        startResearch();
        int calls = 0;
        rc->addListener([&] { ++calls; });
        clock.advanceMs(5000);
        rc->start("other", std::nullopt, std::nullopt, "Other", 0xFF000000);
        QCOMPARE(calls, 0);
        QCOMPARE(rc->activeRecording()->taskId, QStringLiteral("task1"));
        QCOMPARE(rc->activeRecording()->startTime, t0);
        QCOMPARE(rc->liveAppointment()->subject, QStringLiteral("Research • Grant"));
    }

    void stopReturnsSpanAndGoesIdle() {
        startResearch();
        auto live = rc->liveAppointment();
        clock.advanceMs(3000);
        const StoppedRecording s = rc->stop();
        QCOMPARE(s.startTime, t0);
        QCOMPARE(s.endTime, t0.addSecs(3));
        QCOMPARE(s.durationMs(), 3000);
        QCOMPARE(s.taskId, QStringLiteral("task1"));
        QCOMPARE(s.subTaskId, std::optional<QString>("sub1"));
        QCOMPARE(s.activityId, std::optional<QString>("act1"));
        QCOMPARE(live->end, t0.addSecs(3));  // the block a screen still holds ends at the stop
        QVERIFY(!rc->isRecording());
        QVERIFY(!rc->liveAppointment());
        QVERIFY(!ticker->isActive());
        QCOMPARE(rc->elapsedMs(), 0);
    }

    void stopWhenIdleFails() {
        try {
            rc->stop();
            QFAIL("stop while idle must fail");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), QStringLiteral("No active recording to stop."));
        }
    }

    void listenersNotifiedOnStartTicksAndStopOnly() {
        int calls = 0;
        const int id = rc->addListener([&] { ++calls; });
        startResearch();
        QCOMPARE(calls, 1);
        ticker->fire();
        ticker->fire();
        QCOMPARE(calls, 3);
        rc->stop();
        QCOMPARE(calls, 4);
        QVERIFY(!ticker->fire());
        QCOMPARE(calls, 4);
        rc->removeListener(id);
        startResearch();
        QCOMPARE(calls, 4);
    }

    void listenerMayRemoveItselfWhileNotified() {
        int a = 0, b = 0;
        int idA = 0;
        idA = rc->addListener([&] {
            ++a;
            rc->removeListener(idA);
        });
        rc->addListener([&] { ++b; });
        startResearch();
        ticker->fire();
        QCOMPARE(a, 1);
        QCOMPARE(b, 2);
    }

    // A recording running when the process ends is found again at the next
    // start-up, with its original start, and stops as usual.
    void recordingSurvivesRestart() {
        QTemporaryDir dir;
        rc->resumeFrom(dir.path());
        startResearch();
        const QString file = RecordingPersistence(dir.path()).filePath();
        QVERIFY(QFile::exists(file));

        // The process ends: a new controller, an hour and five minutes later.
        clock.set(t0.addSecs(3900));
        auto t = std::make_unique<ManualTicker>();
        ManualTicker* t2 = t.get();
        RecordingController next(&clock, std::move(t));
        int calls = 0;
        next.addListener([&] { ++calls; });
        QVERIFY(next.resumeFrom(dir.path()));
        QCOMPARE(calls, 1);
        QVERIFY(next.isRecording());
        QVERIFY(t2->isActive());
        QCOMPARE(next.elapsedMs(), 3900'000);
        QCOMPARE(next.activeRecording()->displayLabel, QStringLiteral("Research • Grant"));
        QCOMPARE(next.activeRecording()->color, 0xFF00FF00u);
        QCOMPARE(next.liveAppointment()->end, t0.addSecs(3905));

        clock.advanceMs(60'000);
        const StoppedRecording s = next.stop();
        QCOMPARE(s.startTime, t0);
        QCOMPARE(s.durationMs(), 3960'000);
        QCOMPARE(s.subTaskId, std::optional<QString>("sub1"));
        // Until its entry is saved, the stopped span is still found at start-up.
        QVERIFY(QFile::exists(file));
        QVERIFY(RecordingController(&clock).resumeFrom(dir.path()));
        next.discardStopped();
        QVERIFY(!QFile::exists(file));
        QVERIFY(!RecordingController(&clock).resumeFrom(dir.path()));
    }

    void absentIdsSurviveRestartAsAbsent() {
        QTemporaryDir dir;
        rc->resumeFrom(dir.path());
        rc->start("task1", std::nullopt, std::nullopt, "Research", 0xFF448AFF);
        const auto back = RecordingPersistence(dir.path()).load();
        QVERIFY(back);
        QVERIFY(!back->subTaskId);
        QVERIFY(!back->activityId);
    }

    void damagedFileIsNoRecording() {
        QTemporaryDir dir;
        QFile f(RecordingPersistence(dir.path()).filePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\"startMs\": \"yesterday\"");
        f.close();
        QVERIFY(!rc->resumeFrom(dir.path()));
        QVERIFY(!rc->isRecording());
        QVERIFY(!f.exists());
    }

    // A file that cannot be opened now is not taken for a damaged one.
    void unreadableFileIsKept() {
        QTemporaryDir dir;
        const QString file = RecordingPersistence(dir.path()).filePath();
        QVERIFY(QFile::link(file, file));  // opening it fails: a loop of links
        QVERIFY(!rc->resumeFrom(dir.path()));
        QVERIFY(!rc->isRecording());
        QVERIFY(QFileInfo(file).isSymLink());
    }

    // A suspend shows as two ticks far apart: reported once, with the time
    // before it kept in the file until the user has answered.
    void sleepGapIsReportedOnce() {
        QTemporaryDir dir;
        QVERIFY(!rc->attach(dir.path()));
        QList<away::Gap> gaps;
        rc->setAwayHandler([&](const away::Gap& g) { gaps.append(g); });
        startResearch();
        clock.advanceMs(away::AwayThresholdMs);  // exactly the threshold: no gap
        ticker->fire();
        QVERIFY(gaps.isEmpty());
        const QDateTime beforeSleep = clock.now();
        clock.advanceMs(away::AwayThresholdMs + 1);
        ticker->fire();
        QCOMPARE(gaps.size(), 1);
        QCOMPARE(gaps.first().from, beforeSleep);
        QCOMPARE(gaps.first().to, clock.now());
        QVERIFY(rc->pendingAwayGap());
        QVERIFY(rc->isRecording());

        // Another sleep while the question is open is not asked again, and the
        // file still says the app was last alive before the first one.
        clock.advanceMs(2 * away::AwayThresholdMs);
        ticker->fire();
        QCOMPARE(gaps.size(), 1);
        QCOMPARE(RecordingPersistence(dir.path()).loadStored()->lastSeen, beforeSleep);

        rc->clearAwayGap();
        QVERIFY(!rc->pendingAwayGap());
        QCOMPARE(RecordingPersistence(dir.path()).loadStored()->lastSeen, clock.now());
        clock.advanceMs(away::AwayThresholdMs + 1);
        ticker->fire();
        QCOMPARE(gaps.size(), 2);
    }

    // An orderly end writes the last second, where the ticks write only once
    // a minute; not while idle, and not over a gap that awaits its answer.
    void lastSeenIsSavedOnRequest() {
        QTemporaryDir dir;
        QVERIFY(!rc->attach(dir.path()));
        const QString file = RecordingPersistence(dir.path()).filePath();
        rc->saveLastSeen();
        QVERIFY(!QFile::exists(file));

        startResearch();
        clock.advanceMs(59'000);
        ticker->fire();
        QCOMPARE(RecordingPersistence(dir.path()).loadStored()->lastSeen, t0);  // the minute is not up
        rc->saveLastSeen();
        QCOMPARE(RecordingPersistence(dir.path()).loadStored()->lastSeen, t0.addSecs(59));

        // Going to sleep writes too.
        clock.advanceMs(20'000);
        rc->noteGoingToSleep();
        QCOMPARE(RecordingPersistence(dir.path()).loadStored()->lastSeen, t0.addSecs(79));

        rc->setAwayHandler([](const away::Gap&) {});
        clock.advanceMs(away::AwayThresholdMs + 1);
        rc->noteWokeUp();
        QVERIFY(rc->pendingAwayGap());
        rc->saveLastSeen();
        QCOMPARE(RecordingPersistence(dir.path()).loadStored()->lastSeen, t0.addSecs(79));
    }

    void withoutHandlerTheRecordingJustGoesOn() {
        startResearch();
        clock.advanceMs(3 * away::AwayThresholdMs);
        ticker->fire();
        QVERIFY(!rc->pendingAwayGap());
        QCOMPARE(rc->elapsedMs(), 3 * away::AwayThresholdMs);
    }

    void stopAtKeepsTheEndWithinTheRecording_data() {
        QTest::addColumn<int>("endOffsetMin");
        QTest::addColumn<int>("expectedMin");
        QTest::newRow("inside") << 20 << 20;
        QTest::newRow("before the start") << -5 << 0;
        QTest::newRow("after now") << 90 << 60;
    }
    void stopAtKeepsTheEndWithinTheRecording() {
        QFETCH(int, endOffsetMin);
        QFETCH(int, expectedMin);
        startResearch();
        clock.advanceMs(60 * 60'000);
        const StoppedRecording s = rc->stopAt(t0.addSecs(endOffsetMin * 60));
        QCOMPARE(s.startTime, t0);
        QCOMPARE(s.endTime, t0.addSecs(expectedMin * 60));
        QVERIFY(!rc->isRecording());
    }

    // Where the system says when it sleeps, the gap starts then; the tick
    // after waking does not ask a second time.
    void systemSleepSignalReportsFromTheMomentOfSleep() {
        QList<away::Gap> gaps;
        rc->setAwayHandler([&](const away::Gap& g) { gaps.append(g); });
        startResearch();
        clock.advanceMs(60'000);
        ticker->fire();
        clock.advanceMs(200);
        const QDateTime sleptAt = clock.now();
        rc->noteGoingToSleep();
        clock.advanceMs(3 * away::AwayThresholdMs);
        rc->noteWokeUp();
        QCOMPARE(gaps.size(), 1);
        QCOMPARE(gaps.first().from, sleptAt);
        QCOMPARE(gaps.first().to, clock.now());
        rc->clearAwayGap();
        clock.advanceMs(500);
        ticker->fire();
        QCOMPARE(gaps.size(), 1);

        // A short sleep is not asked about.
        rc->noteGoingToSleep();
        clock.advanceMs(away::AwayThresholdMs - 1);
        rc->noteWokeUp();
        ticker->fire();
        QCOMPARE(gaps.size(), 1);
    }

    // A running recording's start and task can be corrected: a start in the
    // future is refused and changes nothing; an accepted correction moves the
    // block, tells the listeners and is in the file at once, so a restart
    // resumes the corrected recording.
    void correctionIsCheckedAndKeptAtOnce() {
        QTemporaryDir dir;
        rc->resumeFrom(dir.path());
        ActiveRecording corrected;
        corrected.startTime = t0.addSecs(-1800);
        corrected.taskId = QStringLiteral("task2");
        corrected.activityId = QStringLiteral("act2");
        corrected.displayLabel = QStringLiteral("Teaching • Lecture");
        corrected.color = 0xFF0000FF;
        QCOMPARE(rc->correct(corrected), RecordingController::Correction::NotRecording);

        startResearch();
        clock.advanceMs(600'000);  // 10:10
        int calls = 0;
        rc->addListener([&] { ++calls; });

        ActiveRecording future = corrected;
        future.startTime = clock.now().addSecs(1);
        QCOMPARE(rc->correct(future), RecordingController::Correction::StartInFuture);
        QCOMPARE(calls, 0);
        QCOMPARE(rc->activeRecording()->startTime, t0);
        QCOMPARE(RecordingPersistence(dir.path()).load()->taskId, QStringLiteral("task1"));

        QCOMPARE(rc->correct(corrected), RecordingController::Correction::Corrected);
        QCOMPARE(calls, 1);
        QCOMPARE(rc->elapsedMs(), 2400'000);
        QCOMPARE(rc->liveAppointment()->start, t0.addSecs(-1800));
        QCOMPARE(rc->liveAppointment()->end, t0.addSecs(605));
        QCOMPARE(rc->liveAppointment()->subject, QStringLiteral("Teaching • Lecture"));
        QCOMPARE(rc->liveAppointment()->color, 0xFF0000FFu);
        const std::optional<ActiveRecording> kept = RecordingPersistence(dir.path()).load();
        QVERIFY(kept);
        QCOMPARE(kept->startTime, t0.addSecs(-1800));
        QCOMPARE(kept->taskId, QStringLiteral("task2"));
        QCOMPARE(kept->subTaskId, std::nullopt);
        QCOMPARE(kept->activityId, std::optional<QString>("act2"));

        // Now is allowed; the app ends without stopping and starts again.
        ActiveRecording now = corrected;
        now.startTime = clock.now();
        QCOMPARE(rc->correct(now), RecordingController::Correction::Corrected);
        clock.advanceMs(120'000);
        RecordingController next(&clock, std::make_unique<ManualTicker>());
        QVERIFY(next.resumeFrom(dir.path()));
        QCOMPARE(next.activeRecording()->startTime, t0.addSecs(600));
        QCOMPARE(next.activeRecording()->displayLabel, QStringLiteral("Teaching • Lecture"));
        QCOMPARE(next.stop().durationMs(), 120'000);
    }

    // An idle spell at an awake desk (minutes after 10:00, the recording's
    // start) counts from the later of its start, the recording's start and
    // the end of a gap already asked about (a sleep from 10:20 to 10:50), and
    // is asked about from ten minutes on.
    void idleSpells_data() {
        QTest::addColumn<int>("fromMin");
        QTest::addColumn<int>("toMin");
        QTest::addColumn<bool>("afterSleep");
        QTest::addColumn<int>("askedFromMin");  // -1: not asked
        QTest::newRow("ten minutes") << 60 << 70 << false << 60;
        QTest::newRow("a second short") << 60 << 70 << false << -1;
        QTest::newRow("begun before the recording") << -30 << 10 << false << 0;
        QTest::newRow("overlapping the sleep, ten minutes after it") << 30 << 60 << true << 50;
        QTest::newRow("overlapping the sleep, less after it") << 15 << 55 << true << -1;
    }
    void idleSpells() {
        QFETCH(int, fromMin);
        QFETCH(int, toMin);
        QFETCH(bool, afterSleep);
        QFETCH(int, askedFromMin);
        QList<away::Gap> gaps;
        rc->setAwayHandler([&](const away::Gap& g) { gaps.append(g); });
        startResearch();
        if (afterSleep) {
            clock.set(t0.addSecs(20 * 60));
            rc->noteGoingToSleep();
            clock.set(t0.addSecs(50 * 60));
            rc->noteWokeUp();
            QCOMPARE(gaps.size(), 1);
            rc->clearAwayGap();
            gaps.clear();
        }
        clock.set(t0.addSecs(toMin * 60 + 5));
        QDateTime to = t0.addSecs(toMin * 60);
        if (QByteArray(QTest::currentDataTag()) == "a second short") to = to.addSecs(-1);
        QCOMPARE(rc->noteIdle(t0.addSecs(fromMin * 60), to), askedFromMin >= 0);
        QCOMPARE(gaps.size(), askedFromMin >= 0 ? 1 : 0);
        if (askedFromMin < 0) return;
        QCOMPARE(gaps.first().from, t0.addSecs(askedFromMin * 60));
        QCOMPARE(gaps.first().to, to);
        // While the question stands, a further spell is not asked about.
        QVERIFY(!rc->noteIdle(to, to.addSecs(20 * 60)));
    }
};

QTEST_GUILESS_MAIN(TestRecordingController)
#include "tst_recordingcontroller.moc"
