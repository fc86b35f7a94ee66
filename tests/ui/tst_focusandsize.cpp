/*
 * Puts real widgets on screen under the app's theme and measures what a keyboard or low-vision
 * user depends on: a visible focus ring, questions that open on Cancel, dialogs no taller than the
 * screen, and enlarged text. The theme is applied to the application once, before the first test,
 * and the later tests run under it. Focus exists only in an active window, so tests that read or
 * move the focus first wait for activation, while those that measure geometry or fonts wait only
 * for exposure.
 */
#include "support/focusring.h"
#include "ui/bignavbutton.h"
#include "ui/chip.h"
#include "ui/confirmdialog.h"
#include "ui/dayheaderrow.h"
#include "ui/floatingactionbutton.h"
#include "ui/page.h"
#include "ui/textscale.h"
#include "ui/theme.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

using MakeControl = std::function<QWidget*(QWidget* host)>;
// A test table keeps its cells as QVariants, so this function type has to be known to Qt's
// meta-type system before it can be a column. The macro must stand at file scope, which is why the
// alias does too.
Q_DECLARE_METATYPE(MakeControl)

// The theme for real: every control shows a ring when it has the focus,
// questions never confirm on Enter alone, dialogs fit the screen and the
// large-text screens draw larger text.
class TestFocusAndSize : public QObject {
    Q_OBJECT
    using Make = MakeControl;

private slots:
    void initTestCase() { theme::apply(*qApp); }

    // At least 2 px of the focus colour, 9:1 on white (white on the blue
    // title bar, 3:1), at rest none of it.
    void everyControlShowsAFocusRing_data() {
        // The rows hold factories, not widgets: all rows are built before the first one runs,
        // while each control has to be created under the host window that its own run makes and
        // destroys.
        QTest::addColumn<Make>("make");
        QTest::addColumn<QColor>("ring");
        const QColor focus = theme::focus;
        QTest::newRow("button") << Make([](QWidget* h) { return new QPushButton("Pick", h); }) << focus;
        QTest::newRow("primary") << Make([](QWidget* h) {
            auto* b = new QPushButton("Save", h);
            b->setProperty("primary", true);
            return b;
        }) << focus;
        QTest::newRow("chip") << Make([](QWidget* h) { return new Chip("Marking", Chip::Kind::Choice, h); }) << focus;
        QTest::newRow("icon button") << Make([](QWidget* h) {
            auto* b = new QToolButton(h);
            b->setObjectName("TodoRowButton");
            b->setIcon(QIcon());
            b->setText("Delete");
            b->setFocusPolicy(Qt::StrongFocus);
            return b;
        }) << focus;
        QTest::newRow("big button") << Make([](QWidget* h) {
            return new BigNavButton(
                "Meetings", [] {}, h);
        }) << focus;
        QTest::newRow("wipe") << Make([](QWidget* h) {
            auto* b = new BigNavButton(
                "WIPE ALL DATA", [] {}, h);
            b->setObjectName("WipeButton");
            return b;
        }) << focus;
        QTest::newRow("floating") << Make([](QWidget* h) {
            auto* b = new FloatingActionButton(QIcon(), "Add Task", h);
            b->setTone(FloatingActionButton::Tone::Start);
            return b;
        }) << focus;
        QTest::newRow("field") << Make([](QWidget* h) { return new QLineEdit("Budget", h); }) << focus;
        // The ring expected here is white, because the button sits on the bar. The factory returns
        // the button, not the bar, since it is the button that takes the focus and is measured.
        QTest::newRow("title bar") << Make([](QWidget* h) {
            auto* bar = new QWidget(h);
            bar->setObjectName("TitleBar");
            bar->setAttribute(Qt::WA_StyledBackground, true);
            auto* b = new QToolButton(bar);
            b->setFocusPolicy(Qt::StrongFocus);
            b->setText("Today");
            (new QVBoxLayout(bar))->addWidget(b);
            return b;
        }) << QColor(Qt::white);
    }
    void everyControlShowsAFocusRing() {
        QFETCH(Make, make);
        QFETCH(QColor, ring);
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        // A second control gives the focus somewhere to rest, so that the one under test can be
        // measured without it.
        auto* other = new QPushButton("Other", &host);
        layout->addWidget(other);
        QWidget* control = make(&host);
        // A factory may wrap its control. For "title bar" the button's parent is the bar, so the
        // bar goes into the layout; for "field" the parent is the host, so the line edit itself
        // does.
        layout->addWidget(control->parentWidget() == &host ? control : control->parentWidget());
        host.resize(360, 240);
        host.show();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        // Measuring at rest comes first: a depth of 0 here proves that the pixels found after
        // setFocus() belong to the ring and not to the control's ordinary colours.
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        QCOMPARE(focusRingDepth(control, ring), 0);
        control->setFocus();
        QTRY_VERIFY(control->hasFocus());
        QVERIFY2(focusRingDepth(control, ring) >= 2, qPrintable(QString::number(focusRingDepth(control, ring))));
    }

    // Every question defaults to Cancel and opens on it: Enter never
    // confirms; the confirm button needs Tab (or a click) first.
    void questionsDefaultToCancel_data() {
        // The style travels as a plain int, which needs no meta-type registration, and is cast
        // back when the dialog is built.
        QTest::addColumn<int>("style");
        QTest::newRow("destructive (wipe, delete)") << int(ActionDialog::ConfirmStyle::Danger);
        QTest::newRow("not drawn red (import)") << int(ActionDialog::ConfirmStyle::Primary);
    }
    void questionsDefaultToCancel() {
        QFETCH(int, style);
        ConfirmDialog d(QStringLiteral("WIPE ALL DATA"), QStringLiteral("Continue?"), QStringLiteral("WIPE"), nullptr,
                        ActionDialog::ConfirmStyle(style));
        QSignalSpy confirmed(&d, &ConfirmDialog::confirmed);
        // open() returns at once, unlike exec(), so the test can go on to send keys to the modal
        // dialog.
        d.open();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QVERIFY(d.cancelButton()->isDefault());
        QVERIFY(!d.confirmButton()->isDefault());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.cancelButton()));
        // The key goes to whichever widget has the focus, as a real key press would, not to a
        // button picked by the test.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(confirmed.count(), 0);

        // The same dialog and spy are used again. The count was 0 after the first round, so the 1
        // expected below can come only from this opening.
        d.open();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.confirmButton()));
        QTest::keyClick(d.confirmButton(), Qt::Key_Return);
        QCOMPARE(confirmed.count(), 1);
    }

    // A dialog whose body is taller than the screen keeps to the screen: the
    // body scrolls and the buttons stay inside the dialog.
    void dialogsFitTheScreen() {
        // Enough text to overflow a usual screen: at 15 px a line, 120 lines would ask for 1800
        // px.
        QStringList lines;
        for (int i = 0; i < 120; ++i) lines << QStringLiteral("Line %1 of a long question.").arg(i + 1);
        ConfirmDialog d(QStringLiteral("Import RAW data"), lines.join('\n'), QStringLiteral("Import"));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // The available geometry leaves out panels and task bars, so it is a stricter limit than
        // the full screen.
        const QRect available = d.screen()->availableGeometry();
        QVERIFY2(d.height() <= available.height(),
                 qPrintable(QStringLiteral("%1 > %2").arg(d.height()).arg(available.height())));
        for (QPushButton* b : {d.confirmButton(), d.cancelButton()}) {
            // The buttons may be nested in other widgets, so their position is first translated
            // into dialog coordinates. isVisible() alone would not notice a button lying outside
            // the dialog's edge.
            const QRect inDialog(b->mapTo(&d, QPoint(0, 0)), b->size());
            QVERIFY(d.rect().contains(inDialog));
            QVERIFY(b->isVisible());
        }
    }

    // Under a widget marked for large text every text is 1.25 times its size,
    // also where the theme fixes a size (the title, the snack bar).
    void largeTextScalesEveryText() {
        Page page(QStringLiteral("To-Do List"));
        auto* progress = new QLabel(QStringLiteral("0 / 6 completed"), page.content());
        page.contentLayout()->addWidget(progress);
        // The order matters: one label exists before the scaling is applied and one is added after
        // it, and both must end up enlarged. The second page is never scaled and supplies the
        // reference sizes.
        textscale::apply(&page);
        auto* later = new QLabel(QStringLiteral("added later"), page.content());
        page.contentLayout()->addWidget(later);
        Page plain(QStringLiteral("Meetings"));
        auto* normal = new QLabel(QStringLiteral("0 / 6 completed"), plain.content());
        plain.contentLayout()->addWidget(normal);
        // Fonts set by a style sheet are settled by the time a widget is shown, so both pages are
        // shown before any size is read.
        for (Page* p : {&page, &plain}) {
            p->resize(500, 400);
            p->show();
            QVERIFY(QTest::qWaitForWindowExposed(p));
        }
        page.showSnackBar(QStringLiteral("Saved"));
        plain.showSnackBar(QStringLiteral("Saved"));
        // Both lookups go by object name, which ties this test to the names the page gives its
        // title label and snack bar.
        auto title = [](Page& p) { return p.findChild<QLabel*>(QStringLiteral("TitleText")); };
        auto snack = [](Page& p) { return p.findChild<QWidget*>(QStringLiteral("SnackBar"))->findChild<QLabel*>(); };
        const double f = theme::LargeTextFactor;
        // QCOMPARE compares doubles with a small tolerance, so the product need not match to the
        // last bit. A 10 pt label, for instance, must become 12.5 pt.
        QCOMPARE(progress->font().pointSizeF(), normal->font().pointSizeF() * f);
        QCOMPARE(later->font().pointSizeF(), normal->font().pointSizeF() * f);
        QCOMPARE(title(page)->font().pointSizeF(), title(plain)->font().pointSizeF() * f);
        QCOMPARE(snack(page)->font().pointSizeF(), snack(plain)->font().pointSizeF() * f);
        // QFontInfo describes the font really used for drawing, so this shows that the larger
        // request also gives larger glyphs.
        QVERIFY(QFontInfo(progress->font()).pixelSize() > QFontInfo(normal->font()).pixelSize());
    }
};

QTEST_MAIN(TestFocusAndSize)
#include "tst_focusandsize.moc"
