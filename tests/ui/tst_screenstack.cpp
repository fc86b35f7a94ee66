/*
 * Drives a stack of pages with simulated keys and clicks to check how a user moves between
 * screens: going back as far as the home page, where the focus lands, the Tab order, and the
 * shortcuts with the sheet that lists them. Other tests examine a page's title bar or a navigation
 * button by itself. Keys are often sent to the widget that has the focus, so those tests first
 * make the window active and wait for the focus to arrive.
 */
#include "ui/bignavbutton.h"
#include "ui/keyboardsheet.h"
#include "ui/page.h"
#include "ui/screenstack.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A screen that asks before it lets the user leave.
class GuardedPage : public Page {
public:
    using Page::Page;
    // Counts each request and closes only when allowed, so a test can tell "was asked and refused"
    // from "was never asked". Once the page does close, the stack is expected to show the one
    // below.
    void requestBack() override {
        ++asked;
        if (mayLeave) close();
    }
    int asked = 0;
    bool mayLeave = false;
};
}  // namespace

class TestScreenStack : public QObject {
    Q_OBJECT
private slots:
    void backKeysPopTheTopButNeverTheHome_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Alt+Left") << int(Qt::Key_Left) << int(Qt::AltModifier);
    }
    void backKeysPopTheTopButNeverTheHome() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        ScreenStack stack;
        auto* home = new Page;
        stack.push(home);
        stack.resize(700, 500);
        stack.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stack));
        QVERIFY(!home->backButton());

        auto* guarded = new GuardedPage(QStringLiteral("Edit"));
        stack.push(guarded);
        // The key is sent to the stack, yet the page on top must be asked exactly once. It
        // refuses, so it stays on top.
        QTest::keyClick(&stack, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(guarded->asked, 1);
        QCOMPARE(stack.top(), guarded);
        // Now leaving is allowed, and the back button has to take the same route through
        // requestBack() as the keys do.
        guarded->mayLeave = true;
        QTest::mouseClick(guarded->backButton(), Qt::LeftButton);
        QCOMPARE(stack.top(), home);

        // Only the home page is left. Neither the back key nor a direct pop() may remove it, so
        // the depth stays at 1 both times.
        QTest::keyClick(&stack, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(stack.depth(), 1);
        stack.pop();
        QCOMPARE(stack.depth(), 1);
    }

    void escapeInACellEditorCancelsTheEditOnly() {
        ScreenStack stack;
        stack.push(new Page);
        auto* page = new Page(QStringLiteral("Reorder"));
        auto* list = new QListWidget(page->content());
        auto* item = new QListWidgetItem(QStringLiteral("Marking"), list);
        // List items are not editable by default, and editItem() would then open no editor.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        page->contentLayout()->addWidget(list);
        stack.push(page);
        stack.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stack));
        // Without an active window the editor could not get the focus that the next check waits
        // for.
        stack.activateWindow();
        list->editItem(item);
        QTRY_VERIFY(QApplication::focusWidget() && list->viewport()->isAncestorOf(QApplication::focusWidget()));
        // The view deletes its editor when the edit ends. A guarded pointer turns null then, where
        // a plain one would dangle.
        QPointer<QWidget> editor = QApplication::focusWidget();
        QTest::keyClicks(editor, QStringLiteral("xyz"));
        QTest::keyClick(editor, Qt::Key_Escape);
        // The editor may be hidden first and deleted later, so either state counts as closed.
        QTRY_VERIFY(editor.isNull() || !editor->isVisible());
        QCOMPARE(item->text(), QStringLiteral("Marking"));
        QCOMPARE(stack.top(), page);
        // With no editor open, the same key now means "back" and the depth goes from 2 to 1. The
        // first Escape must therefore have been used up by the editor.
        QTest::keyClick(list, Qt::Key_Escape);
        QCOMPARE(stack.depth(), 1);
    }

    void titleBarHoldsBackTitleAndToolButtons() {
        Page page(QStringLiteral("Meetings"));
        int added = 0;
        // No key sequence is passed, so the "(Ctrl+N)" is just part of the text and the tooltip
        // must show it unchanged.
        QToolButton* b = page.addTitleAction(QIcon(), QStringLiteral("Add meeting (Ctrl+N)"), [&] { ++added; });
        QCOMPARE(page.title(), QStringLiteral("Meetings"));
        QCOMPARE(b->toolTip(), QStringLiteral("Add meeting (Ctrl+N)"));
        QVERIFY(page.backButton()->toolTip().contains(QStringLiteral("Back")));
        // Focus policies are bit sets: StrongFocus also contains the TabFocus bit, so testing the
        // bit accepts both.
        QVERIFY(b->focusPolicy() & Qt::TabFocus);
        QVERIFY(page.backButton()->focusPolicy() & Qt::TabFocus);
        b->click();
        QCOMPARE(added, 1);
    }

    // A narrow window cuts the title, never the tool buttons; the whole
    // title is then its tooltip.
    void aNarrowTitleBarCutsTheTitleNotTheButtons() {
        const QString name = QStringLiteral("Time Management Calendar");
        Page page(name);
        QList<QToolButton*> buttons;
        for (int i = 0; i < 10; ++i) buttons << page.addTitleAction(QIcon(), QStringLiteral("Action %1").arg(i), [] {});
        auto* label = page.findChild<QLabel*>(QStringLiteral("TitleText"));
        QVERIFY(label);
        page.resize(1200, 300);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Reference state: at 1200 px the whole title fits, so there is no tooltip to repeat it.
        QTRY_COMPARE(label->text(), name);
        QVERIFY(label->toolTip().isEmpty());

        // Widths are measured from the live label and buttons, so the test adapts to the
        // platform's font and style.
        const int titleWidth = label->fontMetrics().horizontalAdvance(name);
        int buttonsWidth = 0;
        for (QToolButton* b : buttons) buttonsWidth += b->sizeHint().width();
        // Leaves room for every button but not for the whole title. If the title needs 200 px, 100
        // + 60 = 160 px remain beside the buttons, so it has to be cut.
        page.resize(buttonsWidth + page.backButton()->sizeHint().width() + titleWidth / 2 + 60, 300);
        // U+2026 is the ellipsis that ends a shortened text. Only the label is shortened; title()
        // below still returns the full name.
        QTRY_VERIFY(label->text().endsWith(QChar(0x2026)));
        QCOMPARE(label->toolTip(), name);
        QCOMPARE(page.title(), name);
        for (QToolButton* b : buttons) QCOMPARE(b->width(), b->sizeHint().width());
        QCOMPARE(page.backButton()->width(), page.backButton()->sizeHint().width());

        // The window keeps its width, but the shorter title fits again, so the tooltip must be
        // cleared along with the ellipsis.
        page.setTitle(QStringLiteral("Meetings"));
        QTRY_COMPARE(label->text(), QStringLiteral("Meetings"));
        QVERIFY(label->toolTip().isEmpty());
    }

    void tabFollowsReadingOrder() {
        ScreenStack stack;
        stack.push(new Page);
        auto* page = new Page(QStringLiteral("Meetings"));
        auto* field = new QLineEdit(page->content());
        page->contentLayout()->addWidget(field);
        // These buttons are created after the field. Qt's default Tab chain follows creation order
        // and would visit the field first, so the page has to arrange the order expected below.
        QToolButton* add = page->addTitleAction(QIcon(), QStringLiteral("Add"), [] {});
        QToolButton* more = page->addTitleAction(QIcon(), QStringLiteral("More"), [] {});
        stack.push(page);
        stack.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stack));
        stack.activateWindow();
        page->backButton()->setFocus();
        QList<QWidget*> order;
        // Each Tab is sent to the widget the previous one reached, which records the path step by
        // step from the back button.
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget();
        }
        QCOMPARE(order, (QList<QWidget*>{add, more, field}));
    }

    // A screen opens on its content's first control, not on the back arrow
    // (which Enter would press); back, the focus is on the control that
    // opened it.
    void focusGoesWhereTheUserIs() {
        ScreenStack stack;
        auto* home = new Page;
        auto* first = new QPushButton(QStringLiteral("Calendar"), home->content());
        auto* second = new QPushButton(QStringLiteral("Meetings"), home->content());
        home->contentLayout()->addWidget(first);
        home->contentLayout()->addWidget(second);
        stack.push(home);
        stack.show();
        QVERIFY(QTest::qWaitForWindowActive(&stack));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(first));

        // Moving to the second button makes the return distinguishable: if going back merely
        // focused the first control, the last check would fail.
        second->setFocus();
        auto* page = new Page(QStringLiteral("Meetings"));
        // Gives the title bar a tool button as well, so there is more than the back arrow for the
        // opening focus to pass over.
        page->addTitleAction(QIcon(), QStringLiteral("Pick date"), [] {});
        auto* field = new QLineEdit(page->content());
        page->contentLayout()->addWidget(field);
        stack.push(page);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
        stack.pop();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(second));
    }

    // One declaration per key: it works, the button names it in its tooltip
    // (its accessible name without it), and F1 or "?" lists it with the keys
    // of every screen.
    void keysAreDeclaredOnceAndListed() {
        ScreenStack stack;
        stack.push(new Page);
        auto* page = new Page(QStringLiteral("Meetings"));
        int added = 0, paged = 0;
        // Here the key is passed as a sequence, so the page itself adds " (N)" to the tooltip,
        // while the accessible name stays the bare text.
        QToolButton* add =
            page->addTitleAction(QIcon(), QStringLiteral("Add meeting"), [&] { ++added; }, {QKeySequence(Qt::Key_N)});
        page->addShortcut({QKeySequence(Qt::Key_Right)}, QStringLiteral("Next day"), [&] { ++paged; });
        // Takes no handler: it only adds a row to the sheet, for keys that are handled elsewhere.
        page->declareKeys(QStringLiteral("Up / Down"), QStringLiteral("Move between the meetings"));
        stack.push(page);
        stack.show();
        QVERIFY(QTest::qWaitForWindowActive(&stack));
        QTRY_VERIFY(QApplication::focusWidget());
        QCOMPARE(add->toolTip(), QStringLiteral("Add meeting (N)"));
        QCOMPARE(add->accessibleName(), QStringLiteral("Add meeting"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(added, 1);
        QCOMPARE(paged, 1);
        add->setEnabled(false);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N);
        QCOMPARE(added, 1);  // a disabled button's key does nothing

        for (int key : {int(Qt::Key_F1), int(Qt::Key_Question)}) {
            stack.activateWindow();  // back from the sheet
            QTRY_VERIFY(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            QTRY_VERIFY(stack.keyboardSheet() && stack.keyboardSheet()->isVisible());
            const QList<KeyBinding> rows = stack.keyboardSheet()->rows();
            // The page's own keys come first, in the order they were declared, whether they came
            // from a button, a shortcut or a mere declaration. The keys common to all screens may
            // stand anywhere, so they are only searched for.
            QCOMPARE(rows.mid(0, 3),
                     (QList<KeyBinding>{
                         {"N", "Add meeting"}, {"Right", "Next day"}, {"Up / Down", "Move between the meetings"}}));
            QVERIFY(rows.contains(KeyBinding{"Esc or Alt+Left", "Back to the previous screen"}));
            QVERIFY(rows.contains(KeyBinding{"F1 or ?", "Show the keyboard shortcuts"}));
            stack.keyboardSheet()->closeButton()->click();
            // The stack must forget the closed sheet; otherwise the second round could pass on the
            // sheet left from the first.
            QTRY_VERIFY(!stack.keyboardSheet());
        }
    }

    void bigNavButtonAnswersTheKeyboard() {
        int clicks = 0;
        BigNavButton b(QStringLiteral("Meetings"), [&] { ++clicks; });
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        QTest::keyClick(&b, Qt::Key_Return);
        // Waiting for the first click before sending the next key ties each count to its own key:
        // Return gives 1, Space gives 2.
        QTRY_COMPARE(clicks, 1);
        QTest::keyClick(&b, Qt::Key_Space);
        QTRY_COMPARE(clicks, 2);
    }
};

QTEST_MAIN(TestScreenStack)
#include "tst_screenstack.moc"
