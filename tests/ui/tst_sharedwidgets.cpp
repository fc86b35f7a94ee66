#include "platform/clock.h"
#include "ui/dayheaderrow.h"
#include "model/daypager.h"
#include "ui/floatingactionbutton.h"
#include "ui/icons.h"
#include "ui/page.h"
#include "ui/textscale.h"

#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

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
        if (centred) QVERIFY(qAbs(r.center().x() - page.width() / 2) <= 1);
        else QVERIFY(r.right() > page.width() - 40);
        page.resize(1000, 700);
        QTRY_VERIFY(fab->geometry().bottom() > 700 - 60);
    }

    void floatingButtonToneSelectsItsColour() {
        FloatingActionButton fab(QIcon(), QStringLiteral("Start Recording"));
        QCOMPARE(fab.property("tone").toString(), QStringLiteral("primary"));
        fab.setTone(FloatingActionButton::Tone::Stop);
        QCOMPARE(fab.tone(), FloatingActionButton::Tone::Stop);
        QCOMPARE(fab.property("tone").toString(), QStringLiteral("stop"));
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
};

QTEST_MAIN(TestSharedWidgets)
#include "tst_sharedwidgets.moc"
