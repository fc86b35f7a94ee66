// Every screen of the app from the keyboard alone, opened from the home
// screen over demo data in a small window.
#include "main/featurescreens.h"
#include "main/homepage.h"
#include "meetings/fakenotifications.h"
#include "support/demoscreen.h"
#include "ui/bignavbutton.h"
#include "ui/keyboardsheet.h"
#include "ui/screenstack.h"
#include "ui/theme.h"
#include "viz/visualisationspage.h"
#include "viz/vizmenubutton.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStandardPaths>
#include <QTest>

Q_DECLARE_METATYPE(HomeDestination)

namespace {
// The home screen with the real screens behind its buttons, at 800x600.
struct App : DemoScreenContext {
    FakeFacility fake;
    ScreenStack stack;
    HomePage* home = nullptr;

    App() : DemoScreenContext(QDateTime(QDate(2026, 3, 11), QTime(16, 0))) {
        notifications.attach(&fake, &clock);
        home = new HomePage(featureScreens(context));
        stack.push(home);
        stack.resize(800, 600);
        stack.show();
    }
};

QWidget* focused() { return QApplication::focusWidget(); }
}  // namespace

class TestEveryScreenKeys : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        theme::apply(*qApp);
    }

    // A screen opens on a control of its own; every button on it has a name a
    // screen reader says; every key it binds is in its keyboard sheet; Escape
    // goes back to the control that opened it.
    void everyScreen_data() {
        QTest::addColumn<HomeDestination>("destination");
        QTest::addColumn<int>("view");  // of the visualisations menu, -1 for none
        for (HomeDestination d : HomePage::destinations())
            QTest::newRow(qPrintable(HomePage::buttonText(d))) << d << -1;
        for (const VizMenuEntry& e : VisualisationsPage::entries())
            QTest::newRow(qPrintable(e.title)) << HomeDestination::Visualisations << int(e.view);
    }
    void everyScreen() {
        QFETCH(HomeDestination, destination);
        QFETCH(int, view);
        App app;
        QVERIFY(QTest::qWaitForWindowActive(&app.stack));
        QTRY_COMPARE(focused(), static_cast<QWidget*>(app.home->button(HomeDestination::Calendar)));
        // Opened by its key, whatever has the focus.
        QWidget* opener = app.home->button(destination);
        QTest::keyClick(focused(), Qt::Key(Qt::Key_1 + HomePage::destinations().indexOf(destination)));
        QTRY_COMPARE(app.stack.depth(), 2);
        if (view >= 0) {
            auto* menu = qobject_cast<VisualisationsPage*>(app.stack.top());
            QVERIFY(menu);
            QTRY_VERIFY(focused() && menu->isAncestorOf(focused()));
            opener = menu->button(VizView(view));
            for (const VizMenuEntry& e : VisualisationsPage::entries())  // "A) Calendar History (Raw)": A
                if (e.view == VizView(view)) QTest::keyClick(focused(), e.title.at(0).toLatin1());
            QTRY_COMPARE(app.stack.depth(), 3);
        }
        const int depth = app.stack.depth();
        Page* screen = app.stack.top();
        // On the content (or its floating button) once shown, never the back
        // arrow that Enter would press.
        QTRY_VERIFY(focused() && (screen->content()->isAncestorOf(focused()) || focused() == screen->floatingButton()));
        QVERIFY2(!qobject_cast<QScrollArea*>(focused()), "on a control, not the area around the controls");

        for (QAbstractButton* b : screen->findChildren<QAbstractButton*>()) {
            if (!b->isVisibleTo(screen) || b->focusPolicy() == Qt::NoFocus) continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
            QVERIFY(a);
            QVERIFY2(
                !a->text(QAccessible::Name).trimmed().isEmpty(),
                qPrintable(QStringLiteral("%1 %2 (%3)")
                               .arg(QString::fromLatin1(b->metaObject()->className()), b->objectName(), b->toolTip())));
        }

        QTest::keyClick(focused(), Qt::Key_F1);
        QTRY_VERIFY(app.stack.keyboardSheet() && app.stack.keyboardSheet()->isVisible());
        QStringList listed;
        for (const KeyBinding& row : app.stack.keyboardSheet()->rows()) listed << row.keys;
        const QString all = listed.join(QStringLiteral(" | "));
        for (QShortcut* s : screen->findChildren<QShortcut*>()) {
            if (!s->isEnabled()) continue;
            const QString key = s->key().toString(QKeySequence::NativeText);
            QVERIFY2(all.contains(key), qPrintable(key + QStringLiteral(" not in: ") + all));
        }
        app.stack.keyboardSheet()->closeButton()->click();
        QTRY_VERIFY(!app.stack.keyboardSheet());
        app.stack.activateWindow();
        QTRY_VERIFY(focused() && screen->isAncestorOf(focused()));

        QTest::keyClick(focused(), Qt::Key_Escape);
        QTRY_COMPARE(app.stack.depth(), depth - 1);
        QTRY_COMPARE(focused(), opener);
    }
};

QTEST_MAIN(TestEveryScreenKeys)
#include "tst_everyscreenkeys.moc"
