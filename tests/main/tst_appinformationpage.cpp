/*
 * Tests the App Information page with a FakeUrlOpener, which records each address it is asked to
 * open and can be told to fail. The tests look at the texts shown, at the address handed to the
 * opener and at a failed launch, which raises an AppError from the direct call but stays silent
 * after a click on the button. Each test builds its own opener and page.
 */
#include "shellfixture.h"

#include "main/appinformationpage.h"
#include "main/homepage.h"
#include "store/apperror.h"
#include "ui/screenstack.h"
#include "ui/snackbar.h"

#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

class TestAppInformationPage : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests and points QStandardPaths at separate test folders, away from the
    // user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void showsTheTexts() {
        FakeUrlOpener opener;
        AppInformationPage page(opener, HomePage::VersionText, HomePage::WebsiteAddress);
        QCOMPARE(page.title(), QStringLiteral("App Information"));
        QStringList texts;
        QLabel* credit = nullptr;
        for (QLabel* l : page.findChildren<QLabel*>()) {
            texts << l->text();
            if (l->text() == AppInformationPage::Credit) credit = l;
        }
        QVERIFY(texts.contains(QStringLiteral("Plum Wicks Time Management App")));
        QVERIFY(texts.contains(AppInformationPage::Description));
        QVERIFY(texts.contains(QStringLiteral("Version 1.1.")));
        // The pointer stays null when no label carries the credit text, so it is tested before the
        // font is read.
        QVERIFY(credit && credit->font().italic());
        QCOMPARE(page.websiteButton()->text(), QStringLiteral("Visit the App Website"));
        QVERIFY(!page.websiteButton()->icon().isNull());
    }

    void launchOpensTheAddress() {
        FakeUrlOpener opener;
        AppInformationPage page(opener, HomePage::VersionText, QStringLiteral("https://example.org/plum"));
        page.launchAppInfoPage();
        // Comparing the whole list also proves that the address was opened exactly once.
        QCOMPARE(opener.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/plum"))});
    }

    void failedLaunchRaisesAndShowsNothing() {
        FakeUrlOpener opener;
        // The fake still records the attempt when it fails, which the count further down relies
        // on.
        opener.works = false;
        const QString address = QStringLiteral("https://example.org/plum");
        ScreenStack stack;
        // A page underneath makes it visible if the failure were to close the page: the depth
        // would drop from 2 to 1.
        stack.push(new Page);
        auto* page = new AppInformationPage(opener, HomePage::VersionText, address);
        stack.push(page);
        stack.resize(900, 600);
        stack.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stack));

        try {
            page->launchAppInfoPage();
            QFAIL("no error raised");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), QStringLiteral("Could not launch ") + address);
        }

        QTest::mouseClick(page->websiteButton(), Qt::LeftButton);
        // One attempt came from the direct call and one from the click.
        QCOMPARE(opener.opened.size(), 2);
        QCOMPARE(stack.top(), page);
        QCOMPARE(stack.depth(), 2);
        QVERIFY(!page->snackBar()->isShowing());
        const auto windows = QApplication::topLevelWidgets();
        // inherits() also matches subclasses, so a visible QMessageBox would be found too.
        QVERIFY(std::none_of(windows.begin(), windows.end(),
                             [](QWidget* w) { return w->isVisible() && w->inherits("QDialog"); }));
    }
};

QTEST_MAIN(TestAppInformationPage)
#include "tst_appinformationpage.moc"
