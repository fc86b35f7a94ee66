/*
 * Runs a real home page on a screen stack against a clock and ticker that the tests move by hand.
 * A test starts or corrects a recording on the controller, advances the clock, fires the ticker,
 * and then reads the chips that installRecordingChips has placed on the screens. The order
 * matters: a tick shows the time the clock holds at that moment, so the clock is moved first. init
 * builds the whole arrangement afresh for each test and data row, and cleanup takes it down from
 * the widgets inwards.
 */
#include "shellfixture.h"

#include "main/homepage.h"
#include "main/recordingchip.h"
#include "main/recordingchips.h"
#include "model/taskcategory.h"
#include "time/recordingcontroller.h"
#include "ui/bignavbutton.h"
#include "ui/screenstack.h"

#include <QStandardPaths>
#include <QTest>
#include <memory>

// The running recording shown on the home screen and in other screens' title
// bars, and the way it leads to the day calendar.
class TestRecordingChips : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ShellFixture> m_fx;
    // Borrowed: the recorder owns the ticker, so this pointer is good only from init until cleanup
    // resets the recorder.
    ManualTicker* m_ticker = nullptr;
    std::unique_ptr<RecordingController> m_recorder;
    std::unique_ptr<ScreenStack> m_stack;
    HomePage* m_home = nullptr;

    // Searches all descendants of the widget and answers null both for no chip and for more than
    // one, so a non-null result also proves that a screen did not get a second chip.
    static RecordingChip* chipOf(QWidget* w) {
        const QList<RecordingChip*> chips = w->findChildren<RecordingChip*>();
        return chips.size() == 1 ? chips.first() : nullptr;
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        m_fx = std::make_unique<ShellFixture>();
        // The recordings below refer to this task by the id "task-r", so it must be in the
        // catalogue before one is started.
        m_fx->stores.openTyped<TaskCategory>("taskCategories")
            .add(std::make_shared<TaskCategory>("Research", QStringLiteral("task-r"), 0xFF4CAF50u, std::nullopt,
                                                std::nullopt, 0));
        auto ticker = std::make_unique<ManualTicker>();
        m_ticker = ticker.get();
        m_recorder = std::make_unique<RecordingController>(&m_fx->clock, std::move(ticker));
        m_stack = std::make_unique<ScreenStack>();
        // Every destination opens a bare page titled with its button's text, which lets a test
        // tell from the title alone where a click led.
        m_home = new HomePage([](HomeDestination d) { return new Page(HomePage::buttonText(d)); });
        m_stack->push(m_home);
        installRecordingChips(*m_home, *m_stack, *m_recorder, m_fx->stores);
        m_stack->resize(900, 650);
        m_stack->show();
        // isVisible() is true only when the ancestors are shown as well, so the visibility checks
        // need the window up first.
        QVERIFY(QTest::qWaitForWindowExposed(m_stack.get()));
    }
    // The stack goes first because its chips follow the recorder, and the recorder goes before the
    // fixture because it holds a pointer to the fixture's clock.
    void cleanup() {
        m_stack.reset();
        m_recorder.reset();
        m_fx.reset();
    }

    void chipText_data() {
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<QString>("text");
        QTest::newRow("under an hour") << qint64(65'000) << "Research • 01:05";
        // 72 * 60 + 9 is 4329 seconds, that is 1 h 12 min 9 s. The hour appears unpadded, and only
        // once there is one.
        QTest::newRow("over an hour") << qint64((72 * 60 + 9) * 1000) << "Research • 1:12:09";
        QTest::newRow("over a day") << qint64(((27 * 60 + 12) * 60 + 9) * 1000) << "Research • 1 d 03:12:09";
    }
    void chipText() {
        QFETCH(qint64, elapsedMs);
        QFETCH(QString, text);
        QCOMPARE(RecordingChip::chipText("Research", elapsedMs), text);
    }

    void chipsFollowTheRecordingAndOpenTheCalendar() {
        RecordingChip* homeChip = chipOf(m_home);
        QVERIFY(homeChip);
        QVERIFY(!homeChip->isVisible());

        // The label passed here includes the activity, while the chip shows just the task name and
        // the time.
        m_recorder->start("task-r", std::nullopt, std::nullopt, "Research • Writing", 0xFF4CAF50u);
        m_fx->clock.advanceMs((72 * 60 + 9) * 1000);
        m_ticker->fire();
        QVERIFY(homeChip->isVisible());
        QCOMPARE(homeChip->text(), QStringLiteral("Research • 1:12:09"));

        QTest::mouseClick(m_home->button(HomeDestination::TaskSettings), Qt::LeftButton);
        Page* settings = m_stack->top();
        RecordingChip* titleChip = chipOf(settings);
        QVERIFY(titleChip);
        QVERIFY(titleChip->isVisible());
        QCOMPARE(titleChip->text(), QStringLiteral("Research • 1:12:09"));
        m_fx->clock.advanceMs(1000);
        m_ticker->fire();
        QCOMPARE(titleChip->text(), QStringLiteral("Research • 1:12:10"));
        QCOMPARE(homeChip->text(), QStringLiteral("Research • 1:12:09"));  // covered: not redrawn

        // Over the current screen, so Back returns there; the calendar shows
        // the recording itself.
        QTest::mouseClick(titleChip, Qt::LeftButton);
        // Home, settings and calendar: the click pushed a page and replaced none.
        QCOMPARE(m_stack->depth(), 3);
        QCOMPARE(m_stack->top()->title(), HomePage::buttonText(HomeDestination::Calendar));
        QVERIFY(!chipOf(m_stack->top()));
        m_stack->pop();
        QCOMPARE(m_stack->top(), settings);

        m_recorder->stop();
        QVERIFY(!titleChip->isVisible());
        QVERIFY(!homeChip->isVisible());

        // The covered home screen's chip catches up when it is shown again.
        m_recorder->start("task-r", std::nullopt, std::nullopt, "Research • Writing", 0xFF4CAF50u);
        // The new recording counts from its own start, so the chip must read 00:05 and keep
        // nothing of the earlier 1:12:10. The tick arrives while home is still covered.
        m_fx->clock.advanceMs(5000);
        m_ticker->fire();
        m_stack->pop();
        QVERIFY(homeChip->isVisible());
        QCOMPARE(homeChip->text(), QStringLiteral("Research • 00:05"));
    }

    // A corrected recording: the chip shows the new task, colour and time.
    void chipFollowsACorrection() {
        m_fx->stores.openTyped<TaskCategory>("taskCategories")
            .add(std::make_shared<TaskCategory>("Teaching", QStringLiteral("task-t"), 0xFF2196F3u, std::nullopt,
                                                std::nullopt, 1));
        RecordingChip* homeChip = chipOf(m_home);
        m_recorder->start("task-r", std::nullopt, std::nullopt, "Research • Writing", 0xFF4CAF50u);
        m_fx->clock.advanceMs(5000);
        m_ticker->fire();
        // A copy, so the edits below do not reach the running recording until correct() is called
        // with it.
        ActiveRecording corrected = *m_recorder->activeRecording();
        corrected.startTime = corrected.startTime.addSecs(-600);
        corrected.taskId = QStringLiteral("task-t");
        corrected.displayLabel = QStringLiteral("Teaching • Lecture");
        corrected.color = 0xFF2196F3u;
        QCOMPARE(m_recorder->correct(corrected), RecordingController::Correction::Corrected);
        // No tick is fired after the correction, so the chip has to redraw on the correction
        // itself. Five seconds run plus the 600 added by the earlier start make 605 s, or 10:05.
        QCOMPARE(homeChip->text(), QStringLiteral("Teaching • 10:05"));
        QCOMPARE(homeChip->toolTip(), QStringLiteral("Recording Teaching • Lecture. Open the day calendar"));
        // name() gives the colour as "#2196f3" without the alpha part, which is the form looked
        // for in the style sheet.
        QVERIFY(homeChip->styleSheet().contains(QColor(0xFF2196F3u).name()));
    }
};

QTEST_MAIN(TestRecordingChips)
#include "tst_recordingchips.moc"
