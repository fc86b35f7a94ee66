#pragma once

#include "model/messagesink.h"
#include "raw_data/csvexportservice.h"
#include "support/fakes.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <memory>

// Local date-times written as "yyyy-MM-dd HH:mm[:ss]".
inline QDateTime at(const QString& text) {
    return QDateTime::fromString(
        text, text.size() > 16 ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd HH:mm"));
}

inline std::shared_ptr<AppointmentModel> entry(const QString& from, const QString& to, const QString& task,
                                               std::optional<QString> sub, const QString& activity,
                                               std::optional<QString> note = std::nullopt) {
    return std::make_shared<AppointmentModel>(at(from), at(to), task, std::move(sub), activity, std::move(note));
}

// A catalogue whose names need escaping: "Teaching, lectures" (t1) with
// sub-tasks Prep (s1) and Marking (s2) and activity Email (a1); a task whose
// name has non-ASCII letters and double quotes (t2).
inline TaskList fixtureTasks() {
    return {std::make_shared<TaskCategory>(
                QStringLiteral("Teaching, lectures"), QStringLiteral("t1"), 0xFF1E88E5u,
                QList<SubTaskItem>{SubTaskItem(QStringLiteral("Prep"), QStringLiteral("s1")),
                                   SubTaskItem(QStringLiteral("Marking"), QStringLiteral("s2"))},
                QList<ActivityTag>{ActivityTag(QStringLiteral("Not Classified"), QStringLiteral("a0")),
                                   ActivityTag(QStringLiteral("Email"), QStringLiteral("a1"), true)}),
            std::make_shared<TaskCategory>(
                QStringLiteral("R\u00e9sum\u00e9 \"draft\""), QStringLiteral("t2"), 0xFF43A047u, std::nullopt,
                QList<ActivityTag>{ActivityTag(QStringLiteral("Not Classified"), QStringLiteral("b0"))})};
}

// Entries in store order (not by time), covering midnight, seconds, reversed
// spans, a Sunday, rows with and without sub-task, notes that need quoting, a
// deleted task and the 23-hour day of 2025-03-30 (Europe/London).
inline EntryList fixtureEntries() {
    return {
        entry("2025-03-09 23:30", "2025-03-10 00:45", "t1", QStringLiteral("s1"), "a1"),  // Sunday into Monday
        entry("2025-03-05 10:00:00", "2025-03-05 10:00:50", "t1", std::nullopt, "a1"),    // under a minute
        entry("2025-03-05 10:00:00", "2025-03-05 10:01:59", "t1", std::nullopt, "a1"),    // 1 minute
        entry("2025-03-05 12:00", "2025-03-05 11:00", "t1", std::nullopt, "a1"),          // ends before it starts
        entry("2025-03-05 13:00", "2025-03-05 14:30", "t1", std::nullopt, "a1"),
        entry("2025-03-06 09:00", "2025-03-06 09:05", "t1", QStringLiteral("s1"), "a1"),
        entry("2025-03-07 08:00", "2025-03-07 09:00", "t2", std::nullopt, "b0", QStringLiteral("said \"hi\"")),
        entry("2025-03-07 09:00", "2025-03-07 09:01", "gone", QStringLiteral("gone-sub"), "gone-act",
              QStringLiteral("line1\nline2, done")),
        entry("2025-03-29 23:00", "2025-03-30 03:00", "t2", std::nullopt, "b0"),  // three real hours
    };
}

inline QByteArray goldenFile(const QString& name) {
    QFile f(QStringLiteral(PW_TEST_DATA_DIR "/") + name);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("missing golden file ") + name.toUtf8();
    return f.readAll();
}

class RecordingSink : public MessageSink {
public:
    void showMessage(const QString& text) override { messages.append(text); }
    QStringList messages;
};
