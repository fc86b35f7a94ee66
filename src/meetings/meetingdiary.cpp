/*
 * Holds the day and view chosen on the meetings screen and turns its actions into store writes and
 * reminder calls. The lists are read from the store at each call through collect(), so no cached
 * list needs refreshing after a change. init() must come first: without an open store the lists
 * are empty, adding and restoring throw, and editing and deleting return an empty text. Changes
 * run in a fixed order, as far as each step applies: cancel old reminders, write the record,
 * schedule new ones, tell the engine.
 */
#include "meetingdiary.h"

#include "meetingreminderengine.h"
#include "model/datetext.h"
#include "model/mapfields.h"
#include "model/mapid.h"
#include "model/storenames.h"
#include "model/undohistory.h"
#include "notificationservice.h"
#include "platform/clock.h"
#include "platform/localzone.h"
#include "store/apperror.h"
#include "store/storemanager.h"

#include <algorithm>
#include <exception>

const QList<int> MeetingDiary::UpcomingSpans = {7, 14, 30, 60, 90};
// Keep 60 in this list: it is the form's default, and the add dialog looks it up here to preselect
// it.
const QList<int> MeetingDiary::Durations = {15, 30, 45, 60, 90, 120};
// Each value has its own case in firstReminderLabel(); a new one would get the plain label without
// the "then" part.
const QList<int> MeetingDiary::FirstReminders = {5, 10, 15, 30, 60};
const QDate MeetingDiary::FirstPickableDate(2020, 1, 1);
const QDate MeetingDiary::LastPickableDate(2100, 1, 1);

namespace {
QDateTime local(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime); }
}  // namespace

// The four services are kept by reference, so they must outlive the diary.
MeetingDiary::MeetingDiary(StoreManager& stores, const Clock& clock, NotificationService& notifications,
                           MeetingReminderEngine& engine)
    : m_stores(stores),
      m_clock(clock),
      m_notifications(notifications),
      m_engine(engine),
      m_reminders(notifications, &engine),
      m_pager(clock) {}

void MeetingDiary::init() {
    m_loading = true;
    try {
        // Set before the notification calls, so if one of those throws, the error text is filled
        // but the store stays usable.
        m_store = &m_stores.open(storenames::MeetingItems);
        m_notifications.init();
        m_engine.notifyMeetingsChanged();
        m_error.clear();
    } catch (const std::exception& e) {
        m_error = QStringLiteral("Failed to load meetings: ") + QString::fromUtf8(e.what());
    }
    m_loading = false;
}

// Moving by day also leaves the upcoming list, as do the other date actions below; otherwise the
// new date would not show.
void MeetingDiary::goPrevDay() {
    m_pager.previousDay();
    m_viewMode = MeetingsViewMode::Day;
}

void MeetingDiary::goNextDay() {
    m_pager.nextDay();
    m_viewMode = MeetingsViewMode::Day;
}

void MeetingDiary::pickDate(const QDate& date) {
    m_pager.setDate(date);
    m_viewMode = MeetingsViewMode::Day;
}

void MeetingDiary::goToTodayAndDayView() {
    m_pager.goToday();
    m_viewMode = MeetingsViewMode::Day;
}

// Scans the whole store and keeps the meetings whose start lies in the range; the end plays no
// part. toInclusive decides whether a start exactly at toMs belongs.
QList<MeetingRecord> MeetingDiary::collect(qint64 fromMs, qint64 toMs, bool toInclusive) const {
    QList<MeetingRecord> out;
    if (!m_store) return out;
    m_store->forEach([&](const StoreKey& key, const Value& value) {
        std::optional<MeetingRecord> m;
        try {
            m = MeetingRecord::read(key, value);
        } catch (const AppError&) {
            return;  // a damaged record cannot be shown
        }
        // A start below 1 is dropped whatever the range.
        if (!m || m->startMs < 1 || m->startMs < fromMs) return;
        if (toInclusive ? m->startMs > toMs : m->startMs >= toMs) return;
        out.append(*m);
    });
    // Stable, so meetings with the same start keep the store's order.
    std::stable_sort(out.begin(), out.end(),
                     [](const MeetingRecord& a, const MeetingRecord& b) { return a.startMs < b.startMs; });
    return out;
}

QList<MeetingRecord> MeetingDiary::meetingsForSelectedDay() const {
    // The end is excluded, so a meeting at midnight appears only on the day it begins. Both bounds
    // come from the pager, as a local day can last 23 or 25 hours when the clocks change.
    return collect(m_pager.dayStart().toMSecsSinceEpoch(), m_pager.nextDayStart().toMSecsSinceEpoch(), false);
}

QList<MeetingRecord> MeetingDiary::upcomingMeetings() const {
    const qint64 now = m_clock.now().toMSecsSinceEpoch();
    // The cast comes before the multiplication because 30 days are 2,592,000,000 ms, more than a
    // 32-bit int holds. The span counts from this moment, not from midnight.
    return collect(now, now + qint64(m_spanDays) * 24 * 3600 * 1000, true);
}

// Judged by the start, so a meeting still under way already counts as past.
bool MeetingDiary::isPast(const MeetingRecord& m) const { return m.startMs < m_clock.now().toMSecsSinceEpoch(); }

QString MeetingDiary::emptyDayText() const {
    return QStringLiteral("No meetings for this day.\nTap \u201cAdd Meeting\u201d to create one.");
}

QString MeetingDiary::emptyUpcomingText() const {
    return QStringLiteral("No upcoming meetings in the next %1 days.").arg(m_spanDays);
}

QDateTime MeetingDiary::defaultStart(const QDate& date) const {
    const QDateTime now = m_clock.now();
    if (date == localDateOf(now)) {
        const QTime t = localTimeOf(now);
        // At 10:43 the remainder is 3, which gives 10:40; seconds are dropped too.
        return localDateTime(date, QTime(t.hour(), t.minute() - t.minute() % 5));
    }
    return localDateTime(date, QTime(9, 0));
}

// Makes no test itself: the enabled flag is handed on with the other values.
void MeetingDiary::scheduleIfNeeded(const QString& id, const MeetingForm& form, const QDateTime& start) {
    m_reminders.schedule(id, form.remindersEnabled, form.reminderMinutesBefore, start, form.title.trimmed());
}

void MeetingDiary::cancelScheduled(const QString& id) { m_reminders.cancel(id); }

void MeetingDiary::tellEngine() { m_reminders.meetingsChanged(); }

QString MeetingDiary::addMeeting(const MeetingForm& form) {
    if (!m_store) throw AppError(QStringLiteral("The meetings are not open."));
    const QString id = newId(*m_store, m_clock);
    const QString title = form.title.trimmed();
    // Taken once, so the record, the reminders and the returned text agree.
    const QDateTime start = form.start();
    // The end comes from the duration, because the add dialog has no end field.
    const ValueMap record{
        {"id", id},
        {"title", title},
        {"startMs", start.toMSecsSinceEpoch()},
        {"endMs", form.endForAdd().toMSecsSinceEpoch()},
        {"location", form.location.trimmed()},
        {"notes", form.notes.trimmed()},
        {"remindersEnabled", form.remindersEnabled},
        {"reminderMinutesBefore", form.reminderMinutesBefore},
        {"createdAt", m_clock.now().toMSecsSinceEpoch()},
    };
    // Written before scheduling, so a failed write leaves no reminders for a meeting that was not
    // stored.
    m_store->put(id, Value(record));
    scheduleIfNeeded(id, form, start);
    tellEngine();
    // The view returns to today even when the new meeting is on another date; the returned text
    // names that date.
    m_pager.goToday();
    m_viewMode = MeetingsViewMode::Day;
    return QStringLiteral("Meeting scheduled: %1 (%2)").arg(title, fmtDateTimeShort(start));
}

QString MeetingDiary::editMeeting(const MeetingRecord& meeting, const MeetingForm& form) {
    if (!m_store || !meeting.hasTextId) return QString();
    // The form's values are laid over the stored record; id and createdAt are not among the
    // members set.
    const Value stored = m_store->get(meeting.id);
    const Value updated = mapfields::withMembers(stored, {
                                                             {"title", form.title.trimmed()},
                                                             {"startMs", form.start().toMSecsSinceEpoch()},
                                                             {"endMs", form.end().toMSecsSinceEpoch()},
                                                             {"location", form.location.trimmed()},
                                                             {"notes", form.notes.trimmed()},
                                                             {"remindersEnabled", form.remindersEnabled},
                                                             {"reminderMinutesBefore", form.reminderMinutesBefore},
                                                         });
    // Comes after the read and the merge, so a failure in those leaves the old reminders alone.
    cancelScheduled(meeting.id);
    m_store->put(meeting.id, updated);
    scheduleIfNeeded(meeting.id, form, form.start());
    tellEngine();
    return QStringLiteral("Meeting updated.");
}

QString MeetingDiary::deleteMeeting(const MeetingRecord& meeting) {
    if (!m_store || !meeting.hasTextId) return QString();
    cancelScheduled(meeting.id);
    m_store->remove(meeting.id);
    tellEngine();
    return QStringLiteral("Meeting deleted.");
}

void MeetingDiary::restoreMeeting(const StoreKey& key, const std::optional<Value>& record) {
    if (!m_store) throw AppError(QStringLiteral("The meetings are not open."));
    // Read before anything changes, so a record that cannot be read throws with the store and
    // reminders untouched.
    const std::optional<MeetingRecord> meeting = record ? MeetingRecord::read(key, *record) : std::nullopt;
    // With no record to put back, the key's text serves as the id to cancel.
    const QString id = meeting ? meeting->id : key.toString();
    cancelScheduled(id);
    undo::restoreRecord(*m_store, key, record);
    // Scheduled from the restored record's own values, as there is no form here; a missing title
    // becomes empty.
    if (meeting && meeting->hasTextId)
        m_reminders.schedule(meeting->id, meeting->remindersEnabled, meeting->reminderMinutesBefore,
                             local(meeting->startMs), meeting->title.value_or(QString()).trimmed());
    tellEngine();
}

QString MeetingDiary::fmtTime(const QDateTime& t) { return localTimeOf(t).toString(QStringLiteral("HH:mm")); }

QString MeetingDiary::fmtDateTimeShort(const QDateTime& t) {
    return prettyDate(localDateOf(t)) + QLatin1Char(' ') + fmtTime(t);
}

QString MeetingDiary::badgeText(const MeetingRecord& m) {
    return m.remindersEnabled ? QStringLiteral("Reminders start %1m before").arg(m.reminderMinutesBefore)
                              : QStringLiteral("Reminder off");
}

// Shows clock times only, so an end on the next date looks like "23:30–00:15".
QString MeetingDiary::titleLine(const MeetingRecord& m) {
    return QStringLiteral("%1  (%2\u2013%3)")
        .arg(m.title.value_or(QString()), fmtTime(local(m.startMs)), fmtTime(local(m.endMs)));
}

QString MeetingDiary::firstReminderLabel(int minutes) {
    switch (minutes) {
    case 5: return QStringLiteral("5 min before");
    case 10: return QStringLiteral("10 min before (then 5)");
    case 15: return QStringLiteral("15 min before (then 10, 5)");
    case 30: return QStringLiteral("30 min before (then 15, 10, 5)");
    case 60: return QStringLiteral("60 min before (then 30, 15, 10, 5)");
    }
    // Reached by values that are not offered, such as a stored 20, which gives "20 min before".
    return QStringLiteral("%1 min before").arg(minutes);
}
