/*
 * Checks the message bar a page shows at its bottom edge: a new message takes over both text and
 * time, the bar is seen only while its page is on top of the stack, and it keeps within the page
 * when that is resized. Visibility and geometry mean little before a window is up, so each test
 * waits for exposure first.
 */
#include "ui/page.h"
#include "ui/screenstack.h"
#include "ui/snackbar.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

class TestSnackBar : public QObject {
    Q_OBJECT
private slots:
    void aNewMessageReplacesTheOneShown() {
        ScreenStack stack;
        auto* page = new Page(QStringLiteral("Screen"));
        stack.push(page);
        stack.resize(800, 600);
        stack.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stack));

        // Times are in milliseconds. Had the first message's 60000 survived the replacement, the
        // bar would outlast the few seconds QTRY_VERIFY waits at the end.
        page->showSnackBar(QStringLiteral("First"), 60000);
        page->showSnackBar(QStringLiteral("CSV export failed: disk full"), 150);
        QCOMPARE(page->findChildren<SnackBar*>().size(), 1);
        QCOMPARE(page->snackBar()->text(), QStringLiteral("CSV export failed: disk full"));
        QVERIFY(page->snackBar()->isShowing());
        // User text in a message is shown as typed, never as markup.
        QCOMPARE(page->snackBar()->findChild<QLabel*>()->textFormat(), Qt::PlainText);
        // Bottom of its screen, inside it.
        const QRect r = page->snackBar()->geometry();
        QVERIFY(page->rect().contains(r));
        QVERIFY(r.bottom() > page->height() - 40);
        // The replacement brought its own, shorter time with it.
        QTRY_VERIFY(!page->snackBar()->isShowing());
    }

    void shownOnlyWhileItsScreenIsShown() {
        ScreenStack stack;
        auto* below = new Page(QStringLiteral("Below"));
        stack.push(below);
        stack.resize(800, 600);
        stack.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stack));
        // The long time rules out a timeout as the reason the bar disappears when the next page
        // covers it.
        below->showSnackBar(QStringLiteral("Saved"), 60000);
        QVERIFY(below->snackBar()->isVisible());

        auto* above = new Page(QStringLiteral("Above"));
        stack.push(above);
        QVERIFY(!below->snackBar()->isVisible());
        QVERIFY(!above->snackBar()->isVisible());

        // A message for a screen that has closed goes with it.
        QPointer<SnackBar> bar = above->snackBar();
        above->showSnackBar(QStringLiteral("Failed to load meetings: boom"));
        stack.pop();
        // Deletion may happen only after control returns to the event loop, so the guarded pointer
        // is polled.
        QTRY_VERIFY(bar.isNull());
        QCOMPARE(stack.top(), below);
    }

    void followsItsScreensSize() {
        Page page(QStringLiteral("Screen"));
        page.resize(900, 500);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.showSnackBar(QStringLiteral("A long message that wraps when the screen gets narrow enough to need it"));
        // The page shrinks after the message is up, so the bar has to follow. right() is the last
        // pixel inside, hence at most 359 for a width of 360.
        page.resize(360, 500);
        QTRY_VERIFY(page.snackBar()->geometry().right() < 360);
        QVERIFY(page.snackBar()->geometry().left() >= 0);
        QVERIFY(page.snackBar()->geometry().bottom() < 500);
    }
};

QTEST_MAIN(TestSnackBar)
#include "tst_snackbar.moc"
