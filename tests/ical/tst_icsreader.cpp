/*
 * Checks what IcsReader makes of iCalendar bytes: the events, the counts of what was skipped, the
 * refusals with their reasons, and the errors that reject a whole file. Every read takes a "now",
 * which opens a 90-day window for repeating events, so expected occurrences depend on it as much
 * as on the file. Helpers sort the events by start and write the starts as UTC stamps, which keeps
 * the series tables readable. An unusable event ends up in the refused list, while an unusable
 * file throws IcsError, which readError turns into text.
 */
#include "ical/icsreader.h"
#include "icsfixtures.h"
#include "platform/localzone.h"

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {
// Three days before the weekly series begins. The window from here runs to 27 May, past the last
// expected occurrence on 19 April.
const QDateTime BeforeSeries = utcAt("2027-02-26 12:00");

// Works on a copy, so r.events keeps the reader's order. Events with equal starts stay in that
// order as well.
std::vector<IcsEvent> byStart(std::vector<IcsEvent> events) {
    std::stable_sort(events.begin(), events.end(),
                     [](const IcsEvent& a, const IcsEvent& b) { return a.startMs < b.startMs; });
    return events;
}

QStringList starts(const std::vector<IcsEvent>& events) {
    QStringList out;
    for (const IcsEvent& e : byStart(events)) out << IcsReader::utcStamp(e.startMs);
    return out;
}

// An empty result means the bytes were accepted. Other exception types are not caught and fail the
// test.
QString readError(const QByteArray& bytes) {
    try {
        IcsReader::read(bytes, BeforeSeries);
    } catch (const IcsError& e) {
        return e.message();
    }
    return QString();
}
}  // namespace

class TestIcsReader : public QObject {
    Q_OBJECT
private slots:
    // BOM, CRLF, LF and folded lines (one fold inside a multi-byte character)
    // all read as the same event, its text values unescaped.
    void lineFormsReadAlike_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("BOM and CRLF") << "crlf_bom.ics";
        QTest::newRow("LF") << "lf.ics";
        QTest::newRow("folded") << "folded.ics";
    }
    void lineFormsReadAlike() {
        QFETCH(QString, file);
        const IcsReadResult r = IcsReader::read(icsFixture(file), BeforeSeries);
        QCOMPARE(r.events.size(), size_t(1));
        const IcsEvent& e = r.events.front();
        QCOMPARE(e.uid, QStringLiteral("review-1@example.org"));
        // A single event has no recurrence id; occurrences of a series carry one.
        QCOMPARE(e.recurrenceId, QString());
        QCOMPARE(e.title, QStringLiteral("Budget review \u2013 Q1"));
        QCOMPARE(e.location, QStringLiteral("Caf\u00e9 Lumi\u00e8re, 2nd floor"));
        QCOMPARE(e.notes, QStringLiteral("Bring the figures.\nAnd the slides."));
        QCOMPARE(e.startMs, utcMs("2027-03-04 14:00"));
        QCOMPARE(e.endMs, utcMs("2027-03-04 15:00"));
        QVERIFY(r.refused.isEmpty());
    }

    // A weekly 10:00 in London stays at 10:00 on the wall clock when the
    // clocks go forward on 28 March, whether the zone comes from the file's
    // VTIMEZONE or, without one, from the system's zone database. EXDATE,
    // RDATE, UNTIL and a moved occurrence are honoured.
    void seriesCrossesDaylightSaving_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("expectedStarts");
        QTest::addColumn<qint64>("minutes");
        // 10:00 in London is 10:00Z until 22 March and 09:00Z from 29 March. 15 March is left out,
        // 22 March was moved to 11:00Z, and 31 March at 14:00Z is an extra date off the weekly
        // pattern.
        QTest::newRow("VTIMEZONE, from before the series")
            << "dst_weekly_vtimezone.ics" << BeforeSeries
            << QStringList{"20270301T100000Z", "20270308T100000Z", "20270322T110000Z", "20270329T090000Z",
                           "20270331T140000Z", "20270405T090000Z", "20270412T090000Z"}
            << qint64(30);
        // Starting on 20 March drops the occurrences of 1 and 8 March and leaves the others as
        // they were.
        QTest::newRow("VTIMEZONE, from inside the series")
            << "dst_weekly_vtimezone.ics" << utcAt("2027-03-20 00:00")
            << QStringList{"20270322T110000Z", "20270329T090000Z", "20270331T140000Z", "20270405T090000Z",
                           "20270412T090000Z"}
            << qint64(30);
        // Six weekly starts from 15 March end on 19 April. In the row after this one, 90 days from
        // 7 January end on 7 April, so 5 April is kept and 12 April is not.
        QTest::newRow("TZID only, COUNT") << "tzid_without_vtimezone.ics" << BeforeSeries
                                          << QStringList{"20270315T100000Z", "20270322T100000Z", "20270329T090000Z",
                                                         "20270405T090000Z", "20270412T090000Z", "20270419T090000Z"}
                                          << qint64(15);
        // Only what starts in the 90 days from now.
        QTest::newRow("TZID only, window ends")
            << "tzid_without_vtimezone.ics" << utcAt("2027-01-07 00:00")
            << QStringList{"20270315T100000Z", "20270322T100000Z", "20270329T090000Z", "20270405T090000Z"}
            << qint64(15);
    }
    void seriesCrossesDaylightSaving() {
        QFETCH(QString, file);
        QFETCH(QDateTime, now);
        QFETCH(QStringList, expectedStarts);
        QFETCH(qint64, minutes);
        const IcsReadResult r = IcsReader::read(icsFixture(file), now);
        QCOMPARE(starts(r.events), expectedStarts);
        for (const IcsEvent& e : r.events) {
            // The length must hold across the clock change: an end converted with the wrong offset
            // would be an hour out.
            QCOMPARE(e.endMs - e.startMs, minutes * 60'000);
            QVERIFY(!e.recurrenceId.isEmpty());
        }
    }

    // Each occurrence is known by its original start: the moved one keeps
    // the recurrence id of the slot it was moved from.
    void occurrencesCarryTheirOriginalStart() {
        const IcsReadResult r = IcsReader::read(icsFixture("dst_weekly_vtimezone.ics"), BeforeSeries);
        QStringList ids;
        for (const IcsEvent& e : byStart(r.events)) {
            QCOMPARE(e.uid, QStringLiteral("weekly-sync@example.org"));
            ids << e.recurrenceId;
        }
        // The third id reads 10:00Z although that occurrence starts at 11:00Z. A later import
        // needs this fixed id to find the meeting again after a move.
        QCOMPARE(ids, (QStringList{"20270301T100000Z", "20270308T100000Z", "20270322T100000Z", "20270329T090000Z",
                                   "20270331T140000Z", "20270405T090000Z", "20270412T090000Z"}));
        // Copied into a value on purpose: byStart returns a temporary vector, and a reference into
        // it would dangle after this line.
        const IcsEvent moved = byStart(r.events).at(2);
        QCOMPARE(moved.title, QStringLiteral("Weekly sync (moved)"));
        QCOMPARE(byStart(r.events).at(0).alarmMinutes, std::optional<int>(20));
        // The moved occurrence has no alarm of its own and does not take over the 20 minutes of
        // the series.
        QCOMPARE(moved.alarmMinutes, std::optional<int>());
    }

    void seriesOutsideTheWindowIsCounted() {
        // By 1 June the last occurrence, on 12 April, is over. The series is counted once, not
        // once per occurrence.
        const IcsReadResult r = IcsReader::read(icsFixture("dst_weekly_vtimezone.ics"), utcAt("2027-06-01 00:00"));
        QVERIFY(r.events.empty());
        QCOMPARE(r.seriesOutsideWindow, 1);
    }

    void unknownTzidIsRefusedWithItsReason() {
        const IcsReadResult r = IcsReader::read(icsFixture("tzid_without_vtimezone.ics"), BeforeSeries);
        // The same file also holds the readable series used above, so an unknown zone costs just
        // the event that names it, which is not placed in a guessed zone.
        QCOMPARE(r.refused.size(), 1);
        QCOMPARE(r.refused.first().event, QStringLiteral("Rover check"));
        QVERIFY2(r.refused.first().reason.contains(QStringLiteral("Mars/Olympus_Mons")),
                 qPrintable(r.refused.first().reason));
    }

    // Floating times are the local wall clock; all-day and cancelled events
    // are counted and left out; an event without UID gets a stable one.
    void floatingAllDayCancelledAndMissingUid() {
        const IcsReadResult r = IcsReader::read(icsFixture("mixed.ics"), BeforeSeries);
        QCOMPARE(r.allDaySkipped, 1);
        QCOMPARE(r.cancelledSkipped, 1);
        QCOMPARE(r.events.size(), size_t(2));
        const IcsEvent& lunch = r.events.at(0);
        // Built with the machine's own zone, so the check holds wherever the test runs.
        QCOMPARE(lunch.startMs, localDateTime(QDate(2027, 3, 5), QTime(12, 0)).toMSecsSinceEpoch());
        QCOMPARE(lunch.endMs, localDateTime(QDate(2027, 3, 5), QTime(13, 0)).toMSecsSinceEpoch());
        const IcsEvent& noUid = r.events.at(1);
        QVERIFY(noUid.uid.startsWith(QStringLiteral("no-uid-")));
        QCOMPARE(noUid.endMs, noUid.startMs);  // no DTEND and no DURATION
        // Read with another "now" to show that the made-up UID does not depend on the time of
        // reading; otherwise a second import would add the meeting again.
        const IcsReadResult again = IcsReader::read(icsFixture("mixed.ics"), utcAt("2027-01-01 00:00"));
        QCOMPARE(again.events.at(1).uid, noUid.uid);
    }

    // Broken events are refused one by one with their reason; the rest of
    // the file still reads.
    void invalidEventsAreRefusedNotFatal() {
        const IcsReadResult r = IcsReader::read(icsFixture("invalid_dates.ics"), BeforeSeries);
        QCOMPARE(r.events.size(), size_t(1));
        QCOMPARE(r.events.front().title, QStringLiteral("Fine"));
        QStringList reasons;
        // Joined with the event's name, so the list also checks that each reason belongs to the
        // right event and that file order is kept.
        for (const IcsRefusal& x : r.refused) reasons << x.event + QStringLiteral(": ") + x.reason;
        QCOMPARE(reasons, (QStringList{
                              "Thirteenth month: its DTSTART is not a valid date",
                              "Thirtieth of February: its DTSTART is not a valid date",
                              "No start: it has no valid DTSTART",
                              "Backwards: it ends before it starts",
                              "Every second: it repeats more than 1000 times in the next 90 days",
                          }));
    }

    // Whole files that are refused before anything is used.
    void hostileFilesAreRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("not iCalendar") << icsFixture("not_icalendar.ics") << "does not begin with BEGIN:VCALENDAR";
        QTest::newRow("empty") << QByteArray() << "does not begin with BEGIN:VCALENDAR";
        // The length is given because a NUL would otherwise end the literal: 17 bytes of header
        // line and 3 binary bytes make 20.
        QTest::newRow("binary") << QByteArray("BEGIN:VCALENDAR\r\n\0\1\2", 20) << "binary data";
        QTest::newRow("deeply nested") << icsFixture("deep_nesting.ics") << "more than 8 levels deep";
        // A line break followed by a space continues the line, so each piece unfolds to BEGIN:X.
        // The raw bytes do not show that word, and the depth of 20 appears only after unfolding.
        QTest::newRow("nesting hidden by folding")
            << QByteArray("BEGIN:VCALENDAR\r\n").append(QByteArray("BEG\r\n IN:X\r\n").repeated(20))
            << "more than 8 levels deep";
        QByteArray many("BEGIN:VCALENDAR\r\n");
        // One event more than the limit of 5000.
        many += QByteArray("BEGIN:VEVENT\r\nDTSTART:20270301T100000Z\r\nEND:VEVENT\r\n").repeated(5001);
        many += "END:VCALENDAR\r\n";
        QTest::newRow("too many events") << many << "more than 5000 events";
        QByteArray huge("BEGIN:VCALENDAR\r\nX-FILL:");
        // The filler alone has the permitted size, so the 24 bytes before it take the total over
        // the limit.
        huge += QByteArray(IcsReader::MaxFileBytes, 'a');
        QTest::newRow("huge") << huge << "larger than 20 MB";
    }
    void hostileFilesAreRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString error = readError(bytes);
        // If the bytes were accepted, error is empty and this fails, since every row expects some
        // text.
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    // Many events of many occurrences each would make too many meetings.
    void tooManyResultsAreRefused() {
        QByteArray text("BEGIN:VCALENDAR\r\n");
        // Daily from 1 March to the end of the window on 27 May makes 88 occurrences, and 60 x 88
        // = 5280. Neither the limit of 5000 events nor that of 1000 repeats is reached, so the
        // total alone causes the refusal.
        for (int i = 0; i < 60; ++i)
            text += QByteArrayLiteral("BEGIN:VEVENT\r\nUID:") + QByteArray::number(i) +
                    "\r\nDTSTART:20270301T100000Z\r\nRRULE:FREQ=DAILY\r\nEND:VEVENT\r\n";
        text += "END:VCALENDAR\r\n";
        QVERIFY2(readError(text).contains(QStringLiteral("more than 5000 meetings")), qPrintable(readError(text)));
    }
};

QTEST_GUILESS_MAIN(TestIcsReader)
#include "tst_icsreader.moc"
