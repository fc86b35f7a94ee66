/*
 * Drives the calendar import and export card with mouse clicks and checks the stored meetings, the
 * snack bar, the scheduled reminders and the written files. A fresh context with a fixed clock, a
 * reminder engine and a screen stack are built before each test and taken down in dependency order
 * after it. A click that opens a modal dialog does not return until the dialog is answered, so a
 * test first arms answerNext and then clicks. File choices come from a fake: a test sets the path
 * to answer with and reads back the suggested name and filter.
 */
#include "../meetings/fakenotifications.h"
#include "ical/calendarcard.h"
#include "icsfixtures.h"
#include "meetings/meetingreminderengine.h"
#include "meetings/notificationservice.h"
#include "model/storenames.h"
#include "raw_data/settingspage.h"
#include "support/tempstores.h"
#include "ui/bignavbutton.h"
#include "ui/confirmdialog.h"
#include "ui/datepickerdialog.h"
#include "ui/page.h"
#include "ui/screenstack.h"
#include "ui/snackbar.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Answers the next modal dialog of type D once it is open, and hands it to
// look first.
template <class D>
void answerNext(bool accept, std::function<void(D*)> look = {}) {
    // Has no parent and frees itself after the one dialog it answers, so it must be armed once per
    // expected dialog.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, accept, look] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        // Keeps polling every 10 ms until a D is the active modal widget; with no modal widget
        // open, the cast of null gives null too.
        if (!dialog) return;
        // Stopped before look and the click run, since a further tick during them would answer
        // twice.
        timer->stop();
        timer->deleteLater();
        // Runs while the dialog is still open. A failed QCOMPARE inside look returns from look
        // alone, so the dialog is still clicked and the test does not hang.
        if (look) look(dialog);
        QTest::mouseClick(accept ? dialog->confirmButton() : dialog->cancelButton(), Qt::LeftButton);
    });
    timer->start();
}
}  // namespace

class TestCalendarCard : public QObject {
    Q_OBJECT

    std::unique_ptr<ScreenContext> m_ctx;
    // The facility and the service outlive a single test, so init clears the recorded calls and
    // attaches the service to the new clock.
    FakeFacility m_facility;
    NotificationService m_notifications;
    std::unique_ptr<MeetingReminderEngine> m_engine;
    std::unique_ptr<ScreenStack> m_stack;
    Page* m_page = nullptr;
    CalendarCard* m_card = nullptr;

    // Empty while no snack bar is showing, so comparing with QString() proves that nothing was
    // said.
    QString snack() const { return m_page->snackBar()->isShowing() ? m_page->snackBar()->text() : QString(); }
    Store& meetings() { return m_ctx->stores.open(storenames::MeetingItems); }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        // The stamped file names and the offered spans below are worked out from this instant.
        m_ctx = std::make_unique<ScreenContext>(utcAt("2027-02-26 12:00"));
        m_facility.calls.clear();
        m_notifications.attach(&m_facility, &m_ctx->clock);
        m_engine = std::make_unique<MeetingReminderEngine>();
        m_engine->start(m_ctx->stores, m_ctx->clock);
        m_stack = std::make_unique<ScreenStack>();
        m_page = new Page(QStringLiteral("Import/Export & Wipe Data"));
        m_card = new CalendarCard(m_ctx->context, *m_page, m_notifications, m_engine.get(), m_page->content());
        m_page->contentLayout()->addWidget(m_card);
        m_stack->push(m_page);
        m_stack->resize(1280, 800);
        m_stack->show();
        // The clicks and the search for the active modal widget need a window that is really on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_stack.get()));
    }
    void cleanup() {
        // The stack goes first, as the card on its page was given the engine and the context. The
        // engine is then detached while the stores and clock it was started with still exist.
        m_stack.reset();
        m_engine->detach();
        m_engine.reset();
        m_ctx.reset();
    }

    // The card asks before it writes: the question names what changes;
    // cancelling leaves the meetings alone, confirming imports them with
    // their reminders and says so.
    void importAsksThenWrites() {
        // This one answer serves both import clicks below.
        m_ctx->fileDialogs.answerWith(icsFixturePath(QStringLiteral("dst_weekly_vtimezone.ics")));
        QCOMPARE(m_card->buttons().size(), 4);
        BigNavButton* import = m_card->buttons().at(0);
        QCOMPARE(import->text(), QStringLiteral("Import calendar (.ics)"));

        QString asked;
        answerNext<ConfirmDialog>(false, [&](ConfirmDialog* d) {
            asked = d->message();
            QCOMPARE(d->windowTitle(), QStringLiteral("Import calendar"));
            QCOMPARE(d->confirmButton()->text(), QStringLiteral("Import"));
        });
        QTest::mouseClick(import, Qt::LeftButton);
        QVERIFY2(asked.startsWith(QStringLiteral("New meetings: 7\nUpdated meetings: 0\nFrom 1 Mar 2027 10:00")),
                 qPrintable(asked));
        // After Cancel the store, the snack bar and the reminder facility must be untouched, which
        // shows that the question comes before the first write.
        QCOMPARE(meetings().length(), 0);
        QCOMPARE(snack(), QString());
        QVERIFY(m_facility.idsOf("schedule").isEmpty());

        answerNext<ConfirmDialog>(true);
        QTest::mouseClick(import, Qt::LeftButton);
        QCOMPARE(meetings().length(), 7);
        QCOMPARE(snack(), QStringLiteral("Calendar imported: 7 new, 0 updated."));
        // Seven meetings with reminders at 15, 10 and 5 minutes before give 7 x 3 = 21.
        QCOMPARE(m_facility.idsOf("schedule").size(), 21);
        QVERIFY(m_engine->hasUpcoming());
    }

    // A file that is not iCalendar is refused on the snack bar without a question.
    void invalidFileIsRefusedWithoutAQuestion() {
        m_ctx->fileDialogs.answerWith(icsFixturePath(QStringLiteral("not_icalendar.ics")));
        // No answer is armed here, so a question opened by mistake would block this click.
        QTest::mouseClick(m_card->buttons().at(0), Qt::LeftButton);
        QVERIFY(snack().startsWith(QStringLiteral("Calendar import failed: This is not an iCalendar file")));
        QCOMPARE(meetings().length(), 0);
    }

    // The exports go through the file dialog with the iCalendar type and a
    // stamped name; the span exports first ask for their days.
    void exportsSaveThroughTheDialog() {
        // With the clock at 26 February, m1 on 1 March falls inside the next 30 days and m2 on 1
        // June outside them, which tells the span export from the full one.
        meetings().put("m1", Value(ValueMap{{"id", "m1"},
                                            {"title", "Soon"},
                                            {"startMs", utcMs("2027-03-01 09:00")},
                                            {"endMs", utcMs("2027-03-01 10:00")}}));
        meetings().put("m2", Value(ValueMap{{"id", "m2"},
                                            {"title", "Later"},
                                            {"startMs", utcMs("2027-06-01 09:00")},
                                            {"endMs", utcMs("2027-06-01 10:00")}}));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.ics"));
        m_ctx->fileDialogs.answerWith(path);
        QCOMPARE(m_card->buttons().at(1)->text(), QStringLiteral("Export all meetings (.ics)"));
        QTest::mouseClick(m_card->buttons().at(1), Qt::LeftButton);
        QCOMPARE(m_ctx->fileDialogs.suggested, QStringLiteral("meetings_20270226_120000.ics"));
        QCOMPARE(m_ctx->fileDialogs.filter, QStringLiteral("iCalendar (*.ics)"));
        QCOMPARE(snack(), QStringLiteral("Calendar exported."));
        QByteArray written = readWholeFile(path);
        QVERIFY(written.startsWith("BEGIN:VCALENDAR\r\n"));
        QVERIFY(written.contains("SUMMARY:Soon") && written.contains("SUMMARY:Later"));

        // Meetings of a span: the next 30 days are offered.
        DateSpan offered;
        answerNext<DatePickerDialog>(true, [&](DatePickerDialog* d) { offered = d->chosenSpan(); });
        QTest::mouseClick(m_card->buttons().at(2), Qt::LeftButton);
        // Both ends count: 26 to 28 February is 3 days and 1 to 27 March is 27, together 30.
        QCOMPARE(offered.start, QDate(2027, 2, 26));
        QCOMPARE(offered.end, QDate(2027, 3, 27));
        // The same path is written again, so the missing "Later" also shows that the old contents
        // were replaced.
        written = readWholeFile(path);
        QVERIFY(written.contains("SUMMARY:Soon"));
        QVERIFY(!written.contains("SUMMARY:Later"));

        // Traces of the earlier exports are removed, or the two checks after the cancel would see
        // the old name and file.
        QFile::remove(path);
        m_ctx->fileDialogs.suggested.clear();
        answerNext<DatePickerDialog>(false);
        QTest::mouseClick(m_card->buttons().at(3), Qt::LeftButton);
        QCOMPARE(m_ctx->fileDialogs.suggested, QString());  // cancelled at the span
        QVERIFY(!QFileInfo::exists(path));

        answerNext<DatePickerDialog>(true, [&](DatePickerDialog* d) { offered = d->chosenSpan(); });
        QTest::mouseClick(m_card->buttons().at(3), Qt::LeftButton);
        // Seven days counting both ends, and ending today, where the meetings span starts today.
        QCOMPARE(offered.start, QDate(2027, 2, 20));
        QCOMPARE(offered.end, QDate(2027, 2, 26));
        QCOMPARE(m_ctx->fileDialogs.suggested, QStringLiteral("time_entries_20270226_120000.ics"));
        // This test stores no time entries, yet a calendar is still written.
        QVERIFY(readWholeFile(path).startsWith("BEGIN:VCALENDAR\r\n"));
    }

    // On the Import/Export screen the card sits above the wipe, and its
    // buttons follow the window width as the others do.
    void cardOnTheImportExportScreen() {
        // This page brings its own card, so the checks use calendarCard() and not m_card, which
        // sits on the page pushed by init.
        auto* settings = new SettingsPage(m_ctx->context);
        m_stack->push(settings);
        // Positions mean little until the pushed page has been shown.
        QTRY_VERIFY(settings->isVisible());
        CalendarCard* card = settings->calendarCard();
        QVERIFY(card);
        QCOMPARE(card->findChildren<QLabel*>(QStringLiteral("DataCardHeading")).first()->text(),
                 QStringLiteral("Calendar (iCalendar):"));
        // mapTo brings both origins into the page's coordinates; y values relative to different
        // parents could not be compared.
        QVERIFY(card->mapTo(settings, QPoint()).y() < settings->wipeButton()->mapTo(settings, QPoint()).y());
        QVERIFY(card->mapTo(settings, QPoint()).y() > settings->buttons().at(6)->mapTo(settings, QPoint()).y());
        for (int width : {899, 900}) {
            // Both widths are set in turn on the same page, so the buttons must follow a later
            // change as well as the first.
            settings->applyWindowWidth(width);
            for (BigNavButton* b : card->buttons()) QCOMPARE(b->height(), BigNavButton::heightFor(width));
        }
    }
};

// Widgets need a QApplication, which QTEST_MAIN creates. The moc include follows because the
// Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestCalendarCard)
#include "tst_calendarcard.moc"
