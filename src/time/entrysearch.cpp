/*
 * Turns a set of time entries into two parallel arrays, the rows to show and their folded search
 * text, both sorted newest first, and answers queries by scanning the text. The constructor does
 * the costly part: it sorts, builds the labels and folds. A search then folds only the query and
 * looks for substrings. Stored text and query pass through the same fold, so a difference in case
 * or accents cannot keep them apart.
 */
#include "entrysearch.h"

#include "timeentryservice.h"

#include "model/appointmentmodel.h"
#include "model/taskcategory.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <numeric>

EntrySearch::EntrySearch(const TaskList& tasks, const Entries& entries) {
    // Indexes are sorted because the caller's entries are const and stay in their order.
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Newest first; among equal starts the later key (added later) first.
    std::sort(order.begin(), order.end(), [&entries](size_t a, size_t b) {
        const auto& ea = entries[a];
        const auto& eb = entries[b];
        if (ea.second->startTime != eb.second->startTime) return ea.second->startTime > eb.second->startTime;
        return ea.first > eb.first;
    });
    m_rows.reserve(entries.size());
    m_text.reserve(entries.size());
    // Entries share few labels: each is built and folded once.
    struct Label {
        QString text;
        QString folded;
    };
    QHash<QString, Label> labels;
    const QChar sep(0x1F);
    for (const size_t i : order) {
        const auto& [key, entry] = entries[i];
        // The separator keeps neighbouring ids apart: without it "a" + "bc" and "ab" + "c" would
        // share one label.
        const QString labelKey = entry->taskId + sep + entry->subTaskId.value_or(QString()) + sep + entry->activityId;
        auto label = labels.constFind(labelKey);
        if (label == labels.constEnd()) {
            const QString text = timeentry::entryLabel(tasks, *entry);
            label = labels.insert(labelKey, Label{text, fold(text)});
        }
        Row row;
        row.key = key;
        row.start = entry->startTime;
        row.end = entry->endTime;
        row.label = label->text;
        row.note = entry->note ? entry->note->trimmed() : QString();
        // A line break between label and note: no word (they hold no line
        // breaks) matches across the two.
        QString text = label->folded;
        if (!row.note.isEmpty()) text += QLatin1Char('\n') + fold(row.note);
        m_text.push_back(std::move(text));
        m_rows.push_back(std::move(row));
    }
}

EntrySearch::Result EntrySearch::find(const QString& query) const {
    Result result;
    const QStringList words = fold(query).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) return result;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const QString& text = m_text[i];
        // Words match as substrings and in any order: "plan me" finds "meeting planning".
        const bool all =
            std::all_of(words.cbegin(), words.cend(), [&text](const QString& w) { return text.contains(w); });
        if (!all) continue;
        // Matches past the limit are still counted: 250 matches give the 200 newest rows and a
        // total of 250.
        if (result.rows.size() < MaxRows) result.rows.append(m_rows[i]);
        ++result.total;
    }
    return result;
}

QString EntrySearch::fold(const QString& text) {
    // Decomposition splits "è" into "e" and a combining accent, which the loop then drops.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category cat = c.category();
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing)
            continue;
        // Tabs, line breaks and the like separate words as a space does.
        out.append(c.isSpace() ? QChar(QLatin1Char(' ')) : c);
    }
    return out.toCaseFolded();
}
