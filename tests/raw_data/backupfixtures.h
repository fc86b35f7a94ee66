/*
 * Builds one fixed StoreSnapshot by hand and can write it into real stores, giving tests known
 * content to compare with. backupFixture supplies the records, taking its tasks from fixtureTasks
 * and its maps from mapOf; fillStores then puts them into four stores by name. Times built with
 * at() are local, so their instants depend on the zone the test runs in.
 */
#pragma once

#include "reportfixtures.h"

#include "model/recordtypes.h"
#include "store/storemanager.h"

#include <QTimeZone>

// Members are appended in the order written, so the order of the list matters wherever encoded
// bytes are compared. Nothing here looks for a key given twice.
inline ValueMap mapOf(std::initializer_list<std::pair<const char*, Value>> members) {
    ValueMap m;
    for (const auto& [k, v] : members) m.emplace_back(Value(k), v);
    return m;
}

// A meeting with every member, so that a restore stores it byte for byte as
// it was exported.
inline Value fullMeeting(const QString& id, const QString& title) {
    // Read as milliseconds since the epoch, the times are 09:00 and 09:30 UTC on 2025-03-07: the
    // difference is 1,800,000 ms.
    return mapOf({{"id", id},
                  {"title", title},
                  {"startMs", qint64(1741338000000)},
                  {"endMs", qint64(1741339800000)},
                  {"location", ""},
                  {"notes", ""},
                  {"remindersEnabled", true},
                  {"reminderMinutesBefore", 15},
                  {"createdAt", qint64(1)}});
}

// Everything a backup carries, with fixed ids: the CSV catalogue, three
// entries (one held as UTC), to-dos and meetings including records the export
// leaves out or completes.
inline StoreSnapshot backupFixture() {
    StoreSnapshot s;
    s.tasks = fixtureTasks();
    // at() parses whole seconds at most, so the 123 ms are added afterwards. The UTC entry ends at
    // 09:30:15.007, so it too shows whether milliseconds survive.
    s.entries = {entry("2025-03-09 23:30", "2025-03-10 00:45", "t1", QStringLiteral("s1"), "a1"),
                 std::make_shared<AppointmentModel>(at("2025-03-10 09:00").addMSecs(123), at("2025-03-10 10:00"), "t2",
                                                    std::nullopt, "b0", QStringLiteral("\u00dcnicode note")),
                 std::make_shared<AppointmentModel>(QDateTime(QDate(2025, 7, 1), QTime(8, 0), Qt::UTC),
                                                    QDateTime(QDate(2025, 7, 1), QTime(9, 30, 15, 7), Qt::UTC), "t1",
                                                    QStringLiteral("s2"), "a0")};
    // Only the first to-do is complete. The others lack an id, have a blank one, carry an extra
    // list and a text completedAt, are a bare number instead of a map, or sit under an integer
    // key.
    s.todos = {
        {StoreKey("1700000000000001"), mapOf({{"id", "1700000000000001"},
                                              {"title", "Buy milk"},
                                              {"dateKey", "2025-03-07"},
                                              {"priority", "high"},
                                              {"completed", false},
                                              {"createdAt", qint64(1700000000000)},
                                              {"completedAt", Value()}})},
        {StoreKey("k2"),
         mapOf({{"title", "No id member"}, {"extra", ValueList{Value(1), Value("x")}}, {"completedAt", "yes"}})},
        {StoreKey("k3"), mapOf({{"id", "  "}, {"title", "blank id"}})},
        {StoreKey("k4"), Value(qint64(5))},
        {StoreKey(7), mapOf({{"title", "integer key, no id"}})},
    };
    // Unlike fullMeeting, this record has no reminderMinutesBefore.
    s.meetings = {
        {StoreKey("m1"), mapOf({{"id", "m1"},
                                {"title", "Standup \u2615"},
                                {"startMs", qint64(1741338000000)},
                                {"endMs", qint64(1741339800000)},
                                {"location", ""},
                                {"notes", "Room \"B\""},
                                {"remindersEnabled", true},
                                {"createdAt", qint64(1)}})},
    };
    return s;
}

// Writes the snapshot into the stores through the manager (all four open).
inline void fillStores(StoreManager& stores, const StoreSnapshot& s) {
    auto tasks = stores.openTyped<TaskCategory>(QStringLiteral("taskCategories"));
    for (const auto& t : s.tasks) tasks.add(t);
    auto entries = stores.openTyped<AppointmentModel>(QStringLiteral("appointmentsBox"));
    // Entries are copied, so the store is handed objects separate from those in the snapshot;
    // tasks are passed as they are.
    for (const auto& e : s.entries) entries.add(std::make_shared<AppointmentModel>(*e));
    Store& todos = stores.open(QStringLiteral("todoItems"));
    // put keeps the key given in the snapshot, including the integer 7, whereas tasks and entries
    // are added without one.
    for (const auto& [k, v] : s.todos) todos.put(k, v);
    Store& meetings = stores.open(QStringLiteral("meetingItems"));
    for (const auto& [k, v] : s.meetings) meetings.put(k, v);
}
