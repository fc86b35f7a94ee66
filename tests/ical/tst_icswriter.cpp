/*
 * Tests calendar text written by IcsWriter by parsing it again with libical, and in the meeting
 * round trip also by reading it with IcsReader. Stored records are built by meeting() or by a
 * local lambda, put under keys and written with the fixed Now. The text then goes to Parsed, whose
 * events() gives the VEVENTs to look into with propertyText() or libical's own getters. Parsed
 * owns the component tree, so the pointers taken from it hold only while it lives.
 */
#include "ical/icsreader.h"
#include "ical/icswriter.h"
#include "icsfixtures.h"
#include "model/appointmentmodel.h"
#include "model/taskcategory.h"
#include "platform/instant.h"

#include <libical/ical.h>
#include <QTest>
#include <memory>

namespace {
// Handed to the writer as the current time, so the expected DTSTAMP can be spelled out as
// 20270226T120000Z.
const QDateTime Now = utcAt("2027-02-26 12:00");

using Keyed = IcsWriter::Keyed;

// Takes the extra pairs by value so that they can be moved. They are appended after the four base
// keys, not merged with them, so a caller should not pass one of those keys again.
Value meeting(const QString& id, const char* start, const char* end, ValueMap more = {}) {
    ValueMap m{{"id", id}, {"title", "Review"}, {"startMs", utcMs(start)}, {"endMs", utcMs(end)}};
    for (auto& kv : more) m.push_back(std::move(kv));
    return Value(std::move(m));
}

// The VEVENTs of written text, parsed by libical.
struct Parsed {
    // libical builds its own tree from the text, so a temporary QByteArray is enough here. Text
    // that cannot be parsed leaves root null.
    explicit Parsed(const QByteArray& text) : root(icalparser_parse_string(text.constData())) {}
    ~Parsed() {
        if (root) icalcomponent_free(root);
    }
    // Lists the VEVENTs directly under root in the order they were written, which is what lets the
    // tests check sorting by index. The walk uses an iterator kept inside root, so first and next
    // belong together. The returned pointers are borrowed.
    std::vector<icalcomponent*> events() const {
        std::vector<icalcomponent*> out;
        for (icalcomponent* e = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); e;
             e = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT))
            out.push_back(e);
        return out;
    }
    icalcomponent* root;
};

// Gives the value as it stands in iCalendar text, where commas and line breaks are still escaped.
// That suits times, versions and triggers; for free text such as a location or description the
// tests use libical's getters, which return it unescaped. A missing property gives a null string.
QString propertyText(icalcomponent* e, icalproperty_kind kind) {
    icalproperty* p = icalcomponent_get_first_property(e, kind);
    return p ? QString::fromUtf8(icalproperty_get_value_as_string(p)) : QString();
}
}  // namespace

class TestIcsWriter : public QObject {
    Q_OBJECT
private slots:
    // What libical reads back is what was stored: times in UTC, texts with
    // their commas, line breaks and accents, UIDs, alarms.
    void meetingsRoundTrip() {
        // Six records, of which four are to be written. Record 2 starts a day before record 1, so
        // the output order must come from the start time and not from the key. Record 5 has no
        // startMs and record 6 is not a map, and both are passed over without an error.
        const Keyed stored{
            {"1", meeting("1", "2027-03-02 09:00", "2027-03-02 10:30",
                          {{"location", "Caf\u00e9, Room 2"},
                           {"notes", "Agenda:\nbudget; staffing"},
                           {"reminderMinutesBefore", 30}})},
            {"2", meeting("2", "2027-03-01 08:00", "2027-03-01 08:15", {{"remindersEnabled", false}})},
            {"3", meeting("3", "2027-03-03 08:00", "2027-03-03 08:15",
                          {{"icalUid", "weekly-sync@example.org"}, {"icalRecurrenceId", "20270303T080000Z"}})},
            {"4", meeting("4", "2027-03-04 08:00", "2027-03-04 08:15", {{"reminderMinutesBefore", 3}})},
            {"5", Value(ValueMap{{"id", "5"}, {"title", "Never started"}})},  // no start: not a meeting
            {"6", Value("not a map")},
        };
        const QByteArray text = IcsWriter::meetings(stored, Now, IcsSpan{});
        // iCalendar lines end in CR LF, not in a bare line feed.
        QVERIFY(text.contains("\r\n"));
        Parsed parsed(text);
        QVERIFY(parsed.root);
        QCOMPARE(propertyText(parsed.root, ICAL_VERSION_PROPERTY), QStringLiteral("2.0"));
        QCOMPARE(propertyText(parsed.root, ICAL_PRODID_PROPERTY), IcsWriter::ProductId);
        const auto events = parsed.events();
        // A failed QCOMPARE leaves the test function, so the fixed indexes 0 to 3 below are
        // reached only when there are four events.
        QCOMPARE(events.size(), size_t(4));

        // By start: 2, 1, 3, 4.
        QCOMPARE(QString::fromUtf8(icalcomponent_get_uid(events[0])), QStringLiteral("2@plumwick"));
        // With reminders switched off the meeting gets no VALARM at all.
        QVERIFY(!icalcomponent_get_first_component(events[0], ICAL_VALARM_COMPONENT));

        icalcomponent* review = events[1];
        QCOMPARE(QString::fromUtf8(icalcomponent_get_uid(review)), QStringLiteral("1@plumwick"));
        QCOMPARE(QString::fromUtf8(icalcomponent_get_location(review)), QStringLiteral("Caf\u00e9, Room 2"));
        QCOMPARE(QString::fromUtf8(icalcomponent_get_description(review)), QStringLiteral("Agenda:\nbudget; staffing"));
        QCOMPARE(propertyText(review, ICAL_DTSTART_PROPERTY), QStringLiteral("20270302T090000Z"));
        QCOMPARE(propertyText(review, ICAL_DTEND_PROPERTY), QStringLiteral("20270302T103000Z"));
        // The stamp is the time passed in, not the machine's clock, which keeps the text the same
        // from run to run.
        QCOMPARE(propertyText(review, ICAL_DTSTAMP_PROPERTY), QStringLiteral("20270226T120000Z"));
        icalcomponent* alarm = icalcomponent_get_first_component(review, ICAL_VALARM_COMPONENT);
        QVERIFY(alarm);
        QCOMPARE(propertyText(alarm, ICAL_ACTION_PROPERTY), QStringLiteral("DISPLAY"));
        // A negative duration lies before the start, so 30 in reminderMinutesBefore becomes
        // -PT30M.
        QCOMPARE(propertyText(alarm, ICAL_TRIGGER_PROPERTY), QStringLiteral("-PT30M"));

        // An imported meeting too is known by its own id.
        QCOMPARE(QString::fromUtf8(icalcomponent_get_uid(events[2])), QStringLiteral("3@plumwick"));
        // RECURRENCE-ID marks one occurrence of the series that shares its UID. With the UID
        // written as 3@plumwick there is no such series, so the stored icalRecurrenceId must stay
        // out as well.
        QVERIFY(!icalcomponent_get_first_property(events[2], ICAL_RECURRENCEID_PROPERTY));
        // A first reminder below the smallest step raises none.
        QVERIFY(!icalcomponent_get_first_component(events[3], ICAL_VALARM_COMPONENT));

        // The reader takes back the same instants, texts and alarm.
        const IcsReadResult back = IcsReader::read(text, Now);
        // The reader is expected to keep the written order, so index 1 is again the meeting stored
        // under key 1 and the last event is number 4.
        QCOMPARE(back.events.size(), size_t(4));
        const IcsEvent& e = back.events.at(1);
        QCOMPARE(e.startMs, utcMs("2027-03-02 09:00"));
        QCOMPARE(e.endMs, utcMs("2027-03-02 10:30"));
        QCOMPARE(e.title, QStringLiteral("Review"));
        QCOMPARE(e.notes, QStringLiteral("Agenda:\nbudget; staffing"));
        // The trigger -PT30M comes back as a positive count of minutes before the start.
        QCOMPARE(e.alarmMinutes, std::optional<int>(30));
        QCOMPARE(back.events.back().uid, QStringLiteral("4@plumwick"));
        // QString compares null and empty as equal, so this accepts either for an event without a
        // recurrence id.
        QCOMPARE(back.events.back().recurrenceId, QString());
    }

    // A bound of -1 means an open end. The three meetings start at 09:00 on 1, 2 and 3 March, and
    // both bounded rows put their limit exactly on one of these starts to pin down which side it
    // falls on.
    void meetingSpan_data() {
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        QTest::addColumn<int>("count");
        QTest::newRow("everything") << qint64(-1) << qint64(-1) << 3;
        // b starts exactly at the bound and counts, so b and c remain; an exclusive bound would
        // leave 1.
        QTest::newRow("from, inclusive") << utcMs("2027-03-02 09:00") << qint64(-1) << 2;
        // c starts exactly at the bound and is left out, so a and b remain; an inclusive bound
        // would give 3.
        QTest::newRow("to, exclusive") << qint64(-1) << utcMs("2027-03-03 09:00") << 2;
        QTest::newRow("nothing") << utcMs("2028-01-01 00:00") << qint64(-1) << 0;
    }
    void meetingSpan() {
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        QFETCH(int, count);
        const Keyed stored{{"a", meeting("a", "2027-03-01 09:00", "2027-03-01 10:00")},
                           {"b", meeting("b", "2027-03-02 09:00", "2027-03-02 10:00")},
                           {"c", meeting("c", "2027-03-03 09:00", "2027-03-03 10:00")}};
        // The bounds are filled in only for values from 0 up, so the first row runs with the same
        // open span as IcsSpan{}.
        IcsSpan span;
        if (from >= 0) span.fromMs = from;
        if (to >= 0) span.toMs = to;
        Parsed parsed(IcsWriter::meetings(stored, Now, span));
        // The row that matches no meeting must still yield a calendar that parses, just one
        // without events.
        QVERIFY(parsed.root);
        QCOMPARE(int(parsed.events().size()), count);
    }

    // A meeting record whose keys hold the wrong kind of value stops the
    // export with its reason rather than writing something else.
    void damagedMeetingFailsTheExport() {
        // A startMs that is present but holds text is an error, while a record with no startMs is
        // skipped, as record 5 shows in meetingsRoundTrip.
        const Keyed stored{{"x", Value(ValueMap{{"id", "x"}, {"startMs", "soon"}})}};
        QVERIFY_THROWS_EXCEPTION(AppError, IcsWriter::meetings(stored, Now, IcsSpan{}));
    }

    // Time entries carry the day calendar's label, the task's name and the note.
    void entriesCarryLabelTaskAndNote() {
        // Entries refer to the ids t1, s1 and a1, while the written summary must show the names,
        // so the writer has to look them up in this list.
        auto task = std::make_shared<TaskCategory>(
            QStringLiteral("Research"), QStringLiteral("t1"), std::nullopt,
            QList<SubTaskItem>{SubTaskItem(QStringLiteral("Writing"), QStringLiteral("s1"))},
            QList<ActivityTag>{ActivityTag(QStringLiteral("Drafting"), QStringLiteral("a1"))});
        const TaskList tasks{task};
        // Time entries are stored as AppointmentModel objects inside a Value, not as maps like the
        // meetings. Subtask and note may be absent.
        auto entry = [](const char* start, const char* end, const char* taskId, std::optional<QString> sub,
                        const char* activity, std::optional<QString> note) {
            return Value(std::make_shared<AppointmentModel>(Instant(utcMs(start)), Instant(utcMs(end)),
                                                            QString::fromLatin1(taskId), sub,
                                                            QString::fromLatin1(activity), note));
        };
        // The keys are integers here, and key 7 reappears in the UID entry-7@plumwick. Entry 8
        // names a task that is not in the list, and entry 9 lies outside the span used below.
        const Keyed entries{
            {qint64(7), entry("2027-03-01 09:00", "2027-03-01 10:00", "t1", QStringLiteral("s1"), "a1",
                              QStringLiteral("Chapter 2"))},
            {qint64(8), entry("2027-03-01 11:00", "2027-03-01 11:30", "gone", std::nullopt, "x", std::nullopt)},
            {qint64(9), entry("2027-03-05 09:00", "2027-03-05 10:00", "t1", std::nullopt, "a1", std::nullopt)},
        };
        // The span runs from midnight to the next midnight, so the entry of 5 March drops out and
        // two of three are written.
        IcsSpan firstDay{utcMs("2027-03-01 00:00"), utcMs("2027-03-02 00:00")};
        Parsed parsed(IcsWriter::entries(tasks, entries, Now, firstDay));
        const auto events = parsed.events();
        QCOMPARE(events.size(), size_t(2));
        QCOMPARE(QString::fromUtf8(icalcomponent_get_uid(events[0])), QStringLiteral("entry-7@plumwick"));
        QCOMPARE(QString::fromUtf8(icalcomponent_get_summary(events[0])),
                 QStringLiteral("Research \u2022 Writing \u2022 Drafting"));
        QCOMPARE(propertyText(events[0], ICAL_CATEGORIES_PROPERTY), QStringLiteral("Research"));
        QCOMPARE(QString::fromUtf8(icalcomponent_get_description(events[0])), QStringLiteral("Chapter 2"));
        QCOMPARE(propertyText(events[0], ICAL_DTSTART_PROPERTY), QStringLiteral("20270301T090000Z"));
        QCOMPARE(propertyText(events[0], ICAL_DTEND_PROPERTY), QStringLiteral("20270301T100000Z"));
        // When the task cannot be found, the whole label falls back to this text and the activity
        // id x does not show up in it.
        QCOMPARE(QString::fromUtf8(icalcomponent_get_summary(events[1])), QStringLiteral("Unknown Task"));
        QCOMPARE(propertyText(events[1], ICAL_CATEGORIES_PROPERTY), QStringLiteral("Unknown Task"));
        // An entry without a note gets no DESCRIPTION, rather than an empty one.
        QVERIFY(!icalcomponent_get_first_property(events[1], ICAL_DESCRIPTION_PROPERTY));
    }
};

QTEST_GUILESS_MAIN(TestIcsWriter)
#include "tst_icswriter.moc"
