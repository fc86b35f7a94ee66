/*
 * Checks the rules behind the tray icon: which selection a quick start uses, what the tooltip
 * says, how a stop saves an entry, and what closing the window should do. Entries are put into a
 * real store, the model reads them against the catalogue and drives the recording controller, and
 * the tests then look at the controller and the store. The AppTray tests go through the same model
 * by way of menu actions. Time moves only when a test advances the manual clock, so durations come
 * out exact.
 */
#include "main/apptray.h"
#include "main/traymodel.h"
#include "support/instantcompare.h"

#include "model/appointmentmodel.h"
#include "model/recordtypes.h"
#include "model/taskcategory.h"
#include "platform/clock.h"
#include "store/apperror.h"
#include "store/storemanager.h"
#include "support/registeredstores.h"
#include "time/recordingcontroller.h"
#include "ui/theme.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
// One entry: its task, sub-task and activity ids and its end (hour of the day).
struct EntrySpec {
    QString task;
    // Empty stands for an entry without a sub-task; addEntry stores it as no value, not as an
    // empty id.
    QString sub;
    QString act;
    // Decides how recent the entry is. The order of adding decides only between entries with equal
    // ends.
    int endHour;
};
}  // namespace
// Lets QTest carry the list in a data column. It has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<EntrySpec>)

class TestTrayModel : public QObject {
    Q_OBJECT

private:
    // One folder for the whole run. init gives every test and data row a numbered sub-folder of it
    // for the stores.
    QTemporaryDir dir;
    std::unique_ptr<RegisteredStores> stores;
    // Handles into the current stores, set again by init; after cleanup they must not be used
    // until then.
    TypedStore<TaskCategory> tasks;
    TypedStore<AppointmentModel> entries;
    const QDateTime t0{QDate(2026, 3, 10), QTime(12, 0)};
    ManualClock clock{t0};
    ManualTicker* ticker = nullptr;
    std::unique_ptr<RecordingController> recorder;
    std::unique_ptr<TrayModel> model;

    // Research (sub-task "Grant X", activities Not Classified and Writing) and
    // Teaching (only Not Classified).
    void addCatalogue() {
        tasks.add(
            std::make_shared<TaskCategory>("Research", QStringLiteral("task-r"), 0xFFAA0000u,
                                           QList<SubTaskItem>{SubTaskItem("Grant X", QStringLiteral("sub-g"))},
                                           QList<ActivityTag>{ActivityTag("Not Classified", QStringLiteral("act-nc")),
                                                              ActivityTag("Writing", QStringLiteral("act-w"))},
                                           0));
        tasks.add(std::make_shared<TaskCategory>(
            "Teaching", QStringLiteral("task-t"), 0xFF0000AAu, std::nullopt,
            QList<ActivityTag>{ActivityTag("Not Classified", QStringLiteral("act-tnc"))}, 1));
    }
    // Stores a half-hour entry on the clock's own day: an end hour of 11 gives 10:30 to 11:00. The
    // catalogue is not consulted, so ids of deleted tasks can be stored too.
    void addEntry(const EntrySpec& e) {
        const QDateTime end(QDate(2026, 3, 10), QTime(e.endHour, 0));
        entries.add(std::make_shared<AppointmentModel>(
            end.addSecs(-1800), end, e.task, e.sub.isEmpty() ? std::nullopt : std::optional<QString>(e.sub), e.act));
    }

private slots:
    // The theme's padding is what used to cut the question's buttons short.
    void initTestCase() { theme::apply(*qobject_cast<QApplication*>(QCoreApplication::instance())); }

    void init() {
        QVERIFY(dir.isValid());
        // Static, so that it goes on counting across tests and no test finds entries left by
        // another.
        static int n = 0;
        stores = std::make_unique<RegisteredStores>(dir.path() + "/s" + QString::number(++n));
        tasks = stores->openTyped<TaskCategory>("taskCategories");
        entries = stores->openTyped<AppointmentModel>("appointmentsBox");
        addCatalogue();
        clock.set(t0);
        auto t = std::make_unique<ManualTicker>();
        // Taken before the ticker is moved into the recorder, which owns it from then on.
        ticker = t.get();
        recorder = std::make_unique<RecordingController>(&clock, std::move(t));
        model = std::make_unique<TrayModel>(*recorder, *stores, clock);
    }
    void cleanup() {
        // The model refers to both the recorder and the stores, so it has to go first.
        model.reset();
        recorder.reset();
        stores.reset();
    }

    void lastUsed_data() {
        QTest::addColumn<QList<EntrySpec>>("stored");
        QTest::addColumn<QString>("label");  // empty: nothing to start
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("act");

        QTest::newRow("nothing recorded") << QList<EntrySpec>{} << ""
                                          << ""
                                          << "";
        // Research is added first but ends at 11, Teaching is added later and ends at 9. Going by
        // the last record added would wrongly pick Teaching.
        QTest::newRow("latest end, not latest key")
            << QList<EntrySpec>{{"task-r", "sub-g", "act-w", 11}, {"task-t", "", "act-tnc", 9}}
            << "Research • Grant X • Writing"
            << "sub-g"
            << "act-w";
        QTest::newRow("equal ends: added last")
            << QList<EntrySpec>{{"task-r", "", "act-w", 11}, {"task-t", "", "act-tnc", 11}} << "Teaching"
            << ""
            << "act-tnc";
        QTest::newRow("task deleted: the one before")
            << QList<EntrySpec>{{"task-t", "", "act-tnc", 9}, {"task-gone", "", "a", 11}} << "Teaching"
            << ""
            << "act-tnc";
        QTest::newRow("only deleted tasks") << QList<EntrySpec>{{"task-gone", "", "a", 11}} << ""
                                            << ""
                                            << "";
        // Only the task is left, so the sub-task is dropped and the activity falls back to the
        // task's Not Classified one, "act-nc". The label leaves that activity out and reads just
        // "Research".
        QTest::newRow("sub-task and activity gone")
            << QList<EntrySpec>{{"task-r", "sub-gone", "act-gone", 11}} << "Research"
            << ""
            << "act-nc";
    }
    void lastUsed() {
        QFETCH(QList<EntrySpec>, stored);
        QFETCH(QString, label);
        QFETCH(QString, sub);
        QFETCH(QString, act);
        for (const EntrySpec& e : stored) addEntry(e);

        const auto last = model->lastUsed();
        // An empty label in the data means that nothing can be started, so lastUsed() must have no
        // value and startLastUsed() must return false.
        QCOMPARE(last.has_value(), !label.isEmpty());
        QCOMPARE(model->startLastUsed(), !label.isEmpty());
        if (!last) {
            QVERIFY(!recorder->isRecording());
            return;
        }
        QCOMPARE(last->label, label);
        const auto& active = recorder->activeRecording();
        QVERIFY(active);
        QCOMPARE(active->displayLabel, label);
        QCOMPARE(active->subTaskId.value_or(QString()), sub);
        QCOMPARE(active->activityId.value_or(QString()), act);
        // The colour is taken from the catalogue's task; the stored entries have none.
        QCOMPARE(active->color, active->taskId == "task-r" ? 0xFFAA0000u : 0xFF0000AAu);
        QCOMPARE(active->startTime, t0);
    }

    // The menu's recent selections: different ones only, newest use first,
    // read against the catalogue as it stands; the first is the last used.
    void recentlyUsed_data() {
        QTest::addColumn<QList<EntrySpec>>("stored");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("labels");

        QTest::newRow("nothing recorded") << QList<EntrySpec>{} << 6 << QStringList{};
        // Uses at 9 and 11 of the same task and activity give one line in the list.
        QTest::newRow("one selection used twice")
            << QList<EntrySpec>{{"task-r", "", "act-w", 9}, {"task-r", "", "act-w", 11}} << 6
            << QStringList{"Research • Writing"};
        // Latest uses are 12 for Research • Writing, 10 for Grant X and 9 for Teaching. Counting
        // Writing by its first use at 8 would put it last.
        QTest::newRow("by the latest use, not the first")
            << QList<EntrySpec>{{"task-r", "", "act-w", 8},
                                {"task-t", "", "act-tnc", 9},
                                {"task-r", "", "act-w", 12},
                                {"task-r", "sub-g", "act-nc", 10}}
            << 6 << QStringList{"Research • Writing", "Research • Grant X", "Teaching"};
        QTest::newRow("equal ends: added last first")
            << QList<EntrySpec>{{"task-r", "", "act-w", 11}, {"task-t", "", "act-tnc", 11}} << 6
            << QStringList{"Teaching", "Research • Writing"};
        // The entry ending at 10 loses its sub-task and activity and becomes the same selection as
        // the one ending at 9. Duplicates therefore have to be dropped after the ids are looked
        // up, not before. The deleted task's entry, though the newest, gives nothing.
        QTest::newRow("gone activity and sub-task merge into the task")
            << QList<EntrySpec>{{"task-r", "", "act-nc", 9},
                                {"task-r", "sub-gone", "act-gone", 10},
                                {"task-gone", "", "a", 12}}
            << 6 << QStringList{"Research"};
        // By end time the order is Research at 11, Teaching at 10 and Writing at 9; a count of 2
        // cuts the oldest.
        QTest::newRow("cut to the count")
            << QList<EntrySpec>{{"task-r", "", "act-w", 9}, {"task-t", "", "act-tnc", 10}, {"task-r", "", "act-nc", 11}}
            << 2 << QStringList{"Research", "Teaching"};
    }
    void recentlyUsed() {
        QFETCH(QList<EntrySpec>, stored);
        QFETCH(int, count);
        QFETCH(QStringList, labels);
        for (const EntrySpec& e : stored) addEntry(e);
        QStringList got;
        for (const auto& s : model->recentlyUsed(count)) got.append(s.label);
        QCOMPARE(got, labels);
        const auto last = model->lastUsed();
        // value(0) gives an empty string for an empty list, so this also covers the rows where
        // nothing was used.
        QCOMPARE(last ? last->label : QString(), labels.value(0));
    }

    // Up to five more selections start directly from the menu, each naming
    // its task; they go while a recording runs.
    void trayMenuOffersRecentSelections() {
        tasks.add(std::make_shared<TaskCategory>(
            "R&D", QStringLiteral("task-x"), 0xFF00AA00u, std::nullopt,
            QList<ActivityTag>{ActivityTag("Not Classified", QStringLiteral("act-x"))}, 2));
        // The ends run from 8 to 11, so the menu has to list these four in reverse. The newest
        // goes to the start action and the other three to the recent ones.
        addEntry({"task-x", "", "act-x", 8});
        addEntry({"task-t", "", "act-tnc", 9});
        addEntry({"task-r", "sub-g", "act-w", 10});
        addEntry({"task-r", "", "act-w", 11});
        AppTray tray(*model, *recorder);
        // The signal is emitted by hand because no menu is opened here; it makes the tray bring
        // its entries up to date.
        tray.menu()->aboutToShow();
        QCOMPARE(tray.startAction()->text(), QStringLiteral("Start recording: Research • Writing"));
        QStringList texts;
        for (QAction* a : tray.recentActions()) texts.append(a->text());
        // A single ampersand in an action's text marks a shortcut key, so the task name "R&D" must
        // be written "R&&D" to appear correctly.
        QCOMPARE(texts, (QStringList{"Research • Grant X • Writing", "Teaching", "R&&D"}));
        QVERIFY(tray.menu()->actions().contains(tray.recentActions().first()));

        // Index 1 is Teaching, not the last used selection, so this shows that an action starts
        // its own selection.
        tray.recentActions().at(1)->trigger();
        QVERIFY(recorder->isRecording());
        QCOMPARE(recorder->activeRecording()->taskId, QStringLiteral("task-t"));
        QCOMPARE(recorder->activeRecording()->displayLabel, QStringLiteral("Teaching"));
        QVERIFY(tray.recentActions().isEmpty());
        QVERIFY(!tray.startAction()->isEnabled());
    }

    void toolTipFollowsTheRecording() {
        addEntry({"task-r", "sub-g", "act-w", 11});
        QCOMPARE(model->toolTip(), QStringLiteral("Plum Wick's Time Management App\nNot recording"));
        QVERIFY(model->startLastUsed());
        QVERIFY(!model->startLastUsed());  // one recording at a time
        // 3725 seconds are 1 h 2 min 5 s. No tick is fired, so the tooltip has to work out the
        // time from the clock when it is asked.
        clock.advanceMs(3'725'000);
        QCOMPARE(model->toolTip(),
                 QStringLiteral("Plum Wick's Time Management App\nRecording Research • Grant X • Writing for 1:02:05"));

        // A correction of the running recording shows at once.
        ActiveRecording corrected = *recorder->activeRecording();
        // Starting 55 s earlier makes 3725 + 55 = 3780 s, which is 1:03:00.
        corrected.startTime = corrected.startTime.addSecs(-55);
        corrected.displayLabel = QStringLiteral("Research • Writing");
        QCOMPARE(recorder->correct(corrected), RecordingController::Correction::Corrected);
        QCOMPARE(model->toolTip(),
                 QStringLiteral("Plum Wick's Time Management App\nRecording Research • Writing for 1:03:00"));
    }

    void stopSavesTheEntry() {
        QVERIFY(!model->stop());  // idle: nothing happens
        QCOMPARE(entries.length(), 0);

        addEntry({"task-r", "sub-g", "act-w", 11});
        QVERIFY(model->startLastUsed());
        // The clock starts at 12:00:00, so the saved entry must run from then to 12:01:30.
        clock.advanceMs(90'000);
        const auto stopped = model->stop();
        QVERIFY(stopped);
        QVERIFY(!recorder->isRecording());
        // A ticker left running would go on firing with nothing to show.
        QVERIFY(!ticker->isActive());
        // One entry was added by the test and one saved by the stop. The saved one was added later
        // and so comes last in values().
        QCOMPARE(entries.length(), 2);
        const auto saved = entries.values().last();
        QCOMPARE(saved->startTime, t0);
        QCOMPARE(saved->endTime, t0.addSecs(90));
        QCOMPARE(saved->taskId, QStringLiteral("task-r"));
        QCOMPARE(saved->subTaskId, std::optional<QString>(QStringLiteral("sub-g")));
        QCOMPARE(saved->activityId, QStringLiteral("act-w"));
    }

    void failedSaveKeepsRecording() {
        addEntry({"task-t", "", "act-tnc", 11});
        QVERIFY(model->startLastUsed());
        clock.advanceMs(60'000);
        // Makes the next write to the entries store throw. The error has to come out of stop() so
        // that the caller can tell the user.
        stores->store("appointmentsBox").setAppendFaultForTesting([] { throw AppError("disk full"); });
        QVERIFY_THROWS_EXCEPTION(AppError, model->stop());
        // The entry is saved before the recording is ended, so a failed save loses no time: the
        // recording still runs from its first start.
        QVERIFY(recorder->isRecording());
        QCOMPARE(recorder->activeRecording()->startTime, t0);
        QCOMPARE(entries.length(), 1);

        stores->store("appointmentsBox").setAppendFaultForTesting(nullptr);
        // A second stop after the fault is gone saves the whole span from 12:00, and saves it
        // once: the count goes from 1 to 2.
        QVERIFY(model->stop());
        QCOMPARE(entries.length(), 2);
        QCOMPARE(entries.values().last()->startTime, t0);
    }

    // A stop from the tray must leave no kept recording behind once the entry is
    // saved, or the next start resumes the span and books it twice.
    void stopFromTheTrayIsNotResumedAtTheNextStart() {
        // Names the folder where the recorder keeps its running recording. It has to come before
        // the start, since the file is expected as soon as recording begins.
        recorder->resumeFrom(dir.path());
        addEntry({"task-r", "sub-g", "act-w", 11});
        QVERIFY(model->startLastUsed());
        const QString kept = dir.path() + "/" + RecordingPersistence::FileName;
        QVERIFY(QFile::exists(kept));
        clock.advanceMs(60'000);

        stores->store("appointmentsBox").setAppendFaultForTesting([] { throw AppError("disk full"); });
        QVERIFY_THROWS_EXCEPTION(AppError, model->stop());
        QVERIFY(QFile::exists(kept));  // not saved: still kept

        stores->store("appointmentsBox").setAppendFaultForTesting(nullptr);
        QVERIFY(model->stop());
        QVERIFY(!QFile::exists(kept));
        // The first recorder lets go of the folder before a second one looks into it.
        recorder->detachPersistence();

        // Plays the part of the next start of the app: a new controller on the same folder, which
        // must find nothing to resume.
        RecordingController next(&clock, std::make_unique<ManualTicker>());
        QVERIFY(!next.resumeFrom(dir.path()));
    }

    void closeAction() {
        using A = TrayModel::CloseAction;
        // The argument says whether a tray is available. Without a recording it makes no
        // difference, and the window may simply close.
        QCOMPARE(model->closeAction(true), A::Close);
        QCOMPARE(model->closeAction(false), A::Close);
        addEntry({"task-t", "", "act-tnc", 11});
        QVERIFY(model->startLastUsed());
        QCOMPARE(model->closeAction(false), A::AskLeave);
        QCOMPARE(model->closeAction(true), A::AskKeepInTray);
        // Remembers the user's consent, so the next close with a tray hides the window without
        // asking again.
        model->keepRecordingInTray();
        QCOMPARE(model->closeAction(true), A::HideToTray);
        QCOMPARE(model->closeAction(false), A::AskLeave);  // the tray went away
        model->stop();
        QCOMPARE(model->closeAction(true), A::Close);
    }

    // The tray's menu against the controller; the tray itself is not shown
    // (there is none headless).
    void trayMenuDrivesTheRecording() {
        addEntry({"task-r", "", "act-w", 11});
        AppTray tray(*model, *recorder);
        // The actions are correct as soon as the tray is built, without the menu having been
        // opened.
        QVERIFY(tray.startAction()->isEnabled());
        QVERIFY(!tray.stopAction()->isEnabled());
        QCOMPARE(tray.startAction()->toolTip(), QStringLiteral("Research • Writing"));

        tray.startAction()->trigger();
        QVERIFY(recorder->isRecording());
        QVERIFY(!tray.startAction()->isEnabled());
        QVERIFY(tray.stopAction()->isEnabled());

        clock.advanceMs(60'000);
        tray.stopAction()->trigger();
        QVERIFY(!recorder->isRecording());
        // The seeded entry and the one saved by the stop action.
        QCOMPARE(entries.length(), 2);
        QVERIFY(tray.startAction()->isEnabled());
    }

    void keepInTrayQuestionShowsWholeButtons() {
        // Made without a parent, so the test owns the box and the pointer deletes it.
        std::unique_ptr<QMessageBox> box(AppTray::createKeepInTrayBox(nullptr));
        box->show();
        // The layout sets the final button sizes when the box is shown, so measuring earlier would
        // prove nothing.
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        const QList<QAbstractButton*> buttons = box->buttons();
        QCOMPARE(buttons.size(), 3);
        for (QAbstractButton* b : buttons) {
            // A button narrower than its size hint would cut off its text; the hint takes in the
            // padding from the theme applied in initTestCase.
            QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));
            QVERIFY(b->geometry().right() < box->width());
        }
    }
};

// The include below brings in the generated meta-object code, which is needed here because the
// Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestTrayModel)
#include "tst_traymodel.moc"
