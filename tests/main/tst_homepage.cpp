/*
 * Tests the home screen as the way into the app: its buttons and digit keys open screens on a
 * stack, and going back returns to it. Most slots call build, which puts a new HomePage on a new
 * ScreenStack with a factory that makes the screens; two use a MainWindow instead. The layout
 * tests resize the window and check the size and place of the buttons, and the keyboard tests
 * follow the focus from button to screen and back. The fixture and the stack are made afresh for
 * each data row and taken down in cleanup, the stack first.
 */
#include "shellfixture.h"

#include "main/homepage.h"
#include "main/mainwindow.h"
#include "ui/bignavbutton.h"
#include "ui/screenstack.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <memory>

// Needed for the QVariant columns that carry a destination from the data functions to the tests.
Q_DECLARE_METATYPE(HomeDestination)

class TestHomePage : public QObject {
    Q_OBJECT
private:
    // Declared before the stack so that it is destroyed after it, the same order that cleanup
    // keeps.
    std::unique_ptr<ShellFixture> m_fx;
    std::unique_ptr<ScreenStack> m_stack;
    // A plain pointer to the page last pushed by build; use it only while that stack lives.
    HomePage* m_home = nullptr;

    // Plain screens titled like their buttons.
    static Page* plainScreen(HomeDestination d) { return new Page(HomePage::buttonText(d)); }

    // The default width of 1000 lies above the 900 at which the buttons turn large, so a test that
    // needs the small ones has to pass or set another size.
    void build(ScreenFactory factory = plainScreen, QSize size = QSize(1000, 700)) {
        m_stack = std::make_unique<ScreenStack>();
        m_home = new HomePage(std::move(factory));
        m_stack->push(m_home);
        m_stack->resize(size);
        m_stack->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_stack.get()));
    }

private slots:
    // Sends Qt's standard paths to separate test folders, away from the user's own settings and
    // data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { m_fx = std::make_unique<ShellFixture>(); }
    void cleanup() {
        // The screens go while the fixture they were built under still exists.
        m_stack.reset();
        m_fx.reset();
    }

    void eachButtonOpensAFreshScreenAndBackReturnsHome_data() {
        QTest::addColumn<HomeDestination>("destination");
        QTest::addColumn<QString>("way");
        // Three rows for each destination, such as "App Information, Escape", so a failure names
        // both the screen and the way back.
        for (HomeDestination d : HomePage::destinations())
            for (const char* way : {"back button", "Escape", "Alt+Left"})
                QTest::addRow("%s, %s", qPrintable(HomePage::buttonText(d)), way) << d << QString::fromLatin1(way);
    }
    void eachButtonOpensAFreshScreenAndBackReturnsHome() {
        QFETCH(HomeDestination, destination);
        QFETCH(QString, way);
        build();
        QPointer<Page> first;
        // The second round opens the same destination again after its first screen was closed,
        // which a screen left in a bad state would upset.
        for (int round = 0; round < 2; ++round) {
            QTest::mouseClick(m_home->button(destination), Qt::LeftButton);
            QCOMPARE(m_stack->depth(), 2);
            // A QPointer turns null when its object is deleted, so the check at the end of the
            // round can ask about the screen without touching freed memory.
            QPointer<Page> screen = m_stack->top();
            QVERIFY(screen && screen != m_home);
            QCOMPARE(screen->title(), HomePage::buttonText(destination));
            QVERIFY(screen->isVisible());
            if (round == 0) first = screen;

            if (way == QLatin1String("back button")) {
                QVERIFY(screen->backButton());
                QTest::mouseClick(screen->backButton(), Qt::LeftButton);
            } else if (way == QLatin1String("Escape")) {
                // Keys go to the widget with the focus, as they would from a real keyboard. The
                // stack stands in when nothing has it, because keyClick needs a widget.
                QTest::keyClick(m_stack->window()->focusWidget() ? m_stack->window()->focusWidget() : m_stack.get(),
                                Qt::Key_Escape);
            } else {
                QTest::keyClick(m_stack.get(), Qt::Key_Left, Qt::AltModifier);
            }
            QCOMPARE(m_stack->depth(), 1);
            QCOMPARE(m_stack->top(), m_home);
            // Waits with the event loop running, which leaves room for a deletion that is put off
            // until control returns to it.
            QTRY_VERIFY(screen.isNull());  // a closed screen is gone, not kept for next time
        }
    }

    void factoriesSupplyTheFeatureScreens() {
        int built = 0;
        // The lambda holds a reference to the local counter, and the page keeps the lambda until
        // cleanup, so no screen may be opened once this function has returned.
        build([&built](HomeDestination d) {
            if (d != HomeDestination::Meetings) return plainScreen(d);
            ++built;
            return new Page(QStringLiteral("Real Meetings"));
        });
        m_home->open(HomeDestination::Meetings);
        QCOMPARE(m_stack->top()->title(), QStringLiteral("Real Meetings"));
        m_stack->top()->requestBack();
        m_home->open(HomeDestination::Meetings);
        // Two openings, two calls: the factory's result is not kept for the next time.
        QCOMPARE(built, 2);
        m_stack->pop();
        m_home->open(HomeDestination::ToDoList);
        QCOMPARE(m_stack->top()->title(), QStringLiteral("To-Do List"));
        // Still 2, because the to-do list took the factory's other branch.
        QCOMPARE(built, 2);
    }

    void buttonsFollowTheWindowWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("points");
        // This row and the next pin the limit itself: 899 still has small buttons, 900 already has
        // large ones.
        QTest::newRow("899") << 899 << 72 << 18;
        QTest::newRow("900") << 900 << 92 << 22;
        QTest::newRow("narrow") << 600 << 72 << 18;
        QTest::newRow("wide") << 1400 << 92 << 22;
    }
    void buttonsFollowTheWindowWidth() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, points);
        // Start on the other side of the line so a missed re-apply shows.
        build(plainScreen, QSize(width >= 900 ? 700 : 1100, 600));
        // Row 900 grows from 700 and row 899 shrinks from 1100, so both directions across the
        // limit are covered.
        m_stack->resize(width, 600);
        for (HomeDestination d : HomePage::destinations()) {
            // Only the height is waited for; the font has to be right as soon as the height is.
            QTRY_COMPARE(m_home->button(d)->height(), height);
            QCOMPARE(m_home->button(d)->font().pointSize(), points);
        }
    }

    void widthChangesWhileCoveredApplyOnReturn() {
        build(plainScreen, QSize(1100, 700));
        m_home->open(HomeDestination::AppInformation);
        m_stack->resize(850, 700);
        // Delivers the resize while the home screen is still covered, so the small size must be in
        // place after the return without another resize.
        QCoreApplication::processEvents();
        m_stack->top()->requestBack();
        QTRY_COMPARE(m_home->button(HomeDestination::Calendar)->height(), 72);
    }

    void contentIsCentredAndAtMost720Wide() {
        build(plainScreen, QSize(1280, 700));
        QCoreApplication::processEvents();
        const QWidget* viewport = m_home->findChild<QScrollArea*>()->viewport();
        for (HomeDestination d : HomePage::destinations()) {
            BigNavButton* b = m_home->button(d);
            QVERIFY(b->width() <= 720);
            // The lower bound catches a button that shrinks to its text instead of filling the
            // column.
            QVERIFY(b->width() >= 700);
            const int left = b->mapTo(viewport, QPoint(0, 0)).x();
            // With a viewport of 1280 and a button of 720 the left edge belongs at (1280 - 720) /
            // 2 = 280; 278 to 282 pass, which allows for rounding.
            QVERIFY(qAbs(left - (viewport->width() - b->width()) / 2) <= 2);
        }
        // Too short to show everything: it scrolls rather than squeezing.
        m_stack->resize(1280, 400);
        QTRY_VERIFY(m_home->findChild<QScrollArea*>()->verticalScrollBar()->maximum() > 0);
        // The width is still 1280, so the large height must hold even though the window is now too
        // short.
        QCOMPARE(m_home->button(HomeDestination::AppInformation)->height(), 92);
    }

    void windowCarriesTitleIconAndLogo() {
        MainWindow window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Plum Wick's Time Management App"));
        QVERIFY(!window.windowIcon().isNull());  // the logo is built into the program
        QVERIFY(window.minimumWidth() <= 800 && window.minimumHeight() <= 600);
        QVERIFY(window.width() <= 1100 && window.width() >= window.minimumWidth());
        auto* home = new HomePage(plainScreen);
        window.setHome(home);
        // Found by object name, so the label in the page must keep the name "HomeLogo".
        const QLabel* logo = home->findChild<QLabel*>(QStringLiteral("HomeLogo"));
        QVERIFY(logo && !logo->pixmap().isNull());
        QCOMPARE(window.screenStack()->top(), home);
        QVERIFY(!home->backButton());  // no title bar at the bottom of the stack
    }

    // The window opens on the first button; back from a screen, the focus is
    // on the button that opened it; the digits open the screens.
    void focusStartsOnTheFirstButtonAndComesBack() {
        MainWindow window;
        auto* home = new HomePage(plainScreen);
        window.setHome(home);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(home->button(HomeDestination::Calendar)));
        QCOMPARE(home->button(HomeDestination::Calendar)->toolTip(), QStringLiteral("Time Management Calendar (1)"));

        QWidget* info = home->button(HomeDestination::AppInformation);
        // Opens the screen from a button other than the first, so a return that simply focused the
        // first button would fail.
        info->setFocus();
        QTest::keyClick(info, Qt::Key_Return);
        QTRY_COMPARE(window.screenStack()->depth(), 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_COMPARE(window.screenStack()->depth(), 1);
        QTRY_COMPARE(QApplication::focusWidget(), info);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
        QTRY_COMPARE(window.screenStack()->depth(), 2);
        QCOMPARE(window.screenStack()->top()->title(), QStringLiteral("App Information"));
    }

    void keyboardReachesEveryButtonInReadingOrder() {
        build();
        // QApplication::focusWidget() reports a widget only in the active window.
        m_stack->activateWindow();
        m_home->setFocus();
        QList<QWidget*> reached;
        for (int i = 0; i < HomePage::destinations().size(); ++i) {
            // Falls back to the page when nothing has the focus yet, so that the first Tab still
            // has a receiver.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_home, Qt::Key_Tab);
            reached.append(QApplication::focusWidget());
        }
        for (int i = 0; i < reached.size(); ++i)
            QCOMPARE(reached[i], static_cast<QWidget*>(m_home->button(HomePage::destinations()[i])));

        // The last Tab left the focus on the last button, so Return must open App Information.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(m_stack->depth(), 2);
        QCOMPARE(m_stack->top()->title(), QStringLiteral("App Information"));
    }
};

QTEST_MAIN(TestHomePage)
#include "tst_homepage.moc"
