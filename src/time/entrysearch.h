#pragma once

#include "model/recordlists.h"
#include "platform/instant.h"

#include <QList>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class AppointmentModel;

// Finding time entries by what they are about: the task, sub-task and
// activity names and the note, ignoring case and accents. Every entry's text
// is folded once when the search is made, so each keystroke only scans.
class EntrySearch {
public:
    // More rows than a list can usefully show; the count says how many matched.
    static constexpr int MaxRows = 200;

    struct Row {
        qint64 key = -1;
        Instant start;
        Instant end;
        QString label;  // "Task • Sub-task • Activity", as the calendar shows it
        QString note;   // trimmed, empty when none
    };
    struct Result {
        QList<Row> rows;  // newest first, at most MaxRows
        int total = 0;    // all matches
    };

    using Entries = std::vector<std::pair<qint64, std::shared_ptr<AppointmentModel>>>;
    EntrySearch(const TaskList& tasks, const Entries& entries);

    // Every word of the query (split at white space) must occur in the entry's
    // text; an empty query finds nothing.
    Result find(const QString& query) const;
    int size() const { return int(m_rows.size()); }

    // Lower case without accents or other combining marks: "Crème" -> "creme".
    static QString fold(const QString& text);

private:
    std::vector<Row> m_rows;      // newest first
    std::vector<QString> m_text;  // folded text of m_rows[i]
};
