/*
 * Tests the meeting diary without a GUI, from a form or a stored record through to the reminder
 * calls it causes. Each test builds its own fixture: a store in a temporary directory, a clock
 * that moves only by hand and a fake facility that records the calls it gets. Tests put records
 * straight into the store or go through the diary, then check the lists, the stored values, the
 * returned message and the recorded calls. Those calls pile up over a test, so counts are totals
 * unless the list was cleared before the step under test.
 */
#include "fakenotifications.h"
#include "meetings/meetingdiary.h"
#include "meetings/meetingreminderengine.h"
#include "meetings/notificationservice.h"
#include "model/undohistory.h"
#include "platform/clock.h"
#include "platform/localzone.h"
#include "store/storemanager.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {
// Local time, like the dates the diary pages through; milliseconds are taken from it when a record
// is built.
QDateTime at(int y, int mo, int d, int h, int mi) { return QDateTime(QDate(y, mo, d), QTime(h, mi)); }

// The id doubles as the title, and no reminder keys are set, so tests that care about reminders
// add them. The 60LL makes the product of minutes and seconds 64-bit.
Value meeting(const QString& id, const QDateTime& start, int minutes = 60) {
    return Value(ValueMap{{"id", id},
                          {"title", id},
                          {"startMs", start.toMSecsSinceEpoch()},
                          {"endMs", start.addSecs(60LL * minutes).toMSecsSinceEpoch()}});
}

// Keeps the order of the list, so comparing the result checks the sorting as well as the
// selection.
QStringList ids(const QList<MeetingRecord>& list) {
    QStringList out;
    for (const auto& m : list) out.append(m.id);
    return out;
}

// Member order matters: the stores need the directory's path, and the diary takes the stores,
// clock, service and engine declared above it. Destruction runs the other way, so the diary goes
// first. The engine is left unstarted here; a test that needs it starts it.
struct Fixture {
    QTemporaryDir dir;
    StoreManager stores{dir.path()};
    // 10:47 lies off the quarter hour, so a default start that merely copied the clock would show
    // up.
    ManualClock clock{at(2026, 3, 10, 10, 47)};
    FakeFacility fake;
    NotificationService notifications;
    MeetingReminderEngine engine;
    MeetingDiary diary{stores, clock, notifications, engine};
    Fixture() {
        notifications.attach(&fake, &clock);
        diary.init();
    }
    // The store the diary itself writes to, so a test can plant records behind its back or read
    // what it saved.
    Store& store() { return stores.store(QStringLiteral("meetingItems")); }
};
}  // namespace

class TestMeetingDiary : public QObject {
    Q_OBJECT
private slots:
    void defaultStart() {
        Fixture f;
        // Today's default comes from the clock, 10:47 giving 10:45; another date gets 09:00
        // whatever the time is now.
        QCOMPARE(f.diary.defaultStart(QDate(2026, 3, 10)), at(2026, 3, 10, 10, 45));
        QCOMPARE(f.diary.defaultStart(QDate(2026, 4, 2)), at(2026, 4, 2, 9, 0));
    }

    // The day list: starts in [midnight, next midnight), by start; a meeting
    // running past midnight only on its start's date. The upcoming list:
    // now ≤ start ≤ now + span, both ends included.
    void lists() {
        Fixture f;
        const QDateTime now = f.clock.now();
        // Put in out of order, so the sorted results below cannot come from insertion order.
        f.store().put("late", meeting("late", at(2026, 3, 10, 23, 30)));
        f.store().put("early", meeting("early", at(2026, 3, 10, 0, 0)));
        f.store().put("started", meeting("started", now.addSecs(-300)));
        f.store().put("next-day", meeting("next-day", at(2026, 3, 11, 0, 0)));
        // The two ends of the 14-day span: 24 March 10:47 still belongs to it, one minute later
        // does not.
        f.store().put("span-end", meeting("span-end", now.addDays(14)));
        f.store().put("after-span", meeting("after-span", now.addDays(14).addSecs(60)));
        // A record without a start and a value that is not a map must drop out of both lists
        // without an error.
        f.store().put("no-start", Value(ValueMap{{"id", "no-start"}}));
        f.store().put("text", Value(QStringLiteral("not a map")));

        QCOMPARE(ids(f.diary.meetingsForSelectedDay()), (QStringList{"early", "started", "late"}));
        // Index 1 is "started", which began at 10:42 and runs until 11:42. It already counts as
        // past at 10:47, so the start decides, not the end.
        QVERIFY(f.diary.isPast(f.diary.meetingsForSelectedDay().at(1)));
        QCOMPARE(ids(f.diary.upcomingMeetings()), (QStringList{"late", "next-day", "span-end"}));
        f.diary.goNextDay();
        QCOMPARE(ids(f.diary.meetingsForSelectedDay()), QStringList{"next-day"});
        f.diary.setUpcomingSpanDays(7);
        // The text follows the chosen span and is built even while the list itself has meetings in
        // it.
        QCOMPARE(f.diary.emptyUpcomingText(), QStringLiteral("No upcoming meetings in the next 7 days."));
    }

    // The two dates of 2026 on which this zone's clocks change (one of the
    // zones skips a midnight) page one date at a time and list every meeting
    // of that date.
    void daylightSavingDays_data() {
        QTest::addColumn<QDate>("day");
        // The rows come from the system's zone, so the dates tested depend on where the test runs.
        const QTimeZone zone = QTimeZone::systemTimeZone();
        QDateTime from(QDate(2026, 1, 1), QTime(0, 0));
        for (int i = 0; i < 2; ++i) {
            const QTimeZone::OffsetData change = zone.nextTransition(from);
            // A zone without clock changes fails here instead of passing with no rows.
            QVERIFY(change.atUtc.isValid());
            // The change is given in UTC; the diary pages by local dates, which can differ from
            // the UTC date.
            const QDate day = change.atUtc.toLocalTime().date();
            QTest::newRow(qPrintable(day.toString(Qt::ISODate))) << day;
            // The search returns a change later than its argument, so starting from this one finds
            // the next.
            from = change.atUtc;
        }
    }
    void daylightSavingDays() {
        QFETCH(QDate, day);
        Fixture f;
        // Midnight may be skipped on this date, hence localDateTime rather than at(). The four
        // meetings sit at the edges of the day: with a one-hour change, adding 24 hours to
        // midnight would end at 01:00 on a short day and take in "after", or at 23:00 on a long
        // one and lose "last".
        f.store().put("first", meeting("first", localDateTime(day, QTime(0, 0))));
        f.store().put("last", meeting("last", localDateTime(day, QTime(23, 55))));
        f.store().put("before", meeting("before", localDateTime(day.addDays(-1), QTime(23, 55))));
        f.store().put("after", meeting("after", localDateTime(day.addDays(1), QTime(0, 0))));
        f.diary.pickDate(day.addDays(-1));
        f.diary.goNextDay();
        QCOMPARE(f.diary.selectedDay(), day);
        QCOMPARE(ids(f.diary.meetingsForSelectedDay()), (QStringList{"first", "last"}));
        // Crosses the change forwards and then back, so a step of fixed length would land on the
        // wrong date in one direction.
        f.diary.goNextDay();
        f.diary.goPrevDay();
        QCOMPARE(f.diary.selectedDay(), day);
    }

    // The new record's keys in order, texts trimmed, minutes kept with the
    // reminders off; the screen returns to today with the meeting's own date
    // in the message.
    void addMeeting_data() {
        QTest::addColumn<bool>("reminders");
        QTest::addColumn<int>("scheduled");
        // A first reminder 15 minutes ahead leads to steps at 15, 10 and 5 minutes, hence three
        // calls.
        QTest::newRow("reminders on") << true << 3;
        QTest::newRow("reminders off") << false << 0;
    }
    void addMeeting() {
        QFETCH(bool, reminders);
        Fixture f;
        // Another date and the other view are chosen first, so that the return to today's day view
        // can be seen.
        f.diary.pickDate(QDate(2026, 4, 2));
        f.diary.setViewMode(MeetingsViewMode::Upcoming);
        MeetingForm form = MeetingForm::forNew(f.diary.defaultStart(QDate(2026, 4, 2)));
        // The markup characters must survive as typed; only the blanks around the text go.
        form.title = QStringLiteral("  Budget <b>&  ");
        form.location = QStringLiteral(" Room 4 ");
        form.notes = QStringLiteral("\nbring figures\n");
        form.durationMinutes = 90;
        form.remindersEnabled = reminders;
        form.reminderMinutesBefore = 15;

        QCOMPARE(f.diary.addMeeting(form), QStringLiteral("Meeting scheduled: Budget <b>& (2 Apr 2026 09:00)"));
        QCOMPARE(f.diary.selectedDay(), QDate(2026, 3, 10));
        QVERIFY(f.diary.viewMode() == MeetingsViewMode::Day);
        QCOMPARE(f.store().length(), 1);
        const Value v = f.store().values().first();
        QStringList keys;
        for (const auto& [k, _] : v.toMap()) keys.append(k.toText());
        QCOMPARE(keys, (QStringList{"id", "title", "startMs", "endMs", "location", "notes", "remindersEnabled",
                                    "reminderMinutesBefore", "createdAt"}));
        // The id is made by the diary, so just its length can be checked.
        QCOMPARE(v.mapValue("id").toText().size(), 16);
        QCOMPARE(v.mapValue("title").toText(), QStringLiteral("Budget <b>&"));
        QCOMPARE(v.mapValue("location").toText(), QStringLiteral("Room 4"));
        QCOMPARE(v.mapValue("notes").toText(), QStringLiteral("bring figures"));
        // 09:00 plus 90 minutes.
        QCOMPARE(v.mapValue("endMs").toInt(), at(2026, 4, 2, 10, 30).toMSecsSinceEpoch());
        QCOMPARE(v.mapValue("reminderMinutesBefore").toInt(), 15);
        QCOMPARE(v.mapValue("createdAt").toInt(), f.clock.now().toMSecsSinceEpoch());
        QFETCH(int, scheduled);
        QCOMPARE(f.fake.idsOf(QStringLiteral("schedule")).size(), scheduled);
    }

    // Saving keeps "createdAt" and unknown keys; the old reminders are
    // cancelled first and none scheduled with the reminders off.
    void editMeeting() {
        Fixture f;
        ValueMap stored = meeting("abc", at(2026, 3, 12, 15, 0)).toMap();
        // Neither value comes from the form: 42 could not be mistaken for the clock's time, and
        // "colour" is a key the form does not have.
        stored.emplace_back("createdAt", qint64(42));
        stored.emplace_back("colour", QStringLiteral("teal"));
        f.store().put("abc", Value(stored));
        // Dereferenced unchecked, which relies on the record planted above being readable.
        const MeetingRecord m = *MeetingRecord::read("abc", f.store().get("abc"));
        MeetingForm form = MeetingForm::forEdit(m.startMs, m.endMs);
        form.title = QStringLiteral("Renamed");
        form.remindersEnabled = false;
        form.reminderMinutesBefore = 30;

        QCOMPARE(f.diary.editMeeting(m, form), QStringLiteral("Meeting updated."));
        const Value v = f.store().get("abc");
        QCOMPARE(v.mapValue("createdAt").toInt(), 42);
        QCOMPARE(v.mapValue("colour").toText(), QStringLiteral("teal"));
        QCOMPARE(v.mapValue("title").toText(), QStringLiteral("Renamed"));
        QCOMPARE(v.mapValue("remindersEnabled").toBool(), false);
        // Eleven cancels although nothing was scheduled through the fake: the diary cancels the
        // full set of ids without looking up which are pending.
        QCOMPARE(f.fake.idsOf(QStringLiteral("cancel")).size(), 11);
        QVERIFY(f.fake.idsOf(QStringLiteral("schedule")).isEmpty());
        QCOMPARE(MeetingDiary::badgeText(*MeetingRecord::read("abc", v)), QStringLiteral("Reminder off"));

        QCOMPARE(f.diary.deleteMeeting(m), QStringLiteral("Meeting deleted."));
        QVERIFY(f.store().isEmpty());
        // A running total, 11 from the edit and 11 from the delete. The record passed in predates
        // the edit, but its id still finds the meeting.
        QCOMPARE(f.fake.idsOf(QStringLiteral("cancel")).size(), 22);
    }

    // Undo of a delete or an edit puts the meeting back under its id with
    // its reminders scheduled again as it had them; redo takes them away.
    void undoRestoresReminders() {
        Fixture f;
        ValueMap stored = meeting("abc", at(2026, 3, 12, 15, 0)).toMap();
        stored.emplace_back("remindersEnabled", true);
        stored.emplace_back("reminderMinutesBefore", 15);
        f.store().put("abc", Value(stored));
        const MeetingRecord m = *MeetingRecord::read("abc", f.store().get("abc"));
        UndoHistory history;
        // Undo and redo write through the diary instead of straight to the store, which is what
        // brings the reminders along. An empty record stands for a deleted meeting.
        history.setWriter(f.store().name(), [&](const StoreKey& key, const std::optional<Value>& record) {
            f.diary.restoreMeeting(key, record);
        });
        // The times asked for, in call order; cancels are left out.
        auto scheduledAt = [&] {
            QList<QDateTime> out;
            for (const NotificationCall& c : f.fake.calls)
                if (c.op == QLatin1String("schedule")) out.append(c.at);
            return out;
        };
        const QList<QDateTime> reminders{at(2026, 3, 12, 14, 45), at(2026, 3, 12, 14, 50), at(2026, 3, 12, 14, 55)};

        // Must be taken before the delete, since it is what undo writes back.
        const std::optional<Value> before = undo::recordAt(f.store(), "abc");
        f.diary.deleteMeeting(m);
        history.push(RecordChange{f.store().name(), "abc", before, std::nullopt, "Meeting deleted."});
        // Drops the cancels of the delete, so the checks below see the calls of the undo alone.
        f.fake.calls.clear();
        QVERIFY(history.undo());
        QVERIFY(f.store().containsKey("abc"));
        QCOMPARE(f.store().get("abc").mapValue("reminderMinutesBefore").toInt(), 15);
        QCOMPARE(scheduledAt(), reminders);
        f.fake.calls.clear();
        QVERIFY(history.redo());
        QVERIFY(f.store().isEmpty());
        QVERIFY(scheduledAt().isEmpty());
        QCOMPARE(f.fake.idsOf(QStringLiteral("cancel")).size(), 11);

        // An edit that turned the reminders off: undo turns them on again.
        QVERIFY(history.undo());
        MeetingForm form = MeetingForm::forEdit(m.startMs, m.endMs);
        form.title = QStringLiteral("abc");
        form.remindersEnabled = false;
        f.diary.editMeeting(m, form);
        // The earlier snapshot still serves as the old record because the undo above restored it;
        // the new one has to be read after the edit, for redo to write.
        history.push(
            RecordChange{f.store().name(), "abc", before, undo::recordAt(f.store(), "abc"), "Meeting updated."});
        f.fake.calls.clear();
        QVERIFY(history.undo());
        QCOMPARE(f.store().get("abc").mapValue("remindersEnabled").toBool(), true);
        QCOMPARE(scheduledAt(), reminders);
        f.fake.calls.clear();
        QVERIFY(history.redo());
        QCOMPARE(f.store().get("abc").mapValue("remindersEnabled").toBool(), false);
        QVERIFY(scheduledAt().isEmpty());
    }

    // A failed store write is an error for the screen to show; a failing
    // reminder service never stops a change.
    void failures() {
        Fixture f;
        // Every call but "init" fails from here on, scheduling and cancelling included.
        f.fake.failOn = [](const NotificationCall& c) { return c.op != QLatin1String("init"); };
        MeetingForm form = MeetingForm::forNew(at(2026, 3, 11, 9, 0));
        form.title = QStringLiteral("Kept");
        f.diary.addMeeting(form);
        QCOMPARE(f.store().length(), 1);

        // A stored meeting whose first step is due at once: the engine's
        // notification fails, the meeting is still reported as saved.
        NotificationService::instance().attach(&f.fake, &f.clock);
        // The engine shows its notifications through the shared service rather than the fixture's
        // own, so the fake has to be attached there too.
        f.engine.start(f.stores, f.clock);
        // Start and first reminder are both five minutes away, so the step falls on the present
        // moment.
        MeetingForm soon = MeetingForm::forNew(f.clock.now().addSecs(5 * 60));
        soon.title = QStringLiteral("Soon");
        soon.reminderMinutesBefore = 5;
        QVERIFY(f.diary.addMeeting(soon).startsWith(QStringLiteral("Meeting scheduled: Soon")));
        QCOMPARE(f.fake.idsOf(QStringLiteral("show")).size(), 1);
        QCOMPARE(f.store().length(), 2);
        // The shared service outlives this test while the fake and clock do not, so they are taken
        // out before the fixture goes.
        f.engine.detach();
        NotificationService::instance().attach(nullptr, nullptr);

        // From here appending to the store throws, and the error must reach the caller of all
        // three operations instead of becoming a message.
        f.store().setAppendFaultForTesting([] { throw AppError(QStringLiteral("disk full")); });
        QVERIFY_THROWS_EXCEPTION(AppError, f.diary.addMeeting(form));
        const MeetingRecord m = *MeetingRecord::read("x", f.store().values().first());
        QVERIFY_THROWS_EXCEPTION(AppError, f.diary.editMeeting(m, form));
        QVERIFY_THROWS_EXCEPTION(AppError, f.diary.deleteMeeting(m));
    }

    // The edit dialog's pickers: a start at or after the end pushes the end
    // to start + 30; an end before the start is dropped. A meeting past
    // midnight keeps its true end.
    void timePickers() {
        MeetingForm f = MeetingForm::forEdit(at(2026, 3, 10, 15, 0).toMSecsSinceEpoch(),
                                             at(2026, 3, 10, 15, 30).toMSecsSinceEpoch());
        // 16:00 is past the old end of 15:30, so the end moves to 16:30.
        f.pickStart(16, 0);
        QCOMPARE(f.end(), at(2026, 3, 10, 16, 30));
        QVERIFY(!f.pickEnd(15, 0));
        QCOMPARE(f.end(), at(2026, 3, 10, 16, 30));
        QVERIFY(f.pickEnd(17, 15));
        QCOMPARE(f.end(), at(2026, 3, 10, 17, 15));

        // The extra 20 seconds are dropped, as the form works in whole minutes.
        MeetingForm late = MeetingForm::forEdit(at(2026, 3, 10, 23, 30).toMSecsSinceEpoch(),
                                                at(2026, 3, 11, 0, 30).addSecs(20).toMSecsSinceEpoch());
        QCOMPARE(late.end(), at(2026, 3, 11, 0, 30));
        QVERIFY(late.endsOnLaterDate());
        // 23:45 is still before 00:30 on the next date, so the end stays where it is.
        late.pickStart(23, 45);
        QCOMPARE(late.end(), at(2026, 3, 11, 0, 30));
        // For a meeting that ends on the later date, a time earlier than the 23:45 start is read
        // as the next date, while 23:55 below falls on the start's own date.
        QVERIFY(late.pickEnd(0, 15));
        QCOMPARE(late.end(), at(2026, 3, 11, 0, 15));
        QVERIFY(late.pickEnd(23, 55));
        QCOMPARE(late.end(), at(2026, 3, 10, 23, 55));
    }
};

// No widgets are used, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestMeetingDiary)
#include "tst_meetingdiary.moc"
