/*
 * Turns stored meetings and time entries into iCalendar text. Both exports take the same path:
 * read each stored value, drop what lies outside the span, sort by start, build one VEVENT per
 * record with the shared helpers, and serialise the finished calendar. All records are read before
 * the calendar is made, so one that fails to read stops the export before any libical object
 * exists. Events are plain libical pointers that belong to the calendar once added to it.
 */
#include "icswriter.h"

#include "appidentity.h"
#include "icalsupport.h"
#include "icsimport.h"
#include "meetings/meetingrecord.h"
#include "meetings/notificationservice.h"
#include "model/appointmentmodel.h"
#include "model/taskcategory.h"
#include "time/timeentryservice.h"

#include <libical/ical.h>
#include <algorithm>
#include <cmath>

// Both values go in through a single arg call, so a percent sequence inside the title is not taken
// for a placeholder.
const QString IcsWriter::ProductId = QStringLiteral("-//Plum Wick//%1 %2//EN")
                                         .arg(QLatin1String(appidentity::Title), QLatin1String(appidentity::Version));

namespace {
// Whole seconds, rounded down on both sides of 1970: 1500 ms gives 1, and -1500 ms gives -(2499 /
// 1000) = -2, where plain division would give -1.
icaltimetype utc(qint64 ms) {
    const qint64 seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    return icaltime_from_timet_with_zone(time_t(seconds), 0, icaltimezone_get_utc_timezone());
}

QByteArray utf8(const QString& s) { return s.toUtf8(); }

ical::Component newCalendar() {
    ical::init();
    ical::Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(utf8(IcsWriter::ProductId).constData()));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    return calendar;
}

// A VEVENT with the properties every export writes.
icalcomponent* newEvent(const QString& uid, qint64 startMs, qint64 endMs, const QDateTime& now,
                        const QString& summary) {
    icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(event, icalproperty_new_uid(utf8(uid).constData()));
    icalcomponent_add_property(event, icalproperty_new_dtstamp(utc(now.toMSecsSinceEpoch())));
    icalcomponent_add_property(event, icalproperty_new_dtstart(utc(startMs)));
    // An end before the start is raised to the start, so the event gets zero length instead of a
    // negative one.
    icalcomponent_add_property(event, icalproperty_new_dtend(utc(std::max(startMs, endMs))));
    icalcomponent_add_property(event, icalproperty_new_summary(utf8(summary).constData()));
    return event;
}

// Leaves the property out when the value is empty. The temporary bytes live until the whole
// statement ends, long enough for make to copy them.
void addText(icalcomponent* event, icalproperty* (*make)(const char*), const QString& value) {
    if (!value.isEmpty()) icalcomponent_add_property(event, make(utf8(value).constData()));
}
}  // namespace

QByteArray IcsWriter::meetings(const Keyed& meetings, const QDateTime& now, const IcsSpan& span) {
    std::vector<MeetingRecord> chosen;
    for (const auto& [key, value] : meetings) {
        const std::optional<MeetingRecord> m = MeetingRecord::read(key, value);
        // A start of zero or below counts as no usable start, so such a meeting is dropped even
        // when the span is open.
        if (!m || m->startMs < 1 || !span.contains(m->startMs)) continue;
        chosen.push_back(*m);
    }
    // Stable, so meetings with the same start keep their stored order.
    std::stable_sort(chosen.begin(), chosen.end(),
                     [](const MeetingRecord& a, const MeetingRecord& b) { return a.startMs < b.startMs; });

    ical::Component calendar = newCalendar();
    for (const MeetingRecord& m : chosen) {
        // The UID follows from the id alone, so exporting again gives the
        // same events, also for meetings that came from another calendar.
        icalcomponent* event =
            newEvent(m.id + IcsImport::OwnUidSuffix, m.startMs, m.endMs, now, m.title.value_or(QString()));
        addText(event, icalproperty_new_location, m.location);
        addText(event, icalproperty_new_description, m.notes);
        const QList<int> steps = NotificationService::cascadeMinutes(m.reminderMinutesBefore);
        if (m.remindersEnabled && !steps.isEmpty()) {
            icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
            icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
            icaltriggertype trigger;
            // With a null time libical writes the trigger as a duration relative to the start. A
            // first step of 15 gives -900 seconds, a quarter of an hour before.
            trigger.time = icaltime_null_time();
            trigger.duration = icaldurationtype_from_int(-60 * steps.first());
            icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
            // A missing title and an empty one both get the placeholder, so the title is
            // dereferenced only when it is present.
            const QString title = m.title.value_or(QString()).isEmpty() ? IcsImport::UntitledTitle : *m.title;
            icalcomponent_add_property(alarm, icalproperty_new_description(utf8(title).constData()));
            icalcomponent_add_component(event, alarm);
        }
        icalcomponent_add_component(calendar.get(), event);
    }
    return ical::text(calendar.get());
}

QByteArray IcsWriter::entries(const TaskList& tasks, const Keyed& entries, const QDateTime& now, const IcsSpan& span) {
    std::vector<std::pair<qint64, std::shared_ptr<AppointmentModel>>> chosen;
    for (const auto& [key, value] : entries) {
        auto entry = value.toRecordOf<AppointmentModel>();
        if (!entry || !span.contains(entry->startTime.ms)) continue;
        chosen.emplace_back(key.isInt() ? key.toInt() : -1, std::move(entry));
    }
    std::stable_sort(chosen.begin(), chosen.end(),
                     [](const auto& a, const auto& b) { return a.second->startTime.ms < b.second->startTime.ms; });

    ical::Component calendar = newCalendar();
    for (const auto& [key, entry] : chosen) {
        // The UID comes from the store key: key 42 gives "entry-42" plus the suffix, the same at
        // each export.
        icalcomponent* event =
            newEvent(QStringLiteral("entry-%1%2").arg(key).arg(IcsImport::OwnUidSuffix), entry->startTime.ms,
                     entry->endTime.ms, now, timeentry::entryLabel(tasks, *entry));
        const auto task = timeentry::findTaskById(tasks, entry->taskId);
        // An entry whose task is no longer in the list is still exported, under the unknown task's
        // name.
        addText(event, icalproperty_new_categories, task ? task->name : timeentry::UnknownTask);
        // Trimming first means a note of blanks alone writes no DESCRIPTION.
        addText(event, icalproperty_new_description, entry->note.value_or(QString()).trimmed());
        icalcomponent_add_component(calendar.get(), event);
    }
    return ical::text(calendar.get());
}
