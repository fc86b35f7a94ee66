/*
 * Turns the events read from an iCalendar file into a plan of meeting writes, then carries that
 * plan out. Planning only reads the store: it matches each event to a stored meeting by UID and
 * recurrence id, and sorts it into new, updated, unchanged or refused. The message methods word
 * those counts for the user before and after the write. Applying writes the planned records as
 * they stand, without comparing them with the store again, so the store should not change between
 * the two steps.
 */
#include "icsimport.h"

#include "meetings/meetingdiary.h"
#include "meetings/meetingrecord.h"
#include "meetings/meetingreminders.h"
#include "platform/clock.h"
#include "store/store.h"

#include <QHash>
#include <algorithm>
#include <map>

const QString IcsImport::UidKey = QStringLiteral("icalUid");
const QString IcsImport::RecurrenceIdKey = QStringLiteral("icalRecurrenceId");
const QString IcsImport::OwnUidSuffix = QStringLiteral("@plumwick");
const QString IcsImport::UntitledTitle = QStringLiteral("Meeting");

namespace {
// How many refused events the summary names one by one.
constexpr int RefusalsNamed = 5;

// A single event has an empty recurrence id, so its key is the UID and a bare newline, distinct
// from the keys of occurrences sharing that UID.
QString identity(const QString& uid, const QString& recurrenceId) { return uid + QLatin1Char('\n') + recurrenceId; }

QString plural(int n, const QString& one, const QString& many) {
    return QString::number(n) + QLatin1Char(' ') + (n == 1 ? one : many);
}

QString shortDateTime(qint64 ms) { return MeetingDiary::fmtDateTimeShort(QDateTime::fromMSecsSinceEpoch(ms)); }
}  // namespace

int IcsImport::firstReminderFor(const std::optional<int>& alarmMinutes) {
    if (!alarmMinutes) return 15;
    // Keeps the last step that is not above the alarm, which is the largest such step only while
    // the list ascends. An alarm below every step gets the first entry.
    int chosen = MeetingDiary::FirstReminders.first();
    for (int step : MeetingDiary::FirstReminders)
        if (step <= *alarmMinutes) chosen = step;
    return chosen;
}

IcsImport IcsImport::plan(const IcsReadResult& read, const Store& meetings, const Clock& clock) {
    IcsImport plan;
    plan.m_read = read;

    // The meetings imported before, by the identity of their event.
    QHash<QString, QString> imported;
    // Only map values under non-integer keys that carry a text UID take part. A missing recurrence
    // id is read as empty, matching how single events are keyed below.
    meetings.forEach([&](const StoreKey& key, const Value& value) {
        if (!value.isMap() || key.isInt()) return;
        const Value uid = value.mapValue(UidKey);
        if (!uid.isText()) return;
        const Value rid = value.mapValue(RecurrenceIdKey);
        imported.insert(identity(uid.toText(), rid.isText() ? rid.toText() : QString()), key.toString());
    });

    // The same event twice in one file: the later one counts.
    std::map<QString, size_t> byIdentity;
    // These pointers refer to the caller's result, not to the plan's copy, whose refused list
    // grows below.
    std::vector<const IcsEvent*> events;
    for (const IcsEvent& e : read.events) {
        const QString id = identity(e.uid, e.recurrenceId);
        const auto it = byIdentity.find(id);
        if (it != byIdentity.end()) {
            // The later event takes the slot of the earlier one, so the order of first appearance
            // is kept.
            events[it->second] = &e;
        } else {
            byIdentity.emplace(id, events.size());
            events.push_back(&e);
        }
    }

    // Read once, so all new meetings of one import share the same creation time.
    const qint64 nowMs = clock.now().toMSecsSinceEpoch();
    qint64 nextMicros = nowMs * 1000;
    QSet<QString> takenIds;
    for (const IcsEvent* e : events) {
        const QString title = e->title.isEmpty() ? UntitledTitle : e->title;
        // An empty id means no match, and the event becomes a new meeting unless the next check
        // finds one.
        QString existingId = imported.value(identity(e->uid, e->recurrenceId));
        // For example, "1700000000000000@plumwick" yields the id 1700000000000000, used only if
        // the store holds a map under it. Occurrences are excluded, because their UID names the
        // whole series.
        if (existingId.isEmpty() && e->recurrenceId.isEmpty() && e->uid.endsWith(OwnUidSuffix)) {
            const QString own = e->uid.chopped(OwnUidSuffix.size());
            if (!own.isEmpty() && meetings.containsKey(own) && meetings.get(own).isMap()) existingId = own;
        }

        Item item;
        item.startMs = e->startMs;
        item.endMs = e->endMs;
        item.title = title;
        if (!existingId.isEmpty()) {
            const Value stored = meetings.get(existingId);
            std::optional<MeetingRecord> before;
            try {
                before = MeetingRecord::read(existingId, stored);
            } catch (const AppError& error) {
                // Joins the reader's own refusals, so the messages count and name both kinds
                // together. The event then adds nothing to the items, the counts or the span.
                plan.m_read.refused.append(
                    {title, QStringLiteral("the meeting it updates cannot be read (%1)").arg(error.message())});
                continue;
            }
            // The title is compared after the fallback, so an event without one matches a stored
            // "Meeting". The alarm is not compared: a file where only the alarm changed leaves the
            // meeting as it is.
            if (before->title == title && before->startMs == e->startMs && before->endMs == e->endMs &&
                before->location == e->location && before->notes == e->notes) {
                ++plan.m_unchanged;
                continue;
            }
            item.id = existingId;
            item.record = mapfields::withMembers(stored, {
                                                             {"title", title},
                                                             {"startMs", e->startMs},
                                                             {"endMs", e->endMs},
                                                             {"location", e->location},
                                                             {"notes", e->notes},
                                                         });
            // Carried over because apply() schedules from the item, not from the record.
            item.remindersEnabled = before->remindersEnabled;
            item.reminderMinutesBefore = before->reminderMinutesBefore;
            ++plan.m_updated;
        } else {
            // Ids as the meetings screen makes them, one microsecond apart.
            QString id;
            // With the clock at 1700000000000 ms, the first id tried is 1700000000000000, then
            // 1700000000000001, until the store has no such key.
            do {
                id = QString::number(nextMicros++);
            } while (meetings.containsKey(id) || takenIds.contains(id));
            takenIds.insert(id);
            item.id = id;
            item.isNew = true;
            item.reminderMinutesBefore = firstReminderFor(e->alarmMinutes);
            ValueMap record{
                {"id", id},
                {"title", title},
                {"startMs", e->startMs},
                {"endMs", e->endMs},
                {"location", e->location},
                {"notes", e->notes},
                {"remindersEnabled", true},
                {"reminderMinutesBefore", item.reminderMinutesBefore},
                {"createdAt", nowMs},
                {UidKey, e->uid},
            };
            // Left out for single events; the lookup above treats the absent key as empty, so a
            // later import still finds the meeting.
            if (!e->recurrenceId.isEmpty()) record.emplace_back(RecurrenceIdKey, e->recurrenceId);
            item.record = Value(std::move(record));
            ++plan.m_new;
        }
        // The first item sets both ends, since the initial zeros would otherwise hold the start at
        // 1970.
        if (plan.m_items.empty()) {
            plan.m_spanStart = item.startMs;
            plan.m_spanEnd = item.endMs;
        } else {
            plan.m_spanStart = std::min(plan.m_spanStart, item.startMs);
            plan.m_spanEnd = std::max(plan.m_spanEnd, item.endMs);
        }
        plan.m_items.push_back(std::move(item));
    }
    return plan;
}

// Zero counts are dropped, so an empty list means nothing was left out.
QStringList IcsImport::leftOutParts() const {
    QStringList parts;
    if (m_unchanged > 0)
        parts << plural(m_unchanged, QStringLiteral("meeting already up to date"),
                        QStringLiteral("meetings already up to date"));
    if (m_read.allDaySkipped > 0)
        parts << plural(m_read.allDaySkipped, QStringLiteral("all-day event skipped"),
                        QStringLiteral("all-day events skipped"));
    if (m_read.cancelledSkipped > 0)
        parts << plural(m_read.cancelledSkipped, QStringLiteral("cancelled event skipped"),
                        QStringLiteral("cancelled events skipped"));
    if (m_read.seriesOutsideWindow > 0)
        parts << plural(
            m_read.seriesOutsideWindow,
            QStringLiteral("repeating event with nothing in the next %1 days").arg(IcsReader::RecurrenceWindowDays),
            QStringLiteral("repeating events with nothing in the next %1 days").arg(IcsReader::RecurrenceWindowDays));
    if (!m_read.refused.isEmpty())
        parts << plural(int(m_read.refused.size()), QStringLiteral("event refused"), QStringLiteral("events refused"));
    return parts;
}

QString IcsImport::summary() const {
    QStringList lines;
    lines << QStringLiteral("New meetings: %1").arg(m_new) << QStringLiteral("Updated meetings: %1").arg(m_updated);
    if (!m_items.empty())
        lines << QStringLiteral("From %1 to %2").arg(shortDateTime(m_spanStart), shortDateTime(m_spanEnd));
    const QStringList leftOut = leftOutParts();
    if (!leftOut.isEmpty())
        lines << QStringLiteral("Left out: ") + leftOut.join(QStringLiteral(", ")) + QLatin1Char('.');
    // Both texts go into one arg call, so a "%2" inside an event's name is not taken for a
    // placeholder. With seven refusals, five are named and the last line says "and 2 more".
    for (qsizetype i = 0; i < m_read.refused.size() && i < RefusalsNamed; ++i)
        lines << QStringLiteral("\u2022 %1: %2.").arg(m_read.refused[i].event, m_read.refused[i].reason);
    if (m_read.refused.size() > RefusalsNamed)
        lines << QStringLiteral("\u2022 and %1 more.").arg(m_read.refused.size() - RefusalsNamed);
    return lines.join(QLatin1Char('\n'));
}

QString IcsImport::nothingToImportMessage() const {
    QStringList parts = leftOutParts();
    if (parts.isEmpty()) return QStringLiteral("Nothing to import: the file holds no timed events.");
    QString text = QStringLiteral("Nothing to import: ") + parts.join(QStringLiteral(", "));
    // Only the first refusal is explained, even when the count before it is higher.
    if (!m_read.refused.isEmpty())
        text += QStringLiteral(" (%1: %2)").arg(m_read.refused.first().event, m_read.refused.first().reason);
    return text + QLatin1Char('.');
}

QString IcsImport::doneMessage() const {
    return QStringLiteral("Calendar imported: %1 new, %2 updated.").arg(m_new).arg(m_updated);
}

void IcsImport::apply(Store& meetings, MeetingReminders& reminders) const {
    if (m_items.empty()) return;
    std::vector<Store::Pair> pairs;
    pairs.reserve(m_items.size());
    for (const Item& item : m_items) pairs.emplace_back(StoreKey(item.id), item.record);
    // Comes before any reminder call, so when the write throws, no reminder has been cancelled or
    // scheduled.
    meetings.putAll(pairs);
    for (const Item& item : m_items) {
        if (!item.isNew) reminders.cancel(item.id);
        reminders.schedule(item.id, item.remindersEnabled, item.reminderMinutesBefore,
                           QDateTime::fromMSecsSinceEpoch(item.startMs), item.title);
    }
    // Told once, after the whole loop, and not at all for an empty plan.
    reminders.meetingsChanged();
}
