#include "ui/bignavbutton.h"
#include "ui/page.h"
#include "ui/screenstack.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A screen that asks before it lets the user leave.
class GuardedPage : public Page {
public:
    using Page::Page;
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
        QTest::keyClick(&stack, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(guarded->asked, 1);
        QCOMPARE(stack.top(), guarded);
        guarded->mayLeave = true;
        QTest::mouseClick(guarded->backButton(), Qt::LeftButton);
        QCOMPARE(stack.top(), home);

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
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        page->contentLayout()->addWidget(list);
        stack.push(page);
        stack.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stack));
        stack.activateWindow();
        list->editItem(item);
        QTRY_VERIFY(QApplication::focusWidget() && list->viewport()->isAncestorOf(QApplication::focusWidget()));
        QPointer<QWidget> editor = QApplication::focusWidget();
        QTest::keyClicks(editor, QStringLiteral("xyz"));
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY(editor.isNull() || !editor->isVisible());
        QCOMPARE(item->text(), QStringLiteral("Marking"));
        QCOMPARE(stack.top(), page);
        QTest::keyClick(list, Qt::Key_Escape);
        QCOMPARE(stack.depth(), 1);
    }

    void titleBarHoldsBackTitleAndToolButtons() {
        Page page(QStringLiteral("Meetings"));
        int added = 0;
        QToolButton* b = page.addTitleAction(QIcon(), QStringLiteral("Add meeting (Ctrl+N)"), [&] { ++added; });
        QCOMPARE(page.title(), QStringLiteral("Meetings"));
        QCOMPARE(b->toolTip(), QStringLiteral("Add meeting (Ctrl+N)"));
        QVERIFY(page.backButton()->toolTip().contains(QStringLiteral("Back")));
        QVERIFY(b->focusPolicy() & Qt::TabFocus);
        QVERIFY(page.backButton()->focusPolicy() & Qt::TabFocus);
        b->click();
        QCOMPARE(added, 1);
    }

    void tabFollowsReadingOrder() {
        ScreenStack stack;
        stack.push(new Page);
        auto* page = new Page(QStringLiteral("Meetings"));
        auto* field = new QLineEdit(page->content());
        page->contentLayout()->addWidget(field);
        QToolButton* add = page->addTitleAction(QIcon(), QStringLiteral("Add"), [] {});
        QToolButton* more = page->addTitleAction(QIcon(), QStringLiteral("More"), [] {});
        stack.push(page);
        stack.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stack));
        stack.activateWindow();
        page->backButton()->setFocus();
        QList<QWidget*> order;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget();
        }
        QCOMPARE(order, (QList<QWidget*>{add, more, field}));
    }

    void bigNavButtonAnswersTheKeyboard() {
        int clicks = 0;
        BigNavButton b(QStringLiteral("Meetings"), [&] { ++clicks; });
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        QTest::keyClick(&b, Qt::Key_Return);
        QTRY_COMPARE(clicks, 1);
        QTest::keyClick(&b, Qt::Key_Space);
        QTRY_COMPARE(clicks, 2);
    }
};

QTEST_MAIN(TestScreenStack)
#include "tst_screenstack.moc"
