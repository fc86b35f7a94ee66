/*
 * Starts the app's data layer on temporary folders and checks what a start leaves on disk, what it
 * reports when it cannot go on, and how that report reads. Most tests prepare store files, close
 * them, call Startup::run() and look at the optional failure, where an empty result means success.
 * A failure then goes through describeStartupFailure, whose report is what the dialog shows.
 * Stores are locked while open, so the inner blocks matter: they close one set of stores before
 * the next is opened on the same folder. Where a file must stay untouched, its bytes are read
 * before and after and compared whole.
 */
#include "main/startup.h"
#include "main/startupfailuredialog.h"
#include "main/startupreport.h"
#include "meetings/meetingreminderengine.h"
#include "meetings/notificationservice.h"
#include "model/appointmentmodel.h"
#include "model/recordtypes.h"
#include "model/taskcategory.h"
#include "platform/clock.h"
#include "store/storemanager.h"
#include "support/files.h"
#include "support/registeredstores.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>

namespace {

// A second copy of the app holding the named store's lock.
class LockHolder {
public:
    // Only launches the helper program and does not wait for it. The lock can be relied on once
    // ready() has returned true. The name given as "--as" is the one a failed start is expected to
    // report as the holder.
    LockHolder(const QString& dir, const QString& store, const QString& as = QStringLiteral("plumwick")) {
        m_process.start(QStringLiteral(PW_LOCK_HOLDER), {QStringLiteral("--as"), as, dir, store});
    }
    // QProcess gives 0 when no process is running, so read this after ready() and before the
    // holder is destroyed.
    qint64 pid() const { return m_process.processId(); }
    ~LockHolder() {
        // Closing the helper's standard input tells it that it is no longer needed. It gets ten
        // seconds to end by itself before it is killed, so that a hung helper cannot block the
        // test run.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000)) m_process.kill();
    }
    // Waits until the helper has printed "ready". Call it once: it consumes that line, and a
    // second call would wait for further output.
    bool ready() {
        return m_process.waitForStarted(10000) && m_process.waitForReadyRead(10000) &&
               m_process.readLine().trimmed() == "ready";
    }

private:
    QProcess m_process;
};
}  // namespace

// Each test makes its own temporary folder and clock, so the tests share no store files. The
// reminder engine and the notification service are single instances for the whole process and do
// carry over from one test to the next.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void firstStartSeedsTheCatalogue() {
        QTemporaryDir tmp;
        // A folder that does not exist, so the start also has to create it before it can open any
        // store.
        const QString dir = tmp.path() + QStringLiteral("/Documents");  // not there yet
        ManualClock clock(QDateTime(QDate(2026, 3, 7), QTime(9, 0)));
        Startup startup(dir, clock);
        QVERIFY(!startup.run().has_value());

        StoreManager& stores = startup.stores();
        QVERIFY(stores.isOpen(QStringLiteral("meetingItems")));
        QVERIFY(stores.isOpen(QStringLiteral("appointmentsBox")));
        // A start opens the stores it needs and no more; the to-do store stays closed.
        QVERIFY(!stores.isOpen(QStringLiteral("todoItems")));
        QVERIFY(stores.store(QStringLiteral("appointmentsBox")).isEmpty());
        QVERIFY(NotificationService::instance().isInitialised());

        const auto tasks = stores.typed<TaskCategory>(QStringLiteral("taskCategories")).entries();
        QCOMPARE(int(tasks.size()), 4);
        const QStringList names = {"Teaching", "Research", "Supervision", "Media"};
        const QList<quint32> colors = {0xFF2196F3, 0xFF4CAF50, 0xFF9C27B0, 0xFFFF9800};
        const QList<int> counts = {9, 6, 6, 6};
        const QStringList generic = {"Not Classified",     "Meetings", "Email / comms",
                                     "Admin / compliance", "Writing",  "Analysis"};
        const QStringList teaching = {"Not Classified", "Student comms",    "Facilitator comms",
                                      "Marking",        "Assessment admin", "Prep / development",
                                      "Meetings",       "Delivery",         "General admin"};
        // Task and activity ids go into one set, so an id may not be repeated within a task,
        // across tasks, or between a task and an activity. With 9 + 6 + 6 + 6 activities and 4
        // tasks, 31 different ids are expected.
        QSet<QString> ids;
        for (int i = 0; i < 4; ++i) {
            const auto& [key, task] = tasks[size_t(i)];
            QVERIFY(key.isInt());
            // Seeded tasks are added under integer keys counted from 0, so the key equals the
            // position in the list.
            QCOMPARE(key.toInt(), qint64(i));
            QCOMPARE(task->name, names[i]);
            QCOMPARE(task->color, colors[i]);
            // All the seeded tasks have the same sort order, 0, whereas an activity's sort order
            // is its position in its task.
            QCOMPARE(task->sortOrder, std::optional<int>(0));
            QVERIFY(task->subTasks.isEmpty());
            QCOMPARE(task->activities.size(), counts[i]);
            const QStringList& labels = i == 0 ? teaching : generic;
            // The pinned activities are the leading ones: for Teaching the first six, up to "Prep
            // / development", and for the others the first four, up to "Admin / compliance".
            const int pinned = i == 0 ? 6 : 4;
            for (int a = 0; a < task->activities.size(); ++a) {
                const ActivityTag& tag = task->activities[a];
                QCOMPARE(tag.label, labels[a]);
                QCOMPARE(tag.isPinnedQuick, a < pinned);
                QCOMPARE(tag.sortOrder, std::optional<int>(a));
                QVERIFY2(!ids.contains(tag.id), qPrintable(tag.id));
                ids.insert(tag.id);
            }
            QVERIFY(!ids.contains(task->id));
            ids.insert(task->id);
        }
    }

    void laterStartsLeaveTheCatalogueAlone_data() {
        QTest::addColumn<bool>("userTaskFirst");
        QTest::newRow("second start after seeding") << false;
        QTest::newRow("store holding one task") << true;
    }
    void laterStartsLeaveTheCatalogueAlone() {
        QFETCH(bool, userTaskFirst);
        QTemporaryDir tmp;
        ManualClock clock(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
        QStringList before;
        if (userTaskFirst) {
            // A single task of the user's own must be enough to stop the seeding. The stores close
            // at the end of this branch, which frees the folder for the opens that follow.
            RegisteredStores stores(tmp.path());
            stores.openTyped<TaskCategory>(QStringLiteral("taskCategories"))
                .add(std::make_shared<TaskCategory>(QStringLiteral("Consulting")));
        } else {
            Startup first(tmp.path(), clock);
            QVERIFY(!first.run().has_value());
        }
        {
            // Read through separate stores and closed again before the next start, so that the
            // comparison does not depend on what Startup itself reports.
            RegisteredStores stores(tmp.path());
            for (const auto& t : stores.openTyped<TaskCategory>(QStringLiteral("taskCategories")).values())
                before << t->id + t->name;
        }
        // Taken while nothing has the file open. The same bytes after the start show that it wrote
        // nothing at all, not even an equivalent record.
        const QByteArray bytes = readFile(tmp.filePath(QStringLiteral("taskcategories.plum")));

        Startup again(tmp.path(), clock);
        QVERIFY(!again.run().has_value());
        QStringList after;
        for (const auto& t : again.stores().typed<TaskCategory>(QStringLiteral("taskCategories")).values())
            after << t->id + t->name;
        QCOMPARE(after, before);
        QCOMPARE(after.size(), userTaskFirst ? 1 : 4);
        QCOMPARE(readFile(tmp.filePath(QStringLiteral("taskcategories.plum"))), bytes);
    }

    // Damage with good frames after it: the start goes on with the rest and
    // the user is told what was lost and that the rest was kept.
    void skippedDamageIsTold() {
        QTemporaryDir tmp;
        ManualClock clock(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
        // File positions where the second and the third entry begin. The bytes from one to the
        // other are exactly the second entry.
        qint64 second = 0, third = 0;
        {
            Startup first(tmp.path(), clock);
            QVERIFY(!first.run().has_value());
            // An empty text means that nothing was skipped; it is checked here first so that the
            // later message can come only from the damage.
            QCOMPARE(describeSkippedDamageAtStart(first.stores()), QString());
            Store& entries = first.stores().store(QStringLiteral("appointmentsBox"));
            for (int i = 0; i < 3; ++i) {
                // The offset has to be read before the add, since the add moves it on.
                if (i == 1) second = entries.writeOffset();
                if (i == 2) third = entries.writeOffset();
                entries.add(Value(std::make_shared<AppointmentModel>(
                    QDateTime(QDate(2026, 3, 9), QTime(9 + i, 0)), QDateTime(QDate(2026, 3, 9), QTime(10 + i, 0)),
                    QStringLiteral("t"), std::nullopt, QStringLiteral("a"))));
            }
        }
        const QString file = tmp.filePath(QStringLiteral("appointmentsbox.plum"));
        QByteArray bytes = readFile(file);
        // Flips a single bit inside the second entry, leaving the first and third entries and the
        // file's length as they were.
        bytes[second + 12] = char(bytes[second + 12] ^ 0x01);
        writeFile(file, bytes);

        Startup again(tmp.path(), clock);
        QVERIFY(!again.run().has_value());
        // Three entries were written and one is lost. The reported size is the whole of the lost
        // entry: with offsets 200 and 290, say, the text would speak of 90 bytes, although one bit
        // changed.
        QCOMPARE(again.stores().store(QStringLiteral("appointmentsBox")).length(), 2);
        QCOMPARE(describeSkippedDamageAtStart(again.stores()),
                 QStringLiteral("Part of your time entries (%1 bytes) was damaged on disk and could not be read; "
                                "everything else was kept.")
                     .arg(third - second));
        // The damaged bytes stay in the file: the start skips them and neither cuts nor rewrites
        // them.
        QCOMPARE(readFile(file), bytes);
    }

    void storeLockedByAnotherCopy_data() {
        QTest::addColumn<QString>("held");
        QTest::addColumn<int>("step");
        // File of the store that comes next in the start: reminders, then task categories, then
        // appointments. If it is still absent afterwards, the start stopped at the locked store.
        // It is empty for the entries row, where no later store is checked.
        QTest::addColumn<QString>("neverCreated");
        QTest::addColumn<QString>("holder");
        QTest::newRow("meetings") << "meetingItems" << int(StartupStep::StartReminders) << "taskcategories.plum"
                                  << "plumwick";
        QTest::newRow("tasks") << "taskCategories" << int(StartupStep::OpenTaskCategories) << "appointmentsbox.plum"
                               << "plumwick";
        QTest::newRow("entries") << "appointmentsBox" << int(StartupStep::OpenAppointments) << ""
                                 << "plumwick";
        // Not the app: a restore from the command line holds the stores.
        QTest::newRow("meetings, by a restore")
            << "meetingItems" << int(StartupStep::StartReminders) << "taskcategories.plum"
            << "plumwick-cli restore";
    }
    void storeLockedByAnotherCopy() {
        QFETCH(QString, held);
        QFETCH(int, step);
        QFETCH(QString, neverCreated);
        QFETCH(QString, holder);
        QTemporaryDir tmp;
        ManualClock clock(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
        // A store's file is its name in lower case plus ".plum", so "taskCategories" is kept in
        // taskcategories.plum.
        const QString heldFile = tmp.filePath(held.toLower() + QStringLiteral(".plum"));
        {
            // Something in the held store, so "untouched" means something.
            RegisteredStores stores(tmp.path());
            if (held == QLatin1String("meetingItems"))
                stores.open(held).put(StoreKey(QStringLiteral("m1")),
                                      Value(ValueMap{{Value("title"), Value("Standup")}}));
        }
        // A complete start fills the catalogue and creates the appointments file. The meetings row
        // skips it, because there the stores after the first must not exist yet.
        if (held != QLatin1String("meetingItems")) {
            Startup seeded(tmp.path(), clock);
            QVERIFY(!seeded.run().has_value());
        }
        // The seeding start has created this file in the tasks row. It is removed so that finding
        // it later could only mean the failed start went too far.
        if (!neverCreated.isEmpty()) QFile::remove(tmp.filePath(neverCreated));
        const QByteArray before = readFile(heldFile);

        std::optional<StartupFailure> failure;
        qint64 holderPid = 0;
        {
            // The startup is declared after the holder and so is destroyed before it, which keeps
            // the lock held by the other process for the whole of the failed start. At the end of
            // the block both are gone and the file can be read.
            LockHolder other(tmp.path(), held, holder);
            QVERIFY(other.ready());
            // Kept in a variable because the process has ended by the time the failure is checked.
            holderPid = other.pid();
            Startup startup(tmp.path(), clock);
            failure = startup.run();
        }
        QVERIFY(failure.has_value());
        QCOMPARE(int(failure->step), step);
        QVERIFY(failure->lockedByAnotherProcess);
        QCOMPARE(failure->storeName, held);
        QCOMPARE(failure->lockHolder, holder);
        QCOMPARE(failure->lockHolderPid, holderPid);
        QCOMPARE(readFile(heldFile), before);
        if (!neverCreated.isEmpty()) QVERIFY(!QFile::exists(tmp.filePath(neverCreated)));

        const StartupReport report = describeStartupFailure(*failure, tmp.path());
        // The wording depends on who holds the lock. Another copy of the app gets the "already
        // running" text, while any other holder is named together with its process number.
        if (holder == QLatin1String("plumwick")) {
            QVERIFY2(report.text.contains(QStringLiteral("Plum Wick's Time Management App is already running")),
                     qPrintable(report.text));
        } else {
            // No copy of the app to switch to: say who holds the files.
            QCOMPARE(report.text, QStringLiteral("Another program (plumwick-cli restore, process %1) is using the "
                                                 "app's data files.")
                                      .arg(holderPid));
            QVERIFY(!report.title.contains(QStringLiteral("already running")));
            QVERIFY(!report.advice.contains(QStringLiteral("Switch to")));
        }
        QVERIFY(report.advice.contains(QDir::toNativeSeparators(tmp.path())));
        QVERIFY(report.details.contains(QStringLiteral(".lock")));

        // With the other copy gone, the next start goes through: the failed one
        // let go of what it had opened.
        Startup later(tmp.path(), clock);
        QVERIFY(!later.run().has_value());
    }

    void damagedStoreIsNamedAndLeftUntouched() {
        QTemporaryDir tmp;
        {
            StoreManager stores(tmp.path());
            // The entry is a plain string where the start expects a TaskCategory, so the file
            // holds a properly written record of the wrong kind.
            stores.open(QStringLiteral("taskCategories")).add(Value("not a task"));
        }
        const QString file = tmp.filePath(QStringLiteral("taskcategories.plum"));
        const QByteArray before = readFile(file);
        QVERIFY(!before.isEmpty());

        ManualClock clock(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
        Startup startup(tmp.path(), clock);
        const auto failure = startup.run();
        QVERIFY(failure.has_value());
        QCOMPARE(failure->step, StartupStep::OpenTaskCategories);
        // Opening failed because of the content. It must not be taken for a lock, since that would
        // give the user advice about another running program.
        QVERIFY(!failure->lockedByAnotherProcess);
        QVERIFY(!failure->message.isEmpty());
        QCOMPARE(readFile(file), before);
        // The appointments store is opened after the task categories, so its missing file shows
        // that the start ended at the bad store.
        QVERIFY(!QFile::exists(tmp.filePath(QStringLiteral("appointmentsbox.plum"))));

        const StartupReport report = describeStartupFailure(*failure, tmp.path());
        QVERIFY2(report.text.contains(QDir::toNativeSeparators(file)), qPrintable(report.text));
        QVERIFY(report.text.contains(QStringLiteral("task catalogue")));
        QVERIFY(report.advice.contains(QStringLiteral("left exactly as it was")));
        // The technical message is passed on unchanged as the details, while the text and the
        // advice are worded for the user.
        QCOMPARE(report.details, failure->message);
    }

    // A file the system refuses names the real cause and the folder, not a
    // damaged store file.
    void refusedFileIsNamedWithTheFolder() {
        QTemporaryDir tmp;
        // Even root cannot open a folder as a lock file.
        QVERIFY(QDir().mkpath(tmp.filePath(QStringLiteral("meetingitems.lock"))));
        ManualClock clock(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
        Startup startup(tmp.path(), clock);
        const auto failure = startup.run();
        QVERIFY(failure.has_value());
        QCOMPARE(failure->step, StartupStep::StartReminders);
        // The system's own error number is carried in the failure, and the advice turns it into
        // words, here "Is a directory".
        QCOMPARE(failure->osError, EISDIR);
        QCOMPARE(failure->refusedFilePath, QDir::toNativeSeparators(tmp.filePath(QStringLiteral("meetingitems.lock"))));
        const StartupReport report = describeStartupFailure(*failure, tmp.path());
        QVERIFY2(report.text.contains(QDir::toNativeSeparators(tmp.path())), qPrintable(report.text));
        QVERIFY2(report.advice.contains(failure->refusedFilePath + QStringLiteral(": Is a directory")),
                 qPrintable(report.advice));
        // The store file was never at fault, so the advice may not send the user looking for
        // damage.
        QVERIFY(!report.advice.contains(QStringLiteral("damaged")));
    }

    void refusedFileReports_data() {
        // The error number selects the report: EACCES and EROFS share the text about writing to
        // the folder, and ENOSPC has its own about a full disk. The cause is worded separately for
        // each of them.
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("todo");
        QTest::newRow("no permission") << EACCES << "The app may not write to the folder that holds your records:"
                                       << "Permission denied"
                                       << "may create and change files in this folder";
        QTest::newRow("read-only disk") << EROFS << "The app may not write to the folder that holds your records:"
                                        << "Read-only file system"
                                        << "may create and change files in this folder";
        QTest::newRow("disk full") << ENOSPC << "The disk that holds your records is full:"
                                   << "No space left on device"
                                   << "Free some space";
    }
    void refusedFileReports() {
        QFETCH(int, error);
        QFETCH(QString, text);
        QFETCH(QString, cause);
        QFETCH(QString, todo);
        // Filled in by hand so that each error can be tried without a disk that really is full or
        // read-only. Only describeStartupFailure is exercised here.
        StartupFailure failure;
        failure.step = StartupStep::StartReminders;
        failure.storeName = QStringLiteral("meetingItems");
        failure.storeFilePath = QStringLiteral("/home/u/Documents/meetingitems.plum");
        // Differs from the store file on purpose: the advice must begin with the file the system
        // refused, and the text must name the folder and not the store file.
        failure.refusedFilePath = QStringLiteral("/home/u/Documents/meetingitems.lock");
        failure.osError = error;
        failure.message = QStringLiteral("Cannot open lock file /home/u/Documents/meetingitems.lock: ") + cause;
        const StartupReport report = describeStartupFailure(failure, QStringLiteral("/home/u/Documents"));
        QCOMPARE(report.text, text + QStringLiteral("\n/home/u/Documents"));
        QVERIFY2(report.advice.startsWith(QStringLiteral("/home/u/Documents/meetingitems.lock: ") + cause),
                 qPrintable(report.advice));
        QVERIFY2(report.advice.contains(todo), qPrintable(report.advice));
        QVERIFY(!report.text.contains(QStringLiteral("meetingitems.plum")));
        QCOMPARE(report.details, failure.message);
    }

    void reminderEngineStartsOverTheMeetings() {
        QTemporaryDir tmp;
        const QDateTime now(QDate(2026, 3, 7), QTime(9, 0));
        {
            StoreManager stores(tmp.path());
            Store& meetings = stores.open(QStringLiteral("meetingItems"));
            // Ten minutes before now, 08:50. It sets no reminder flag, so its time is the only
            // thing that rules it out.
            meetings.put(StoreKey(QStringLiteral("past")),
                         Value(ValueMap{{Value("startMs"), Value(now.addSecs(-600).toMSecsSinceEpoch())}}));
            // Ten minutes ahead, 09:10, but with reminders switched off, so it may not count as
            // upcoming either.
            meetings.put(StoreKey(QStringLiteral("off")),
                         Value(ValueMap{{Value("startMs"), Value(now.addSecs(600).toMSecsSinceEpoch())},
                                        {Value("remindersEnabled"), Value(false)}}));
        }
        ManualClock clock(now);
        {
            Startup startup(tmp.path(), clock);
            QVERIFY(!startup.run().has_value());
            // Both stored meetings have been read by now, and each is ruled out for its own
            // reason.
            QVERIFY(!MeetingReminderEngine::instance().hasUpcoming());
            // Twenty minutes ahead, 09:20. The flag is left out, and the meeting still counts
            // after the next start, so a missing flag means that reminders are on.
            startup.stores()
                .store(QStringLiteral("meetingItems"))
                .put(StoreKey(QStringLiteral("soon")),
                     Value(ValueMap{{Value("startMs"), Value(now.addSecs(1200).toMSecsSinceEpoch())}}));
        }
        Startup again(tmp.path(), clock);
        QVERIFY(!again.run().has_value());
        QVERIFY(MeetingReminderEngine::instance().hasUpcoming());
    }

    void failureDialogShowsTheReportWithoutBlocking() {
        StartupReport report{QStringLiteral("Title"), QStringLiteral("What failed."), QStringLiteral("What to do."),
                             QStringLiteral("errno = 11")};
        // The guarded pointer turns null when the box is deleted, which is how the end of the test
        // sees that the box removed itself. The call returns with the box open and does not wait
        // for an answer.
        QPointer<QMessageBox> box = showStartupFailure(nullptr, report);
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QCOMPARE(box->windowTitle(), report.title);
        QCOMPARE(box->text(), report.text);
        QCOMPARE(box->informativeText(), report.advice);
        QCOMPARE(box->detailedText(), report.details);
        // Has to be attached before the click, or the signal would be missed.
        QSignalSpy finished(box.data(), &QMessageBox::finished);
        box->button(QMessageBox::Close)->click();
        QCOMPARE(finished.size(), 1);
        // The box is not deleted during the click itself but later from the event loop, so the
        // check is repeated until the pointer is null.
        QTRY_VERIFY(box.isNull());
    }
};

// The test shows a message box, so it needs the widget application that this macro creates.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
