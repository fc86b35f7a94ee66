/*
 * Drives the page that imports, exports and wipes the data through a real ScreenStack window, with
 * stores in a temporary directory and fakes for the clock, the browser and the file dialogs. Qt
 * Test runs init() and cleanup() around each data row, while the test itself calls build(),
 * because window size and chosen path vary. Buttons are clicked by their position in buttons(),
 * and the outcome is read from the snack bar, the saved file or the store files. The questions run
 * modally, so answerNextQuestion() has to be armed before the click that opens one.
 */
#include "backupfixtures.h"
#include "raw_data/rawbackupservice.h"
#include "raw_data/settingspage.h"
#include "support/files.h"

#include "meetings/meetingreminderengine.h"
#include "meetings/notificationservice.h"
#include "platform/clock.h"
#include "platform/urlopener.h"
#include "support/registeredstores.h"
#include "time/recordingcontroller.h"
#include "ui/appcontext.h"
#include "ui/bignavbutton.h"
#include "ui/confirmdialog.h"
#include "ui/screenstack.h"
#include "ui/snackbar.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {
// Fills the browser slot of AppContext; it reports failure for any address and so never starts a
// program.
class NoBrowser : public UrlOpener {
public:
    bool open(const QUrl&) override { return false; }
};

// What a question dialog showed, and how it was answered.
struct Shown {
    QString title;
    QString message;
    QString confirmText;
    bool red = false;
};

// Answers the next question dialog once it is open: "confirm", "cancel",
// "escape" or "enter" (the key alone, on whatever the dialog opened on).
void answerNextQuestion(const QString& answer, Shown* shown) {
    // Polling is needed because the click that opens the dialog is still on the stack while the
    // dialog waits; only a timer running in the dialog's event loop can reach it.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer, shown] {
        auto* dialog = qobject_cast<ConfirmDialog*>(QApplication::activeModalWidget());
        // Not open yet: leave the timer running and look again 10 ms later.
        if (!dialog) return;
        // Deleted later, not at once, because this lambda runs inside the timer's own signal.
        timer->deleteLater();
        // Stopped before the answer is sent, so that no further tick can answer a second time if
        // events are processed meanwhile.
        timer->stop();
        *shown = {dialog->windowTitle(), dialog->message(), dialog->confirmButton()->text(),
                  dialog->confirmButton()->objectName() == QLatin1String("DangerButton")};
        // By now the texts are copied into shown, since the dialog may be gone once it is
        // answered.
        if (answer == QLatin1String("confirm"))
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        else if (answer == QLatin1String("cancel"))
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        else if (answer == QLatin1String("enter"))
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Return);
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    timer->start();
}
}  // namespace

class TestSettingsPage : public QObject {
    Q_OBJECT
private:
    // One directory for the whole test object, which is why cleanup() has to empty it between
    // rows.
    QTemporaryDir m_dir;
    std::unique_ptr<RegisteredStores> m_stores;
    // The export names are derived from this time: 14:05:09 becomes 1405 in the backup name and
    // 140509 in the CSV names.
    ManualClock m_clock{at("2026-03-07 14:05:09")};
    NoBrowser m_browser;
    RecordingController m_recorder{&m_clock};
    NotificationService m_notifications;
    MeetingReminderEngine m_reminders;
    std::unique_ptr<FakeFileDialogs> m_files;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<ScreenStack> m_stack;
    // Null until build() assigns it, so build() must come before snack() or any click.
    SettingsPage* m_page = nullptr;

    // Makes the context, the stack and the page in that order, as each needs the one before.
    // chosenPath is what the fake file dialogs are given as the user's choice; tests that never
    // open one leave it empty.
    void build(QSize size, const QString& chosenPath = QString()) {
        m_files = std::make_unique<FakeFileDialogs>(chosenPath);
        m_context = std::make_unique<AppContext>(
            AppContext{*m_stores, m_clock, m_browser, *m_files, m_recorder, m_notifications, m_reminders});
        m_stack = std::make_unique<ScreenStack>();
        m_page = new SettingsPage(*m_context);
        m_stack->push(m_page);
        // Sized before it is shown, so the page is first exposed at the width under test.
        m_stack->resize(size);
        m_stack->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_stack.get()));
    }
    // A hidden bar gives a null string, which QCOMPARE treats as equal to "", so rows can use
    // either for "no message".
    QString snack() const { return m_page->snackBar()->isShowing() ? m_page->snackBar()->text() : QString(); }

private slots:
    // Sends QStandardPaths to test locations, away from the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        m_stores = std::make_unique<RegisteredStores>(m_dir.path());
        fillStores(*m_stores, backupFixture());
    }
    void cleanup() {
        // Order matters: the page works on the stores, so it goes before them, and the files are
        // removed last, when this test no longer holds a store on them.
        m_stack.reset();
        m_stores.reset();
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files)) QFile::remove(m_dir.filePath(name));
    }

    void layout() {
        build(QSize(1280, 800));
        QCOMPARE(m_page->title(), QStringLiteral("Import/Export & Wipe Data"));
        QStringList texts;
        for (BigNavButton* b : m_page->buttons()) {
            texts << b->text();
            QVERIFY(b->isEnabled());
            QCOMPARE(b->width(), 720);
            // Centred in what the scroll area shows.
            const QWidget* column = b->parentWidget();
            // Centred means x = (parent - width) / 2; doubling avoids the division. With an odd
            // remainder one pixel is left over: a 720 column in a 1001 parent sits at x = 140, and
            // 280 + 720 is 1000, off by 1.
            QVERIFY(qAbs(2 * column->x() + column->width() - column->parentWidget()->width()) <= 1);
        }
        QCOMPARE(texts, SettingsPage::buttonTexts());
        QCOMPARE(texts.last(), QStringLiteral("WIPE ALL DATA"));
        // Position 6 is also the index that the "lookup" row of the export test clicks.
        QCOMPARE(texts[6], QStringLiteral("Export CSV: Task lookup (IDs \u2192 names)"));
        QStringList labels;
        for (QLabel* l : m_page->findChildren<QLabel*>()) labels << l->text();
        // The lines stay char pointers so that QVERIFY2 can name the one that is missing; fromUtf8
        // decodes their bullets for the comparison.
        for (const char* line : {"RAW Backup Includes:", "\u2022 Tasks & sub-tasks",
                                 "CSV Export:", "\u2022 Task lookup: mapping of IDs to names",
                                 "Tip: Use these CSVs in Excel/Sheets/R for custom graphing."})
            QVERIFY2(labels.contains(QString::fromUtf8(line)), line);
    }

    // The two widths sit on either side of the switch: 899 still gets the small buttons, 900 is
    // the first to get the large ones.
    void buttonSizeFollowsWindowWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("points");
        QTest::newRow("899") << 899 << 72 << 18;
        QTest::newRow("900") << 900 << 92 << 22;
    }
    void buttonSizeFollowsWindowWidth() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, points);
        build(QSize(width, 700));
        for (BigNavButton* b : m_page->buttons()) {
            QCOMPARE(b->height(), height);
            QCOMPARE(b->font().pointSize(), points);
        }
        QCOMPARE(m_page->wipeButton()->font().weight(), QFont::Bold);
    }

    void exportButtonsSaveTheirFile_data() {
        // An index into buttons(): 0 is the backup, 2 to 6 are the CSV files. 1 and 7 ask a
        // question first and are covered by questions().
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("message");
        QTest::newRow("backup") << 0 << "plum_wick_time_backup_20260307_1405.json"
                                << "Backup exported.";
        QTest::newRow("by task") << 2 << "time_totals_daily_by_task_20260307_140509.csv"
                                 << "CSV saved.";
        QTest::newRow("detailed") << 3 << "time_totals_daily_detailed_20260307_140509.csv"
                                  << "CSV saved.";
        QTest::newRow("raw log") << 4 << "time_log_raw_20260307_140509.csv"
                                 << "CSV saved.";
        QTest::newRow("weekly") << 5 << "time_totals_weekly_20260307_140509.csv"
                                << "CSV saved.";
        QTest::newRow("lookup") << 6 << "task_lookup_20260307_140509.csv"
                                << "CSV saved.";
    }
    void exportButtonsSaveTheirFile() {
        QFETCH(int, button);
        QFETCH(QString, suggested);
        QFETCH(QString, message);
        // Kept apart from m_dir, so the exported file does not land among the store files.
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("saved"));
        build(QSize(1000, 700), path);
        QTest::mouseClick(m_page->buttons()[button], Qt::LeftButton);
        QCOMPARE(m_files->suggested, suggested);
        // QFileInfo gives size 0 for a missing file too, so this catches both no file and an empty
        // one.
        QVERIFY(QFileInfo(path).size() > 0);
        QCOMPARE(snack(), message);
    }

    void questions_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("confirmText");
        QTest::addColumn<bool>("red");
        QTest::addColumn<QString>("snack");

        const QString wipeText =
            QStringLiteral("This will permanently delete all stored data on this device.\n\nContinue?");
        const QString importText = QStringLiteral("Importing will overwrite your current data. Continue?");
        // Enter alone never wipes or imports: the questions open on Cancel.
        for (const char* answer : {"cancel", "escape", "enter", "confirm"}) {
            // Only "confirm" may act; the other three answers expect an empty snack text, which
            // questions() takes as "nothing changed".
            const bool yes = QLatin1String(answer) == QLatin1String("confirm");
            QTest::addRow("wipe, %s", answer)
                << 7 << answer << "WIPE ALL DATA" << wipeText << "WIPE" << true << (yes ? "All data wiped." : "");
            QTest::addRow("import, %s", answer) << 1 << answer << "Import RAW data" << importText << "Import" << false
                                                << (yes ? RawBackupService::ImportedMessage : QString());
        }
    }
    void questions() {
        QFETCH(int, button);
        QFETCH(QString, answer);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, confirmText);
        QFETCH(bool, red);
        QFETCH(QString, snack);

        QTemporaryDir out;
        const QString backup = out.filePath(QStringLiteral("b.json"));
        {
            // The inner scope closes the file, which flushes it, before the page can read it.
            QFile f(backup);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The backup comes from the stores as they are now, so the confirmed import has a
            // valid file to read.
            f.write(RawBackupService::buildBackup(*m_stores, m_clock.now()));
        }
        build(QSize(1000, 700), backup);
        // Taken after build(), so that anything written while the page is made does not count as a
        // change.
        const auto before = storeFiles(m_dir.path());
        Shown shown;
        // Armed before the click, because the checks below read shown as soon as the click
        // returns.
        answerNextQuestion(answer, &shown);
        QTest::mouseClick(m_page->buttons()[button], Qt::LeftButton);
        QCOMPARE(shown.title, title);
        QCOMPARE(shown.message, message);
        QCOMPARE(shown.confirmText, confirmText);
        QCOMPARE(shown.red, red);
        // The fetched snack hides the method of the same name, hence this->.
        QCOMPARE(this->snack(), snack);
        // No message means the question was declined, and then the store files must equal the
        // snapshot.
        if (snack.isEmpty()) QCOMPARE(storeFiles(m_dir.path()), before);
        // A confirmed wipe does not leave the task store empty: it holds the four templates.
        if (button == 7 && !snack.isEmpty()) QCOMPARE(m_stores->store(QStringLiteral("taskCategories")).length(), 4);
    }
};

QTEST_MAIN(TestSettingsPage)
#include "tst_settingspage.moc"
