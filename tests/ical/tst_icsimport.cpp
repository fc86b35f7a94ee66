/*
 * Checks how events read from iCalendar data become stored meetings. The path is the same in most
 * tests: IcsReader turns bytes into events, IcsImport::plan compares them with the store and
 * counts new, updated and unchanged ones, and apply writes the result and moves the reminders.
 * Later tests run the same path through CalendarActions, with a fake file dialog, a recorded
 * question and recorded messages. The store, the clock and the reminder engine are rebuilt for
 * each test, while the fake facility lives on and has its call log cleared.
 */
#include "../meetings/fakenotifications.h"
#include "ical/calendaractions.h"
#include "ical/icsimport.h"
#include "ical/icsreader.h"
#include "ical/icswriter.h"
#include "icsfixtures.h"
#include "meetings/meetingrecord.h"
#include "meetings/meetingreminderengine.h"
#include "meetings/meetingreminders.h"
#include "meetings/notificationservice.h"
#include "model/messagesink.h"
#include "model/storenames.h"
#include "raw_data/rawbackupservice.h"
#include "support/tempstores.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
// Keeps the shown texts in order, so a test can check both the wording and that nothing else was
// said.
struct Messages : MessageSink {
    void showMessage(const QString& text) override { shown.append(text); }
    QStringList shown;
};

QString textOf(const Value& record, const char* key) { return record.mapValue(QLatin1String(key)).toText(); }
qint64 intOf(const Value& record, const char* key) { return record.mapValue(QLatin1String(key)).toInt(); }

// Keeps the map's own order, because the list comparison that uses it also fails when the keys are
// right but their order is not.
QStringList keysOf(const Value& record) {
    QStringList out;
    for (const auto& [k, v] : record.toMap()) out << k.toText();
    return out;
}

// The stored meeting made from the event with that UID and recurrence id.
Value meetingOf(const Store& store, const QString& uid, const QString& recurrenceId = QString()) {
    // Stays a default Value when nothing matches, and the last match visited wins. With the
    // default recurrence id, a record matches if its text under that key is empty.
    Value found;
    store.forEach([&](const StoreKey&, const Value& v) {
        if (textOf(v, "icalUid") == uid && textOf(v, "icalRecurrenceId") == recurrenceId) found = v;
    });
    return found;
}
}  // namespace

class TestIcsImport : public QObject {
    Q_OBJECT

    std::unique_ptr<TempStores> m_stores;
    std::unique_ptr<ManualClock> m_clock;
    FakeFacility m_facility;
    NotificationService m_notifications;
    std::unique_ptr<MeetingReminderEngine> m_engine;
    std::unique_ptr<MeetingReminders> m_reminders;

    // Looked up through m_stores on each call, since init replaces the stores for every test.
    Store& meetings() { return m_stores->stores.open(storenames::MeetingItems); }

    IcsImport planFor(const QString& fixture) {
        // The clock is used twice: the reader takes it as the start of its window, and plan gets
        // it for the records it builds. Nothing is stored until the caller runs apply.
        return IcsImport::plan(IcsReader::read(icsFixture(fixture), m_clock->now()), meetings(), *m_clock);
    }

private slots:
    void init() {
        m_stores = std::make_unique<TempStores>();
        m_clock = std::make_unique<ManualClock>(utcAt("2027-02-26 12:00"));
        m_facility.calls.clear();
        m_facility.failOn = nullptr;
        // Attached again for each test because the clock handed over last time has just been
        // replaced.
        m_notifications.attach(&m_facility, m_clock.get());
        m_engine = std::make_unique<MeetingReminderEngine>();
        m_engine->start(m_stores->stores, *m_clock);
        m_reminders = std::make_unique<MeetingReminders>(m_notifications, m_engine.get());
    }
    void cleanup() {
        // Detached while the stores and clock it was started with are still alive. The reminders
        // go before the engine because they were given a bare pointer to it.
        m_engine->detach();
        m_reminders.reset();
        m_engine.reset();
    }

    // A new meeting is built as the meetings screen builds one, with the
    // event's identity added after the usual keys; its reminders are
    // scheduled like an added meeting's and the in-app reminders see it.
    void newMeetingsAreMadeLikeAddedOnes() {
        const IcsImport plan = planFor("dst_weekly_vtimezone.ics");
        QCOMPARE(plan.newCount(), 7);
        QCOMPARE(plan.updatedCount(), 0);
        QCOMPARE(plan.spanStartMs(), utcMs("2027-03-01 10:00"));
        // The last occurrence starts at 09:00 UTC on 12 April and lasts 30 minutes, so the span
        // closes at its end and not at its start.
        QCOMPARE(plan.spanEndMs(), utcMs("2027-04-12 09:30"));
        // The summary speaks local time: the end at 09:30 UTC reads 10:30, while the start at
        // 10:00 UTC still reads 10:00. The expected text thus fits a zone that is on UTC on 1
        // March and one hour ahead on 12 April.
        QVERIFY(
            plan.summary().startsWith(QStringLiteral("New meetings: 7\nUpdated meetings: 0\nFrom 1 Mar 2027 10:00 "
                                                     "to 12 Apr 2027 10:30")));
        QCOMPARE(meetings().length(), 0);  // planning writes nothing

        plan.apply(meetings(), *m_reminders);
        QCOMPARE(meetings().length(), 7);
        // A UID alone would match all seven occurrences; the original start in UTC picks out one.
        const Value first = meetingOf(meetings(), "weekly-sync@example.org", "20270301T100000Z");
        QCOMPARE(keysOf(first), (QStringList{"id", "title", "startMs", "endMs", "location", "notes", "remindersEnabled",
                                             "reminderMinutesBefore", "createdAt", "icalUid", "icalRecurrenceId"}));
        QCOMPARE(textOf(first, "title"), QStringLiteral("Weekly sync"));
        QCOMPARE(textOf(first, "location"), QStringLiteral("Room 4"));
        QCOMPARE(intOf(first, "startMs"), utcMs("2027-03-01 10:00"));
        QCOMPARE(intOf(first, "endMs"), utcMs("2027-03-01 10:30"));
        QCOMPARE(first.mapValue(QStringLiteral("remindersEnabled")).toBool(), true);
        QCOMPARE(intOf(first, "reminderMinutesBefore"), 15);  // the file's 20 minutes, on the screen's steps
        QCOMPARE(intOf(first, "createdAt"), m_clock->now().toMSecsSinceEpoch());
        // The record is stored under the same id that it carries inside, which later lookups by id
        // depend on.
        QVERIFY(meetings().containsKey(textOf(first, "id")));

        // 15, 10 and 5 minutes before each of the seven.
        QCOMPARE(m_facility.idsOf("schedule").size(), 21);
        // The remainder times 100 leaves the last two digits free for the minutes before the
        // start. A stable id of 20000123, for example, gives 123, then 12300, and 12315 for the
        // 15-minute reminder. The largest root is 1999999900, so the sum still fits a 32-bit int.
        const int root = (NotificationService::stableIdForMeeting(textOf(first, "id")) % 20000000) * 100;
        QVERIFY(m_facility.idsOf("schedule").contains(root + 15));
        // A new meeting has no earlier reminders, so nothing may be cancelled for it.
        QVERIFY(m_facility.idsOf("cancel").isEmpty());
        QVERIFY(m_engine->hasUpcoming());
    }

    // Importing again changes nothing; a changed event updates its meeting
    // in place, keeping the id, the reminder choice the user made and every
    // other key, and moves its reminders.
    void reimportUpdatesInPlace() {
        planFor("crlf_bom.ics").apply(meetings(), *m_reminders);
        // Exactly one meeting is stored at this point, so the first key is that meeting's id.
        const QString id = meetings().keys().first().toString();
        // One changed key and one extra key stand for what a user or another screen may have
        // stored; an update that rebuilt the record from the event would lose them.
        Value edited = mapfields::withMembers(meetings().get(id), {{"reminderMinutesBefore", 60}, {"color", "red"}});
        meetings().put(id, edited);

        // Another line form of the same event. The edited reminder and the added color must not
        // make the event count as changed.
        const IcsImport same = planFor("lf.ics");
        QVERIFY(same.isEmpty());
        QCOMPARE(same.unchangedCount(), 1);
        QCOMPARE(same.nothingToImportMessage(), QStringLiteral("Nothing to import: 1 meeting already up to date."));

        QByteArray changed = icsFixture("lf.ics");
        changed.replace("SUMMARY:Budget review", "SUMMARY:Budget meeting");
        // Moves the event from 14:00-15:00 to 16:00-17:00 UTC. Neither new text matches the other
        // pattern, so no time is shifted twice.
        changed.replace("T150000Z", "T170000Z").replace("T140000Z", "T160000Z");
        // The first import has already scheduled reminders; without this, the counts below would
        // include them.
        m_facility.calls.clear();
        const IcsImport update = IcsImport::plan(IcsReader::read(changed, m_clock->now()), meetings(), *m_clock);
        QCOMPARE(update.newCount(), 0);
        QCOMPARE(update.updatedCount(), 1);
        update.apply(meetings(), *m_reminders);

        QCOMPARE(meetings().length(), 1);
        const Value after = meetings().get(id);
        QCOMPARE(textOf(after, "id"), id);
        QCOMPARE(textOf(after, "title"), QStringLiteral("Budget meeting \u2013 Q1"));
        QCOMPARE(intOf(after, "startMs"), utcMs("2027-03-04 16:00"));
        QCOMPARE(intOf(after, "reminderMinutesBefore"), 60);
        QCOMPARE(textOf(after, "color"), QStringLiteral("red"));
        QCOMPARE(intOf(after, "createdAt"), m_clock->now().toMSecsSinceEpoch());
        // Cancelled under the old times first, then the cascade from 60.
        QCOMPARE(m_facility.idsOf("cancel").size(), 11);
        // Five reminders fit the steps 60, 30, 15, 10 and 5, so the user's 60 was used and not the
        // default of 15.
        QCOMPARE(m_facility.idsOf("schedule").size(), 5);
        // -1 means not seen. If no schedule call was made, firstSchedule stays -1 and the final
        // check fails as well, because firstCancel cannot be below it.
        qsizetype firstCancel = -1, firstSchedule = -1;
        for (qsizetype i = 0; i < m_facility.calls.size(); ++i) {
            if (firstCancel < 0 && m_facility.calls[i].op == QLatin1String("cancel")) firstCancel = i;
            if (firstSchedule < 0 && m_facility.calls[i].op == QLatin1String("schedule")) firstSchedule = i;
        }
        // Notification ids are built from the meeting id and the minutes, not from the start time.
        // A cancel that came after the schedule could therefore hit the new reminders.
        QVERIFY(firstCancel >= 0 && firstCancel < firstSchedule);
    }

    // A meeting exported from here and imported again is the same meeting.
    void ownExportComesBackToItsMeeting() {
        // The record has no icalUid, as it was not imported, so the match has to come from what
        // the writer puts into the file.
        meetings().put("1700000000000000", Value(ValueMap{{"id", "1700000000000000"},
                                                          {"title", "Planning"},
                                                          {"startMs", utcMs("2027-03-02 09:00")},
                                                          {"endMs", utcMs("2027-03-02 10:00")}}));
        const QByteArray exported = IcsWriter::meetings(meetings().entries(), m_clock->now(), IcsSpan{});
        QByteArray moved = exported;
        // Only the start moves, by half an hour. Without a difference the plan would count the
        // meeting as unchanged and there would be no update to check.
        moved.replace("20270302T090000Z", "20270302T083000Z");
        const IcsImport plan = IcsImport::plan(IcsReader::read(moved, m_clock->now()), meetings(), *m_clock);
        QCOMPARE(plan.newCount(), 0);
        QCOMPARE(plan.updatedCount(), 1);
        plan.apply(meetings(), *m_reminders);
        // A failed match would leave two meetings here, the old one and an imported copy.
        QCOMPARE(meetings().length(), 1);
        const Value after = meetings().get("1700000000000000");
        QCOMPARE(intOf(after, "startMs"), utcMs("2027-03-02 08:30"));
        QVERIFY(after.mapValue(QStringLiteral("icalUid")).isNull());  // still a meeting of this app
    }

    // The whole import is one store batch: a write that fails leaves every
    // meeting as it was and schedules nothing.
    void failedWriteChangesNothing() {
        planFor("crlf_bom.ics").apply(meetings(), *m_reminders);
        // Keys and write offset are both kept: equal keys show that no meeting was added or lost,
        // and an equal offset that no part of the batch stayed in the store's file.
        const QList<StoreKey> before = meetings().keys();
        const qint64 offset = meetings().writeOffset();
        m_facility.calls.clear();

        QByteArray changed = icsFixture("lf.ics");
        changed.replace("T150000Z", "T170000Z").replace("T140000Z", "T160000Z");
        // Two calendars joined end to end are read as one input. The batch therefore mixes one
        // update with seven new meetings, and a partial write of either kind would show.
        const IcsImport plan = IcsImport::plan(
            IcsReader::read(changed + icsFixture("dst_weekly_vtimezone.ics"), m_clock->now()), meetings(), *m_clock);
        QCOMPARE(plan.updatedCount(), 1);
        QCOMPARE(plan.newCount(), 7);
        // Makes the store's append throw, so apply fails at the write and not while planning.
        meetings().setAppendFaultForTesting([] { throw AppError(QStringLiteral("disk full")); });
        QVERIFY_THROWS_EXCEPTION(AppError, plan.apply(meetings(), *m_reminders));
        // Removed again so that the fault cannot reach later use of the store.
        meetings().setAppendFaultForTesting(nullptr);

        QCOMPARE(meetings().keys(), before);
        QCOMPARE(meetings().writeOffset(), offset);
        // The planned update would have moved this to 16:00; the old 14:00 shows that the value
        // readers see was not changed either.
        QCOMPARE(intOf(meetings().get(before.first()), "startMs"), utcMs("2027-03-04 14:00"));
        // Not even a cancel may be recorded, or the unchanged meeting would have lost its
        // reminders. Reminders are thus touched after the write has succeeded.
        QVERIFY(m_facility.calls.isEmpty());
    }

    // The new keys travel through the JSON backup and back.
    void backupCarriesTheEventIdentity() {
        planFor("dst_weekly_vtimezone.ics").apply(meetings(), *m_reminders);
        const QByteArray backup = RawBackupService::buildBackup(m_stores->stores, m_clock->now());
        // A separate set of stores, so what is found below can come from the backup alone.
        TempStores other;
        QVERIFY(RawBackupService::restoreBackup(other.stores, backup).ok);
        Store& restored = other.stores.open(storenames::MeetingItems);
        QCOMPARE(restored.length(), 7);
        // The moved occurrence is looked up by the slot it came from, 10:00 UTC on 22 March,
        // although it now starts at another time.
        const Value moved = meetingOf(restored, "weekly-sync@example.org", "20270322T100000Z");
        QCOMPARE(textOf(moved, "title"), QStringLiteral("Weekly sync (moved)"));
        // Imported again into the restored stores: nothing new.
        const IcsImport again = IcsImport::plan(IcsReader::read(icsFixture("dst_weekly_vtimezone.ics"), m_clock->now()),
                                                restored, *m_clock);
        QCOMPARE(again.newCount(), 0);
        // All seven are recognised by the identity keys that came through the backup; without
        // those keys they would be imported a second time.
        QCOMPARE(again.unchangedCount(), 7);
    }

    // The alarm goes down to the nearest step not above it: 45 becomes 30, and 1440 becomes 60,
    // the largest. 0 lies below the smallest step and gives 5, while no alarm at all, written here
    // as -1, gives 15.
    void firstReminderFollowsTheAlarm_data() {
        QTest::addColumn<int>("alarm");
        QTest::addColumn<int>("first");
        QTest::newRow("none") << -1 << 15;
        QTest::newRow("at the start") << 0 << 5;
        QTest::newRow("exact step") << 30 << 30;
        QTest::newRow("between steps") << 45 << 30;
        QTest::newRow("a day") << 1440 << 60;
    }
    void firstReminderFollowsTheAlarm() {
        QFETCH(int, alarm);
        QFETCH(int, first);
        // -1 is a convention of the table; the function itself takes an empty optional for "no
        // alarm".
        QCOMPARE(IcsImport::firstReminderFor(alarm < 0 ? std::nullopt : std::optional<int>(alarm)), first);
    }

    // The card's actions: what the user is asked, and that declining,
    // an invalid file or one with nothing in it change nothing.
    void actionsAskBeforeWriting_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("answer");
        // Serves as the expected number of meetings and, when above 0, as the expected true result
        // of importCalendar. An empty message means that none may be shown.
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("message");
        QTest::newRow("confirmed") << "crlf_bom.ics" << true << 1 << "Calendar imported: 1 new, 0 updated.";
        QTest::newRow("declined") << "crlf_bom.ics" << false << 0 << "";
        QTest::newRow("not iCalendar")
            << "not_icalendar.ics" << true << 0
            << "Calendar import failed: This is not an iCalendar file (it does not begin with BEGIN:VCALENDAR).";
        // The rows that must stop early still have true as their answer, so it cannot be a refusal
        // by the user that keeps the store empty.
        QTest::newRow("nothing in it") << "empty_calendar.ics" << true << 0
                                       << "Nothing to import: the file holds no timed events.";
        QTest::newRow("deeply nested")
            << "deep_nesting.ics" << true << 0
            << "Calendar import failed: The file nests its components more than 8 levels deep.";
    }
    void actionsAskBeforeWriting() {
        QFETCH(QString, fixture);
        QFETCH(bool, answer);
        QFETCH(int, stored);
        QFETCH(QString, message);
        FakeFileDialogs files(icsFixturePath(fixture));
        Messages messages;
        QList<CalendarActions::Question> asked;
        // The callback replaces the confirm dialog: it records the question and returns the row's
        // answer at once.
        CalendarActions actions(m_stores->stores, *m_clock, files, messages, *m_reminders,
                                [&](const CalendarActions::Question& q) {
                                    asked.append(q);
                                    return answer;
                                });
        QCOMPARE(actions.importCalendar(), stored > 0);
        QCOMPARE(files.filter, QStringLiteral("iCalendar (*.ics)"));
        QCOMPARE(meetings().length(), stored);
        // The whole list is compared, so a second message would fail the row too.
        QCOMPARE(messages.shown, message.isEmpty() ? QStringList() : QStringList{message});
        if (fixture == QLatin1String("crlf_bom.ics")) {
            QCOMPARE(asked.size(), 1);
            QCOMPARE(asked.first().title, QStringLiteral("Import calendar"));
            QCOMPARE(asked.first().confirmLabel, QStringLiteral("Import"));
            QVERIFY(
                asked.first().message.startsWith(QStringLiteral("New meetings: 1\nUpdated meetings: 0\nFrom 4 Mar "
                                                                "2027 14:00 to 4 Mar 2027 15:00")));
        } else {
            // The other files must be turned away before the user is asked anything.
            QVERIFY(asked.isEmpty());
        }
    }

    // A file over the limit is refused from its size, before it is read.
    void oversizedFileIsNotRead() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.ics"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Sets the length without writing any content, one byte over the limit, which is the
        // smallest size that must be refused.
        QVERIFY(f.resize(IcsReader::MaxFileBytes + 1));
        f.close();
        FakeFileDialogs files(path);
        Messages messages;
        // The question would be answered with yes, so a false result cannot come from declining.
        CalendarActions actions(m_stores->stores, *m_clock, files, messages, *m_reminders,
                                [](const auto&) { return true; });
        QVERIFY(!actions.importCalendar());
        QCOMPARE(messages.shown, QStringList{"Calendar import failed: The file is larger than 20 MB."});
    }
};

// A QCoreApplication is enough, because dialogs, questions and messages are replaced by fakes
// here.
QTEST_GUILESS_MAIN(TestIcsImport)
#include "tst_icsimport.moc"
