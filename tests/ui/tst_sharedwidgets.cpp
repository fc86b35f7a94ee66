#include "model/daypager.h"
#include "platform/clock.h"
#include "store/apperror.h"
#include "ui/datepickerdialog.h"
#include "ui/dayheaderrow.h"
#include "ui/floatingactionbutton.h"
#include "ui/icons.h"
#include "ui/page.h"
#include "ui/snackbar.h"
#include "ui/textscale.h"
#include "ui/theme.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <new>

class TestSharedWidgets : public QObject {
    Q_OBJECT
private slots:
    void dayHeaderRowShowsTheDayAndAsksToPage() {
        ManualClock clock(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
        DayPager pager(clock);
        DayHeaderRow row;
        row.showDay(pager);
        QCOMPARE(row.dateText(), QStringLiteral("5 Jan 2026"));
        QCOMPARE(row.todayText(), QStringLiteral("Today"));
        QCOMPARE(row.previousButton()->toolTip(), QStringLiteral("Previous day"));
        QCOMPARE(row.nextButton()->toolTip(), QStringLiteral("Next day"));

        QSignalSpy previous(&row, &DayHeaderRow::previousDayRequested);
        QSignalSpy next(&row, &DayHeaderRow::nextDayRequested);
        row.nextButton()->click();
        QCOMPARE(next.size(), 1);
        QCOMPARE(previous.size(), 0);
        pager.nextDay();
        row.showDay(pager);
        QCOMPARE(row.dateText(), QStringLiteral("6 Jan 2026"));
        QCOMPARE(row.todayText(), QString());
        row.previousButton()->click();
        QCOMPARE(previous.size(), 1);
    }

    void floatingButtonSitsAtTheBottomRightOrCentre_data() {
        QTest::addColumn<bool>("centred");
        QTest::newRow("right") << false;
        QTest::newRow("centre") << true;
    }
    void floatingButtonSitsAtTheBottomRightOrCentre() {
        QFETCH(bool, centred);
        Page page(QStringLiteral("Meetings"));
        page.resize(800, 600);
        auto* fab = new FloatingActionButton(icons::add(Qt::white), QStringLiteral("Add Meeting"));
        page.setFloatingButton(fab, centred ? Qt::AlignHCenter : Qt::AlignRight);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QRect r = fab->geometry();
        QVERIFY(page.rect().contains(r));
        QVERIFY(r.bottom() > page.height() - 60);
        if (centred)
            QVERIFY(qAbs(r.center().x() - page.width() / 2) <= 1);
        else
            QVERIFY(r.right() > page.width() - 40);
        page.resize(1000, 700);
        QTRY_VERIFY(fab->geometry().bottom() > 700 - 60);
    }

    // A bar too narrow for its tool buttons keeps the first ones and moves
    // the rest into a "More actions" menu; their keys still press them, and
    // a button its screen hid stays out of both.
    void titleActionsOverflowIntoAMenu() {
        Page page(QStringLiteral("Time Management Calendar"));
        QList<QToolButton*> buttons;
        QList<int> pressed;
        for (int i = 0; i < 8; ++i)
            buttons << page.addTitleAction(icons::add(Qt::white), QStringLiteral("Action %1").arg(i),
                                           [&pressed, i] { pressed << i; }, {QKeySequence(Qt::CTRL | (Qt::Key_1 + i))});
        buttons[1]->hide();  // hidden by its screen
        buttons[6]->setCheckable(true);
        buttons[6]->setChecked(true);
        page.resize(900, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* more = page.findChild<QToolButton*>(QStringLiteral("MoreButton"));
        QVERIFY(more);
        QTRY_VERIFY(buttons[7]->isVisible());
        QVERIFY(!more->isVisible());
        QVERIFY(!buttons[1]->isVisible());

        page.resize(300, 400);
        QTRY_VERIFY(more->isVisible());
        QVERIFY(buttons[0]->isVisible());
        QVERIFY(!buttons[7]->isVisible());
        QCOMPARE(more->accessibleName(), QStringLiteral("More actions"));
        // Everything shown lies inside the bar, in the order added.
        QVERIFY(more->geometry().right() < page.width());
        int lastRight = 0;
        QStringList listed;
        for (int i = 0; i < buttons.size(); ++i) {
            if (i == 1) continue;
            if (buttons[i]->isVisible()) {
                QVERIFY(listed.isEmpty());  // none shown after one moved to the menu
                QVERIFY(buttons[i]->geometry().left() > lastRight);
                lastRight = buttons[i]->geometry().right();
            } else {
                listed << QStringLiteral("Action %1\tCtrl+%2").arg(i).arg(i + 1);
            }
        }
        QVERIFY(more->geometry().left() > lastRight);
        QVERIFY(!listed.isEmpty());

        // The menu lists the moved ones with their keys; choosing one presses it.
        emit more->menu()->aboutToShow();
        QStringList inMenu;
        for (QAction* a : more->menu()->actions()) inMenu << a->text();
        QCOMPARE(inMenu, listed);
        // A checkable button (a view's segment) shows its state there.
        QVERIFY(!buttons[6]->isVisible());
        for (QAction* a : more->menu()->actions()) QCOMPARE(a->isChecked(), a->text().startsWith("Action 6"));
        more->menu()->actions().last()->trigger();
        QCOMPARE(pressed, QList<int>{7});
        page.activateWindow();
        page.setFocus();
        QTest::keyClick(&page, Qt::Key_7, Qt::ControlModifier);
        QCOMPARE(pressed, (QList<int>{7, 6}));
        QTest::keyClick(&page, Qt::Key_2, Qt::ControlModifier);  // hidden by its screen: nothing
        QCOMPARE(pressed, (QList<int>{7, 6}));
        // Its screen hides one already in the menu: it leaves the menu, and its key does nothing.
        page.setTitleActionShown(buttons[7], false);
        emit more->menu()->aboutToShow();
        QCOMPARE(more->menu()->actions().size(), listed.size() - 1);
        QTest::keyClick(&page, Qt::Key_8, Qt::ControlModifier);
        QCOMPARE(pressed, (QList<int>{7, 6}));

        // Wide again: all back but the ones their screen hid, which it may show later.
        page.resize(900, 400);
        QTRY_VERIFY(buttons[6]->isVisible());
        QVERIFY(!more->isVisible());
        QVERIFY(!buttons[1]->isVisible());
        QVERIFY(!buttons[7]->isVisible());
        buttons[1]->show();
        page.setTitleActionShown(buttons[7], true);
        QTRY_VERIFY(buttons[1]->isVisible());
        QVERIFY(buttons[7]->isVisible());
        QVERIFY(!more->isVisible());
    }

    // A status chip that grows (the recording moved to a task with a longer
    // name) takes room from the buttons without the page changing size.
    void titleActionsRefitWhenAChipGrows() {
        Page page(QStringLiteral("Meetings"));
        QList<QToolButton*> buttons;
        for (int i = 0; i < 4; ++i)
            buttons << page.addTitleAction(icons::add(Qt::white), QStringLiteral("Action %1").arg(i), [] {});
        auto* chip = new QLabel(QStringLiteral("0:01"), &page);
        page.addTitleBarWidget(chip);
        page.resize(420, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* more = page.findChild<QToolButton*>(QStringLiteral("MoreButton"));
        QTRY_VERIFY(buttons[3]->isVisible());
        QVERIFY(!more->isVisible());

        chip->setText(QStringLiteral("Research \u2013 a task with a long name 0:01"));
        QTRY_VERIFY(more->isVisible());
        QVERIFY(!buttons[3]->isVisible());
        QTRY_VERIFY(more->geometry().right() < page.width());
        QVERIFY(chip->geometry().right() < more->geometry().left());

        chip->setText(QStringLiteral("0:02"));
        QTRY_VERIFY(!more->isVisible());
        QVERIFY(buttons[3]->isVisible());

        // A wide chip that shows and hides (a recording starting and
        // stopping) does the same.
        chip->setText(QStringLiteral("Research \u2013 a task with a long name 0:01"));
        QTRY_VERIFY(more->isVisible());
        chip->hide();
        QTRY_VERIFY(!more->isVisible());
        chip->show();
        QTRY_VERIFY(more->isVisible());
    }

    void floatingButtonToneSelectsItsColour() {
        FloatingActionButton fab(QIcon(), QStringLiteral("Start Recording"));
        QCOMPARE(fab.property("tone").toString(), QStringLiteral("primary"));
        fab.setTone(FloatingActionButton::Tone::Stop);
        QCOMPARE(fab.tone(), FloatingActionButton::Tone::Stop);
        QCOMPARE(fab.property("tone").toString(), QStringLiteral("stop"));
    }

    // Every failure an action can throw ends in the snack bar, with the
    // caller's prefix; nothing escapes.
    void runShowingErrorCatchesAndTells_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("completes") << 0 << QString();
        QTest::newRow("store error") << 1 << QStringLiteral("Could not save: disk full");
        QTest::newRow("other std::exception") << 2 << QStringLiteral("Could not save: std::bad_alloc");
    }
    void runShowingErrorCatchesAndTells() {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        Page page(QStringLiteral("Meetings"));
        bool ran = false;
        const bool ok = page.runShowingError(
            [&] {
                ran = true;
                if (kind == 1) throw AppError(QStringLiteral("disk full"));
                if (kind == 2) throw std::bad_alloc();
            },
            QStringLiteral("Could not save: "));
        QVERIFY(ran);
        QCOMPARE(ok, kind == 0);
        QCOMPARE(page.snackBar()->text(), shown);
    }

    void largeTextReachesChildrenAddedLater() {
        QWidget screen;
        auto* before = new QLabel(QStringLiteral("before"), &screen);
        textscale::apply(&screen);
        auto* after = new QLabel(QStringLiteral("after"), &screen);
        const qreal normal = QApplication::font().pointSizeF();
        QCOMPARE(screen.font().pointSizeF(), normal * 1.25);
        QCOMPARE(before->font().pointSizeF(), normal * 1.25);
        QCOMPARE(after->font().pointSizeF(), normal * 1.25);
    }

    // One day: the limits hold and Enter on the calendar picks the day. A
    // span: its last day follows the first, so it is never reversed.
    void datePickerPicksADayOrASpan() {
        DatePickerDialog day(QStringLiteral("Pick date"), QDate(2026, 3, 11), QDate(2026, 1, 1), QDate(2026, 12, 31));
        QVERIFY(!day.endCalendar());
        day.setDate(QDate(2027, 5, 1));
        QCOMPARE(day.chosenDate(), QDate(2026, 12, 31));
        QSignalSpy accepted(&day, &QDialog::accepted);
        day.show();
        QTest::keyClick(day.calendar(), Qt::Key_Return);
        QCOMPARE(accepted.size(), 1);

        DatePickerDialog span(QStringLiteral("Select date range"), DateSpan{QDate(2026, 3, 2), QDate(2026, 3, 8)},
                              QDate(2026, 1, 1), QDate(2026, 12, 31));
        span.calendar()->setSelectedDate(QDate(2026, 3, 20));
        QCOMPARE(span.chosenSpan().start, QDate(2026, 3, 20));
        QCOMPARE(span.chosenSpan().end, QDate(2026, 3, 20));
        QCOMPARE(span.endCalendar()->minimumDate(), QDate(2026, 3, 20));
    }

    // Two month calendars side by side, in the app's look, are wider than
    // the two thirds of an 800 px screen a new window gets; the span dialog
    // still shows them whole. (Last: the look stays for the program.)
    void spanPickerShowsBothCalendarsWhole() {
        theme::apply(*qApp);
        DatePickerDialog span(QStringLiteral("Export meetings"), DateSpan{QDate(2026, 3, 2), QDate(2026, 3, 8)},
                              QDate(2000, 1, 1), QDate(2100, 1, 1));
        span.show();
        QVERIFY(QTest::qWaitForWindowExposed(&span));
        const QSize screen = span.screen()->availableGeometry().size();
        QVERIFY2(span.sizeHint().width() > screen.width() * 2 / 3, "the case this guards needs a small screen");
        for (QCalendarWidget* c : {span.calendar(), span.endCalendar()})
            QVERIFY2(c->width() >= c->sizeHint().width(), qPrintable(QString::number(c->width())));
        QVERIFY(span.width() <= screen.width());
    }
};

QTEST_MAIN(TestSharedWidgets)
#include "tst_sharedwidgets.moc"
