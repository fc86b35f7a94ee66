/*
 * Checks the rules for a recording that was interrupted, first as plain functions that take times
 * and return a result, then through the recorder and the file it keeps. No test waits for real
 * time: clocks are set and ticks are fired by hand, so the expected instants are exact. A slot
 * ending in _data fills the rows for the slot of the same name, which then runs once per row.
 */
#include "platform/clock.h"
#include "time/awaydecision.h"
#include "time/recordingcontroller.h"
#include "time/recordingpersistence.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// Coming back after the app was closed or the machine slept: when to ask, what
// each answer stores, and the last-seen time the running app keeps for it.
class TestAwayDecision : public QObject {
    Q_OBJECT

    const QDateTime t0{QDate(2026, 12, 12), QTime(9, 12)};

    // Sub-task and activity are both set, so a test notices when one of them is lost on the way.
    static ActiveRecording research(const QDateTime& start) {
        return ActiveRecording{start,     "task1", QStringLiteral("sub1"), QStringLiteral("act1"), "Research • Writing",
                               0xFF4CAF50};
    }
    // Reads the raw field instead of using loadStored, which puts the start in place of a missing
    // one. The result is -1 for no file or no field. JSON numbers are doubles, which hold
    // millisecond times of this size exactly.
    static qint64 lastSeenMsIn(const QString& dir) {
        QFile f(RecordingPersistence(dir).filePath());
        if (!f.open(QIODevice::ReadOnly)) return -1;
        return qint64(QJsonDocument::fromJson(f.readAll()).object().value("lastSeenMs").toDouble(-1));
    }

private slots:
    void decide_data() {
        QTest::addColumn<qint64>("gapMs");
        QTest::addColumn<bool>("asks");
        QTest::newRow("just restarted") << qint64(5'000) << false;
        // The limit itself still counts as a short break; the question comes only above it.
        QTest::newRow("at the threshold") << away::AwayThresholdMs << false;
        QTest::newRow("just above") << away::AwayThresholdMs + 1000 << true;
        QTest::newRow("two days") << qint64(2) * 86'400'000 << true;
        // A gap of minus one hour, as after the clock was set back, does not ask.
        QTest::newRow("last seen in the future") << qint64(-3'600'000) << false;
    }
    void decide() {
        QFETCH(qint64, gapMs);
        QFETCH(bool, asks);
        const QDateTime lastSeen = t0.addSecs(3600);
        // Both functions have to agree on the same gap, since either may be used to find out
        // whether to ask.
        QCOMPARE(away::decide(lastSeen, lastSeen.addMSecs(gapMs)) == away::ComingBack::Ask, asks);
        QCOMPARE(away::isAwayGap(lastSeen, lastSeen.addMSecs(gapMs)), asks);
    }

    void answersStoreWhatTheySay() {
        const ActiveRecording r = research(t0);
        const StoppedRecording s = away::stopAt(r, t0.addSecs(2 * 3600 + 28 * 60));
        QCOMPARE(s.startTime, t0);
        QCOMPARE(s.endTime, t0.addSecs(2 * 3600 + 28 * 60));
        QCOMPARE(s.taskId, r.taskId);
        QCOMPARE(s.subTaskId, r.subTaskId);
        QCOMPARE(s.activityId, r.activityId);
        QCOMPARE(away::stopAt(r, t0.addSecs(-60)).durationMs(), 0);  // never a negative span

        const QDateTime now = t0.addDays(3);
        // The counterpart of stopAt: the start is replaced and everything else is kept, label and
        // colour included.
        const ActiveRecording again = away::restartAt(r, now);
        QCOMPARE(again.startTime, now);
        QCOMPARE(again.taskId, r.taskId);
        QCOMPARE(again.subTaskId, r.subTaskId);
        QCOMPARE(again.activityId, r.activityId);
        QCOMPARE(again.displayLabel, r.displayLabel);
        QCOMPARE(again.color, r.color);
    }

    // Starting again after a gap counts from the moment the user came back,
    // however long the question stood open; a gap that ends in the future
    // (clock set back since) starts now, never before the gap.
    void restartAfterTheGap_data() {
        QTest::addColumn<int>("gapFromMin");
        QTest::addColumn<int>("gapToMin");
        QTest::addColumn<int>("nowMin");
        QTest::addColumn<int>("startMin");
        // In these rows the new start is the current time held between the two ends of the gap:
        // 157 is cut to 145, 100 lies inside and stays, 30 is raised to 60.
        QTest::newRow("answered at once") << 60 << 145 << 145 << 145;
        QTest::newRow("question open 12 minutes") << 60 << 145 << 157 << 145;
        QTest::newRow("clock set back below the gap's end") << 60 << 145 << 100 << 100;
        QTest::newRow("clock set back below the gap") << 60 << 145 << 30 << 60;
    }
    void restartAfterTheGap() {
        QFETCH(int, gapFromMin);
        QFETCH(int, gapToMin);
        QFETCH(int, nowMin);
        QFETCH(int, startMin);
        ManualClock clock(t0.addSecs(nowMin * 60));
        const ActiveRecording r = research(t0);
        const away::Gap gap{t0.addSecs(gapFromMin * 60), t0.addSecs(gapToMin * 60)};
        const ActiveRecording again = away::restartAfter(r, gap, clock.now());
        QCOMPARE(again.startTime, t0.addSecs(startMin * 60));
        QCOMPARE(again.taskId, r.taskId);
        QCOMPARE(again.activityId, r.activityId);
        QCOMPARE(again.displayLabel, r.displayLabel);
    }

    void durations_data() {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("longText");
        QTest::addColumn<QString>("shortText");
        // Left-over seconds are dropped, not rounded: 11 min 59 s is still 11 minutes.
        QTest::newRow("11 min") << qint64(11 * 60'000 + 59'000) << "11 minutes"
                                << "11 min";
        QTest::newRow("1 h 25 min") << qint64(85 * 60'000) << "1 hour 25 minutes"
                                    << "1 h 25 min";
        QTest::newRow("1 day") << qint64(24 * 3600'000) << "1 day"
                               << "24 h 0 min";
        // 69 h 30 min is 2 x 24 + 21 hours. The long text leaves the minutes out once there are
        // days; the short one stays in hours and minutes.
        QTest::newRow("2 days 21 hours") << qint64(69 * 3600'000 + 30 * 60'000) << "2 days 21 hours"
                                         << "69 h 30 min";
    }
    void durations() {
        QFETCH(qint64, ms);
        QFETCH(QString, longText);
        QFETCH(QString, shortText);
        QCOMPARE(away::formatAwayLong(ms), longText);
        QCOMPARE(away::formatAwayShort(ms), shortText);
    }

    // Written on start, then once a minute while recording; never when idle.
    void runningAppKeepsLastSeen() {
        QTemporaryDir dir;
        ManualClock clock(t0);
        auto owned = std::make_unique<ManualTicker>();
        // Taken before the recorder becomes the owner; good for as long as rc lives.
        ManualTicker* ticker = owned.get();
        RecordingController rc(&clock, std::move(owned));
        // Attaching comes before the start, so that the recorder knows where to write. An empty
        // directory hands nothing back.
        QVERIFY(!rc.attach(dir.path()));
        const qint64 t0ms = t0.toMSecsSinceEpoch();
        rc.start("task1", std::nullopt, std::nullopt, "Research", 0xFF4CAF50);
        QCOMPARE(lastSeenMsIn(dir.path()), t0ms);
        // 59 s after the last write is too soon; the next second completes the minute and the time
        // is written.
        clock.advanceMs(59'000);
        ticker->fire();
        QCOMPARE(lastSeenMsIn(dir.path()), t0ms);
        clock.advanceMs(1'000);
        ticker->fire();
        QCOMPARE(lastSeenMsIn(dir.path()), t0ms + 60'000);
        clock.advanceMs(-3'600'000);  // the clock was set back: written at once
        ticker->fire();
        // 60,000 - 3,600,000 = -3,540,000 ms from t0. Waiting for a minute past the old time would
        // leave the file unwritten for about an hour.
        QCOMPARE(lastSeenMsIn(dir.path()), t0ms - 3'540'000);

        rc.stop();
        // The stopped span is given up here. The file is gone with it, and a tick an hour later
        // does not write it again.
        rc.discardStopped();
        clock.advanceMs(3'600'000);
        ticker->fire();
        QVERIFY(!QFile::exists(RecordingPersistence(dir.path()).filePath()));
    }

    void storedRecordingIsHandedBackUnresumed() {
        QTemporaryDir dir;
        // Last seen two and a half hours after the start, so that the two times cannot be mixed up
        // in the checks.
        QVERIFY(RecordingPersistence(dir.path()).save(research(t0), t0.addSecs(9000)));
        ManualClock clock(t0.addDays(2));
        RecordingController rc(&clock, std::make_unique<ManualTicker>());
        const auto stored = rc.attach(dir.path());
        QVERIFY(stored);
        // attach hands the stored recording over and leaves the decision to the caller.
        QVERIFY(!rc.isRecording());
        QCOMPARE(stored->lastSeen, t0.addSecs(9000));
        QCOMPARE(stored->recording.subTaskId, std::optional<QString>("sub1"));

        // A file from before the last-seen time: the start stands in for it.
        QFile f(RecordingPersistence(dir.path()).filePath());
        // WriteOnly empties the file first, so nothing of the recording saved above remains.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(QJsonObject{{"version", 1},
                                          {"startMs", double(t0.toMSecsSinceEpoch())},
                                          {"taskId", "task1"},
                                          {"label", "Research"}})
                    .toJson());
        // Closed before it is read again, as the text may still sit in the buffer until then.
        f.close();
        QCOMPARE(RecordingPersistence(dir.path()).loadStored()->lastSeen, t0);
    }
};

// Runs on a plain QCoreApplication: no widget is made here, so no display is needed.
QTEST_GUILESS_MAIN(TestAwayDecision)
#include "tst_awaydecision.moc"
