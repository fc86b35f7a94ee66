/*
 * Tests the autostart entry, first on its own and then through the switch on the App Information
 * page. The desktop file in a temporary folder is the only state: the entry writes, removes and
 * reads it, and a newly built page takes its switch position from it. The last part makes writing
 * fail and checks that the switch and the snack bar report it.
 */
#include "main/appinformationpage.h"
#include "main/autostartentry.h"
#include "main/homepage.h"
#include "store/apperror.h"
#include "support/fakes.h"
#include "ui/snackbar.h"
#include "ui/theme.h"
#include "ui/toggleswitch.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// "Open at login" is the autostart file and nothing else.
class TestAutostartEntry : public QObject {
    Q_OBJECT

    static void write(const QString& path, const QByteArray& text) {
        QFile f(path);
        // QVERIFY leaves by a plain return, so the helper has to return void. On failure it ends
        // only this helper, and the calling test goes on although it is marked as failed.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

private slots:
    // The theme is applied to the application once, before the tests build their pages.
    void initTestCase() { theme::apply(*qApp); }

    // The expected values follow the quoting rules of desktop entries. The C++ literals double
    // each backslash once more, so four in the source are two in the file.
    void execValue_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/usr/bin/plumwick"
                               << "/usr/bin/plumwick";
        // A space would split the program path into two arguments, so the whole path is put in
        // quotes.
        QTest::newRow("space") << "/opt/Plum Wick/plumwick"
                               << "\"/opt/Plum Wick/plumwick\"";
        // Two layers of escaping meet here. Inside quotes $ becomes \$, and the string value of a
        // desktop entry then needs that backslash doubled, so a$b ends up in the file as a\\$b.
        // The inner quotes go the same way.
        QTest::newRow("dollar and quote") << "/home/a$b/\"x\"/plumwick"
                                          << "\"/home/a\\\\$b/\\\\\"x\\\\\"/plumwick\"";
        // A percent sign starts a field code such as %f, so a literal one is doubled. It does not
        // call for quotes.
        QTest::newRow("percent") << "/home/100%/plumwick"
                                 << "/home/100%%/plumwick";
    }
    void execValue() {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        QCOMPARE(AutostartEntry::execValue(program), exec);
    }

    // Written on, removed off; an entry the desktop is told to skip is off.
    void theFileIsTheSetting() {
        QTemporaryDir home;
        const QString dir = home.path() + "/config/autostart";  // made when needed
        AutostartEntry entry(dir, QStringLiteral("/usr/bin/plumwick"));
        // A missing file, even in a missing folder, reads as off.
        QVERIFY(!entry.isEnabled());
        entry.setEnabled(false);  // nothing to remove
        QVERIFY(!QFile::exists(entry.filePath()));

        entry.setEnabled(true);
        QVERIFY(entry.isEnabled());
        QCOMPARE(entry.filePath(), dir + "/com.plumwick.timemanagement.desktop");
        QFile f(entry.filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        f.close();
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        // The line breaks on both sides make this match a whole line, so extra text before the key
        // or after the path would fail.
        QVERIFY(text.contains("\nExec=/usr/bin/plumwick\n"));
        QVERIFY(text.contains("\nType=Application\n"));
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        // The check runs only where the validator is installed. execute() waits for the program
        // and returns its exit code, which is 0 for a valid entry.
        if (!validator.isEmpty()) QCOMPARE(QProcess::execute(validator, {entry.filePath()}), 0);

        entry.setEnabled(false);
        QVERIFY(!QFile::exists(entry.filePath()));
        QVERIFY(!entry.isEnabled());

        // The file exists again but is marked hidden, so isEnabled() has to look at its content
        // and not only at its presence. The write needs the folder that setEnabled(true) made
        // earlier.
        write(entry.filePath(), "[Desktop Entry]\nType=Application\nExec=plumwick\nHidden=true\n");
        QVERIFY(!entry.isEnabled());
    }

    // The switch on App Information shows and changes the file; a folder that
    // cannot be written is named in the snack bar and the switch stays off.
    void switchOnAppInformation() {
        QTemporaryDir home;
        const QString dir = home.path() + "/autostart";
        AutostartEntry entry(dir, QStringLiteral("/usr/bin/plumwick"));
        FakeUrlOpener opener;
        {
            // The block ends this page before the next one is built, so the second page can learn
            // the position of the switch only from the file.
            AppInformationPage page(opener, HomePage::VersionText, HomePage::WebsiteAddress, &entry);
            page.resize(900, 700);
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            ToggleSwitch* toggle = page.openAtLoginSwitch();
            QVERIFY(toggle);
            QVERIFY(!toggle->isChecked());
            QTest::mouseClick(toggle, Qt::LeftButton);
            QVERIFY(toggle->isChecked());
            QVERIFY(entry.isEnabled());
        }
        {
            AppInformationPage page(opener, HomePage::VersionText, HomePage::WebsiteAddress, &entry);
            QVERIFY(page.openAtLoginSwitch()->isChecked());  // read from the file
            page.openAtLoginSwitch()->toggle();
            QVERIFY(!QFile::exists(entry.filePath()));
        }

        // An ordinary file at the folder's path blocks the write whatever rights the user has,
        // which removing write permission would not do for root.
        write(home.path() + "/blocked", "a file where the folder should be");
        AutostartEntry blocked(home.path() + "/blocked", QStringLiteral("/usr/bin/plumwick"));
        AppInformationPage page(opener, HomePage::VersionText, HomePage::WebsiteAddress, &blocked);
        page.resize(900, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.openAtLoginSwitch()->toggle();
        // The toggle turned the switch on, and the failed write has to turn it back off.
        QVERIFY(!page.openAtLoginSwitch()->isChecked());
        // Waits with the event loop running, since the bar need not be up as soon as toggle()
        // returns.
        QTRY_VERIFY(page.snackBar()->isShowing());
        QVERIFY(page.snackBar()->text().contains(home.path() + "/blocked"));

        // The entry is an optional argument; a page built without one has no switch.
        AppInformationPage without(opener, HomePage::VersionText, HomePage::WebsiteAddress);
        QVERIFY(!without.openAtLoginSwitch());
    }
};

QTEST_MAIN(TestAutostartEntry)
#include "tst_autostartentry.moc"
