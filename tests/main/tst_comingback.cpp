/*
 * Tests how a recording that ran on while nobody was there is settled: at start-up by
 * resolveStoredRecording, after sleep by the recorder's away handler, and after missing input by
 * IdleWatch. Clock, tickers and idle time are set by hand, so no real time has to pass. answer()
 * must be called before the step that raises the question, because the outcome is compared as soon
 * as that step returns. Afterwards the recorder and the stored entries must agree with the answer
 * given.
 */
#include "main/awayquestion.h"
#include "main/comingback.h"
#include "support/instantcompare.h"

#include "model/appointmentmodel.h"
#include "model/recordtypes.h"
#include "model/taskcategory.h"
#include "platform/clock.h"
#include "store/storemanager.h"
#include "support/fakes.h"
#include "support/registeredstores.h"
#include "time/idlewatch.h"
#include "time/recordingcontroller.h"
#include "time/recordingpersistence.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

// Start-up over a recording left running two days and 21 hours ago: the
// question, and what each answer stores.
class TestComingBack : public QObject {
    Q_OBJECT

    const QDateTime start{QDate(2025, 12, 12), QTime(9, 12)};  // a Friday
    // The moment up to which the recording is known to have been attended; each answer that stops
    // it books from 09:12 to here.
    const QDateTime lastSeen{QDate(2025, 12, 12), QTime(11, 40)};
    // 69 hours after Friday 11:40, which is Monday 15 December at 08:40. It is initialised from
    // lastSeen and so has to be declared after it.
    const QDateTime now = lastSeen.addSecs((2 * 24 + 21) * 3600);

    // Answers each message box as it opens, one step per box: an object name
    // of a button to click, or "Return" / "Escape" as keys.
    static void answer(const QStringList& steps, QStringList* texts, std::function<void()> beforeEach = {}) {
        // A repeating timer also fires inside the event loop of a modal box, which is how the box
        // gets answered while the test waits for it. The steps and the last box are held by shared
        // pointers because this function returns before the timer first fires.
        auto* timer = new QTimer(qApp);
        auto remaining = std::make_shared<QStringList>(steps);
        auto last = std::make_shared<QPointer<QWidget>>();
        QObject::connect(timer, &QTimer::timeout, timer, [=] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A box that is still open from the previous tick is not answered twice. The QPointer
            // becomes null when its box is destroyed, so a later box at the same address still
            // counts as new.
            if (!box || box == last->data()) return;
            *last = box;
            // Both texts are noted before the answer, joined by a bar. The list belongs to the
            // caller and must live until the last step is done.
            texts->append(box->text() + "|" + box->informativeText());
            const QString step = remaining->takeFirst();
            // Runs while the box is still open, so a test can let time pass between question and
            // answer.
            if (beforeEach) beforeEach();
            // The keys go to the box itself, so these steps test which choice is the default and
            // which one Escape stands for.
            if (step == "Return" || step == "Escape")
                QTest::keyClick(box, step == "Return" ? Qt::Key_Return : Qt::Key_Escape);
            else
                box->findChild<QPushButton*>(step)->click();
            if (remaining->isEmpty()) timer->deleteLater();
        });
        timer->start(20);
    }

    // The task the recordings book to: Research, with the activity Writing.
    static void addResearch(StoreManager& stores) {
        // The ids task-r and act-w are the ones the recordings in the tests refer to.
        stores.openTyped<TaskCategory>("taskCategories")
            .add(std::make_shared<TaskCategory>("Research", QStringLiteral("task-r"), 0xFF4CAF50u, std::nullopt,
                                                QList<ActivityTag>{ActivityTag("Writing", QStringLiteral("act-w"))},
                                                0));
    }

private slots:
    // Recording "Research • Writing" since 09:12; the app last ran at 11:40.
    // Either it starts again days later (the start-up question), or the
    // machine slept from 11:40 to 13:05 while it ran (the sleep question).
    void answers_data() {
        QTest::addColumn<bool>("asleep");  // the sleep question, else the start-up one
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("startedMin");  // minutes after 09:12 of the running recording, -1: none
        QTest::addColumn<bool>("entrySaved");
        // 13:05 is minute 785 of the day and 09:12 is minute 552, so a recording started again
        // begins 233 minutes after the first start.
        const int again = (13 * 60 + 5) - (9 * 60 + 12);
        QTest::newRow("start-up: keep recording") << false << QStringList{"keep"} << 0 << false;
        QTest::newRow("start-up: escape keeps it") << false << QStringList{"Escape"} << 0 << false;
        QTest::newRow("start-up: stop at last seen is the default") << false << QStringList{"Return"} << -1 << true;
        QTest::newRow("start-up: discard, confirmed")
            << false << QStringList{"discard", "confirmDiscard"} << -1 << false;
        // Escape in the confirmation leads back to the first question, so three boxes appear and
        // the time can still be booked.
        QTest::newRow("start-up: discard, then thought better")
            << false << QStringList{"discard", "Escape", "stopAtLastSeen"} << -1 << true;
        QTest::newRow("sleep: keep the time") << true << QStringList{"keepTime"} << 0 << false;
        QTest::newRow("sleep: escape keeps the time") << true << QStringList{"Escape"} << 0 << false;
        QTest::newRow("sleep: stop at the start of the gap is the default")
            << true << QStringList{"Return"} << -1 << true;
        QTest::newRow("sleep: stop and start again when back")
            << true << QStringList{"stopAndStartAgain"} << again << true;
    }
    void answers() {
        QFETCH(bool, asleep);
        QFETCH(QStringList, steps);
        QFETCH(int, startedMin);
        QFETCH(bool, entrySaved);
        QTemporaryDir dir;
        RegisteredStores stores(dir.path());
        addResearch(stores);
        auto entries = stores.openTyped<AppointmentModel>("appointmentsBox");
        const ActiveRecording r{start,      "task-r", std::nullopt, QStringLiteral("act-w"), "Research • Writing",
                                0xFF4CAF50u};
        // Start-up needs a recording file left by an earlier run, last seen at 11:40. In the sleep
        // case the folder starts without one.
        if (!asleep) QVERIFY(RecordingPersistence(dir.path()).save(r, lastSeen));

        // The sleep case begins at 09:12 so that the time awake can be played through; start-up
        // begins days later.
        ManualClock clock(asleep ? start : now);
        auto ownTicker = std::make_unique<ManualTicker>();
        // The recorder takes over the ticker, and this plain pointer is kept to fire it by hand
        // while the recorder lives.
        ManualTicker* ticker = ownTicker.get();
        RecordingController recorder(&clock, std::move(ownTicker));
        QStringList texts;
        if (asleep) {
            QVERIFY(!recorder.attach(dir.path()));
            recorder.setAwayHandler([&](const away::Gap&) { awayquestion::ask(recorder, stores, clock); });
            recorder.resume(r);
            // Steps of five minutes reach 11:37 after 29 rounds, and qMin cuts the last one to
            // 11:40, so the gap starts exactly at lastSeen. No answer is prepared yet, so none of
            // these ticks may raise the question.
            for (QDateTime t = start; t < lastSeen;) {  // awake until 11:40, ticking
                t = qMin(t.addSecs(300), lastSeen);
                clock.set(t);
                ticker->fire();
            }
            const QDateTime back(start.date(), QTime(13, 5));
            clock.set(back);
            QCOMPARE(awayquestion::stopAndStartAgainText({lastSeen, back}),
                     QStringLiteral("Stop at 11:40 and start again at 13:05"));
            // The question stands open for seven minutes before the answer.
            answer(steps, &texts, [&] { clock.set(back.addSecs(7 * 60)); });
            // The first tick after the jump from 11:40 to 13:05 reveals the gap of 85 minutes. The
            // answer is given at 13:12, yet a recording started again must begin at 13:05: 233
            // minutes after 09:12, not 240.
            ticker->fire();
            QCOMPARE(texts, QStringList{"You were away from 11:40 to 13:05 (1 h 25 min)|"
                                        "Research • Writing went on recording while you were away."});
            // The gap counts as dealt with after each kind of answer, including keeping the time.
            QVERIFY(!recorder.pendingAwayGap());
        } else {
            answer(steps, &texts);
            comingback::resolveStoredRecording(recorder, stores, clock, dir.path());
            // One text per step shows that each step met a box of its own, including the
            // confirmation.
            QCOMPARE(texts.size(), steps.size());
            QCOMPARE(texts.first(), QStringLiteral("A recording was still running|Research • Writing, started Fri 12 "
                                                   "Dec at 09:12. The app was last running at 11:40, 2 days 21 hours "
                                                   "ago."));
        }

        QCOMPARE(recorder.isRecording(), startedMin >= 0);
        // The recording file exists exactly while a recording runs, so the next start-up has
        // nothing to ask about after a stop.
        QCOMPARE(QFile::exists(RecordingPersistence(dir.path()).filePath()), startedMin >= 0);
        if (startedMin >= 0) {
            QCOMPARE(recorder.activeRecording()->startTime, start.addSecs(startedMin * 60));
            QCOMPARE(recorder.activeRecording()->taskId, QStringLiteral("task-r"));
            QCOMPARE(recorder.activeRecording()->activityId, QStringLiteral("act-w"));
            // The file must hold the same start as the recorder, also when the recording was
            // started again.
            QCOMPARE(RecordingPersistence(dir.path()).loadStored()->recording.startTime,
                     recorder.activeRecording()->startTime);
        }
        const auto saved = entries.values();
        QCOMPARE(saved.size(), entrySaved ? 1 : 0);
        if (entrySaved) {
            QCOMPARE(saved.first()->startTime, start);
            // The entry ends when the app or machine was last awake, not when the question was
            // answered.
            QCOMPARE(saved.first()->endTime, lastSeen);
            QCOMPARE(saved.first()->taskId, QStringLiteral("task-r"));
            QCOMPARE(saved.first()->activityId, QStringLiteral("act-w"));
        }
    }

    // Away from an awake machine: no input from 11:40 to 13:05 while the
    // recording ran. Once input is back, the same question; stopping books
    // up to 11:40, starting again begins at 13:05, when input resumed.
    void idleAtTheDesk_data() {
        // The rows differ only in the button clicked; the last one again expects 785 - 552 = 233
        // minutes.
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("startedMin");  // minutes after 09:12, -1: none
        QTest::newRow("keep the time") << "keepTime" << 0;
        QTest::newRow("stop at the start of the idle time") << "stopAtAwayStart" << -1;
        QTest::newRow("stop there and start again") << "stopAndStartAgain" << (13 * 60 + 5) - (9 * 60 + 12);
    }
    void idleAtTheDesk() {
        QFETCH(QString, step);
        QFETCH(int, startedMin);
        QTemporaryDir dir;
        RegisteredStores stores(dir.path());
        addResearch(stores);
        auto entries = stores.openTyped<AppointmentModel>("appointmentsBox");
        ManualClock clock(start);
        // This ticker is never fired, so the absence is found through the watch alone.
        RecordingController recorder(&clock, std::make_unique<ManualTicker>());
        recorder.setAwayHandler([&](const away::Gap&) { awayquestion::ask(recorder, stores, clock); });
        FakeIdleSource idle;
        // The watch owns this ticker; the plain pointer serves to trigger its polls.
        auto* poll = new ManualTicker;
        IdleWatch watch(recorder, idle, std::unique_ptr<Ticker>(poll));
        recorder.resume(
            ActiveRecording{start, "task-r", std::nullopt, QStringLiteral("act-w"), "Research • Writing", 0xFF4CAF50u});
        const QDateTime back(start.date(), QTime(13, 5));
        // At 12:55 the source reports 75 minutes without input, counted from 11:40. The watch sees
        // the absence here, but the question has to wait until input is back, and no answer is
        // prepared before that.
        clock.set(back.addSecs(-10 * 60));
        idle.idle = lastSeen.msecsTo(clock.now());
        poll->fire();
        QStringList texts;
        answer({step}, &texts);
        // At 13:05:02 the last input is 2000 ms old, so input resumed at 13:05:00. That moment,
        // not the time of the poll, ends the gap.
        clock.set(back.addSecs(2));
        idle.idle = 2000;
        poll->fire();
        QCOMPARE(texts, QStringList{"You were away from 11:40 to 13:05 (1 h 25 min)|"
                                    "Research • Writing went on recording while you were away."});
        QCOMPARE(recorder.isRecording(), startedMin >= 0);
        if (startedMin >= 0) QCOMPARE(recorder.activeRecording()->startTime, start.addSecs(startedMin * 60));
        const auto saved = entries.values();
        // Keeping the time books nothing yet because the recording runs on; both other answers
        // save one entry.
        QCOMPARE(saved.size(), step == "keepTime" ? 0 : 1);
        if (!saved.isEmpty()) {
            QCOMPARE(saved.first()->startTime, start);
            QCOMPARE(saved.first()->endTime, lastSeen);
        }
    }

    // Nine minutes after the app was last seen the recording simply goes on from its first start
    // at 09:12. No answer is prepared, so a question would leave the test waiting.
    void shortAbsenceResumesWithoutAsking() {
        QTemporaryDir dir;
        StoreManager stores(dir.path());
        const ActiveRecording r{start, "task-r", std::nullopt, std::nullopt, "Research", 0xFF4CAF50u};
        QVERIFY(RecordingPersistence(dir.path()).save(r, lastSeen));
        ManualClock clock(lastSeen.addSecs(9 * 60));
        RecordingController recorder(&clock, std::make_unique<ManualTicker>());
        comingback::resolveStoredRecording(recorder, stores, clock, dir.path());
        QVERIFY(recorder.isRecording());
        QCOMPARE(recorder.activeRecording()->startTime, start);
    }
};

QTEST_MAIN(TestComingBack)
#include "tst_comingback.moc"
