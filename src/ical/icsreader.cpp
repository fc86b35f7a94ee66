#include "icsreader.h"

#include "icalsupport.h"
#include "platform/localzone.h"

#include <libical/ical.h>
#include <QCryptographicHash>
#include <QHash>
#include <QTimeZone>
#include <algorithm>
#include <map>
#include <set>

namespace {
constexpr qint64 MsPerDay = 24LL * 3600 * 1000;
constexpr qint64 LongestEventMs = 366 * MsPerDay;
// How many steps one recurrence rule may take before it is given up, so a
// rule that matches nothing (30 February) or too often ends quickly.
constexpr int MaxRuleSteps = 200000;

// The event is left out; the text says why.
struct Refused {
    QString reason;
};

// Limits checked on the raw text, before libical parses it: libical follows
// nested components by recursion, so a deep file would overflow the stack.
void checkStructure(const QByteArray& text) {
    int depth = 0, components = 0, events = 0;
    const qsizetype n = text.size();
    // Where a line's content ends (before CR LF) and where its LF is.
    const auto lineAt = [&](qsizetype start) {
        qsizetype newline = text.indexOf('\n', start);
        if (newline < 0) newline = n;
        qsizetype contentEnd = newline;
        if (contentEnd > start && text.at(contentEnd - 1) == '\r') --contentEnd;
        return std::pair<qsizetype, qsizetype>(contentEnd, newline);
    };
    qsizetype i = 0;
    while (i < n) {
        const auto [contentEnd, newline] = lineAt(i);
        const char first = text.at(i);
        // A line that starts with white space continues the one before, so
        // only the others can begin or end a component. Their name may itself
        // be folded ("BEG" CRLF " IN:..."): gather the head of the unfolded line.
        if (first != ' ' && first != '\t') {
            QByteArray head = text.mid(i, std::min<qsizetype>(16, contentEnd - i));
            qsizetype next = newline + 1;
            while (head.size() < 16 && next < n && (text.at(next) == ' ' || text.at(next) == '\t')) {
                const auto [nextEnd, nextNewline] = lineAt(next);
                head += text.mid(next + 1, std::clamp<qsizetype>(nextEnd - next - 1, 0, 16 - head.size()));
                next = nextNewline + 1;
            }
            const QByteArray upper = head.toUpper();
            if (upper.startsWith("BEGIN:")) {
                if (++depth > IcsReader::MaxNesting)
                    throw IcsError(QStringLiteral("The file nests its components more than %1 levels deep.")
                                       .arg(IcsReader::MaxNesting));
                if (++components > IcsReader::MaxComponents)
                    throw IcsError(
                        QStringLiteral("The file holds more than %1 components.").arg(IcsReader::MaxComponents));
                if (upper.startsWith("BEGIN:VEVENT") && ++events > IcsReader::MaxEvents)
                    throw IcsError(QStringLiteral("The file holds more than %1 events.").arg(IcsReader::MaxEvents));
            } else if (upper.startsWith("END:")) {
                depth = std::max(0, depth - 1);
            }
        }
        i = newline + 1;
    }
}

// Where the wall-clock times of one TZID (or of none) lie.
struct Zone {
    enum class Kind { Floating, Utc, Calendar, System };
    Kind kind = Kind::Floating;
    icaltimezone* calendar = nullptr;  // from the file's VTIMEZONE
    QTimeZone system;
};

bool validFields(const icaltimetype& t) {
    if (t.year < 1970 || t.year > 9999 || t.month < 1 || t.month > 12) return false;
    if (t.day < 1 || t.day > icaltime_days_in_month(t.month, t.year)) return false;
    if (t.is_date) return true;
    return t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second <= 60;
}

QDate dateOf(const icaltimetype& t) { return QDate(t.year, t.month, t.day); }
QTime timeOf(const icaltimetype& t) { return QTime(t.hour, t.minute, std::min(t.second, 59)); }

qint64 toMs(const icaltimetype& wall, const Zone& zone) {
    switch (zone.kind) {
    case Zone::Kind::Utc: return QDateTime(dateOf(wall), timeOf(wall), QTimeZone::utc()).toMSecsSinceEpoch();
    case Zone::Kind::Floating: return localDateTime(dateOf(wall), timeOf(wall)).toMSecsSinceEpoch();
    case Zone::Kind::Calendar: {
        icaltimetype floating = wall;
        floating.zone = nullptr;
        floating.is_date = 0;
        return qint64(icaltime_as_timet_with_zone(floating, zone.calendar)) * 1000;
    }
    case Zone::Kind::System: {
        QDateTime t(dateOf(wall), timeOf(wall), zone.system);
        // A time the clocks skip: an hour on, as the local times do.
        if (!t.isValid()) t = QDateTime(dateOf(wall), timeOf(wall).addSecs(3600), zone.system);
        return t.toMSecsSinceEpoch();
    }
    }
    return 0;
}

// The wall-clock reading of an instant in the zone.
icaltimetype wallOf(qint64 ms, const Zone& zone) {
    QDate date;
    QTime time;
    switch (zone.kind) {
    case Zone::Kind::Utc:
    case Zone::Kind::System: {
        const QDateTime t =
            QDateTime::fromMSecsSinceEpoch(ms, zone.kind == Zone::Kind::Utc ? QTimeZone::utc() : zone.system);
        date = t.date();
        time = t.time();
        break;
    }
    case Zone::Kind::Floating: {
        const QDateTime t = QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
        date = localDateOf(t);
        time = localTimeOf(t);
        break;
    }
    case Zone::Kind::Calendar: {
        icaltimetype w = icaltime_from_timet_with_zone(time_t(ms / 1000), 0, zone.calendar);
        w.zone = nullptr;
        return w;
    }
    }
    icaltimetype w = icaltime_null_time();
    w.year = date.year();
    w.month = date.month();
    w.day = date.day();
    w.hour = time.hour();
    w.minute = time.minute();
    w.second = time.second();
    return w;
}

QString text(const char* s) { return s ? QString::fromUtf8(s).trimmed() : QString(); }

// The events of one VCALENDAR, with its time zones.
class CalendarReader {
public:
    CalendarReader(icalcomponent* calendar, qint64 nowMs, IcsReadResult& out)
        : m_calendar(calendar),
          m_windowStart(nowMs),
          m_windowEnd(nowMs + IcsReader::RecurrenceWindowDays * MsPerDay),
          m_out(out) {}

    void read() {
        std::vector<icalcomponent*> events;
        for (icalcomponent* e = icalcomponent_get_first_component(m_calendar, ICAL_VEVENT_COMPONENT); e;
             e = icalcomponent_get_next_component(m_calendar, ICAL_VEVENT_COMPONENT))
            events.push_back(e);
        // Overrides of single occurrences first, so their series can leave
        // those occurrences out.
        std::vector<icalcomponent*> rest;
        for (icalcomponent* e : events) {
            if (icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY))
                readOverride(e);
            else
                rest.push_back(e);
        }
        for (icalcomponent* e : rest) {
            if (isRecurring(e))
                readSeries(e);
            else
                readSingle(e);
        }
        // Overrides whose series is not in the file stand on their own.
        for (auto& [uid, overrides] : m_overrides) {
            if (m_seriesUids.count(uid)) continue;
            for (auto& [recurrenceId, event] : overrides)
                if (event) m_out.events.push_back(*event);
        }
    }

private:
    static bool isRecurring(icalcomponent* e) {
        return icalcomponent_get_first_property(e, ICAL_RRULE_PROPERTY) ||
               icalcomponent_get_first_property(e, ICAL_RDATE_PROPERTY);
    }

    static QString nameOf(icalcomponent* e) {
        const QString summary = text(icalcomponent_get_summary(e));
        if (!summary.isEmpty()) return summary;
        const QString uid = text(icalcomponent_get_uid(e));
        return uid.isEmpty() ? QStringLiteral("(untitled)") : uid;
    }

    void refuse(icalcomponent* e, const QString& reason) { m_out.refused.append({nameOf(e), reason}); }

    Zone zoneOf(icalproperty* p, const icaltimetype& t) {
        if (icaltime_is_utc(t)) return Zone{Zone::Kind::Utc, nullptr, {}};
        icalparameter* param = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
        const char* rawTzid = param ? icalparameter_get_tzid(param) : nullptr;
        if (!rawTzid || !*rawTzid) return Zone{};
        const QString tzid = QString::fromUtf8(rawTzid);
        const auto known = m_zones.constFind(tzid);
        if (known != m_zones.constEnd()) return *known;
        Zone zone;
        if (icaltimezone* fromFile = icalcomponent_get_timezone(m_calendar, rawTzid)) {
            zone = Zone{Zone::Kind::Calendar, fromFile, {}};
        } else {
            const QTimeZone system(tzid.toUtf8());
            if (!system.isValid())
                throw Refused{
                    QStringLiteral("its time zone \u201c%1\u201d is neither in the file nor a known zone").arg(tzid)};
            zone = Zone{Zone::Kind::System, nullptr, system};
        }
        m_zones.insert(tzid, zone);
        return zone;
    }

    // The value of a date or date-time property; all-day when it is a date.
    struct Time {
        icaltimetype wall;
        Zone zone;
        bool allDay = false;
        qint64 ms = 0;
    };

    Time timeOf(icalproperty* p, const char* name) {
        icalvalue* v = icalproperty_get_value(p);
        if (!v) throw Refused{QStringLiteral("its %1 has no value").arg(QLatin1String(name))};
        const icalvalue_kind kind = icalvalue_isa(v);
        icaltimetype t;
        if (kind == ICAL_DATETIME_VALUE || kind == ICAL_DATE_VALUE) {
            t = icalvalue_get_datetimedate(v);
        } else if (kind == ICAL_DATETIMEPERIOD_VALUE) {
            // An RDATE may be a period; its start is the occurrence.
            const icaldatetimeperiodtype dp = icalvalue_get_datetimeperiod(v);
            t = icaltime_is_null_time(dp.time) ? dp.period.start : dp.time;
        } else {
            throw Refused{QStringLiteral("its %1 is not a date").arg(QLatin1String(name))};
        }
        if (icaltime_is_null_time(t) || !validFields(t))
            throw Refused{QStringLiteral("its %1 is not a valid date").arg(QLatin1String(name))};
        Time out;
        out.wall = t;
        out.wall.zone = nullptr;
        out.allDay = t.is_date;
        if (out.allDay) return out;
        out.zone = zoneOf(p, t);
        out.ms = toMs(out.wall, out.zone);
        return out;
    }

    // Start, end and texts of one VEVENT.
    struct Base {
        Time start;
        qint64 durationMs = 0;
        IcsEvent event;
    };

    // Nothing for an all-day or cancelled event (counted); throws Refused.
    std::optional<Base> readBase(icalcomponent* e) {
        if (icalcomponent_get_status(e) == ICAL_STATUS_CANCELLED) {
            ++m_out.cancelledSkipped;
            return std::nullopt;
        }
        icalproperty* dtstart = icalcomponent_get_first_property(e, ICAL_DTSTART_PROPERTY);
        if (!dtstart) throw Refused{QStringLiteral("it has no valid DTSTART")};
        Base b;
        b.start = timeOf(dtstart, "DTSTART");
        if (b.start.allDay) {
            ++m_out.allDaySkipped;
            return std::nullopt;
        }
        qint64 endMs = b.start.ms;
        if (icalproperty* dtend = icalcomponent_get_first_property(e, ICAL_DTEND_PROPERTY)) {
            const Time end = timeOf(dtend, "DTEND");
            if (end.allDay) throw Refused{QStringLiteral("its DTEND is a date but its DTSTART a time")};
            endMs = end.ms;
        } else if (icalproperty* duration = icalcomponent_get_first_property(e, ICAL_DURATION_PROPERTY)) {
            const icaldurationtype d = icalproperty_get_duration(duration);
            if (d.is_neg) throw Refused{QStringLiteral("its DURATION is negative")};
            const qint64 days = qint64(d.weeks) * 7 + d.days;
            if (days > 366) throw Refused{QStringLiteral("it lasts more than a year")};
            // Days are calendar days on the event's clock; hours, minutes and
            // seconds are exact.
            icaltimetype wallEnd = b.start.wall;
            icaltime_adjust(&wallEnd, int(days), 0, 0, 0);
            endMs = toMs(wallEnd, b.start.zone) + (qint64(d.hours) * 3600 + qint64(d.minutes) * 60 + d.seconds) * 1000;
        }
        if (endMs < b.start.ms) throw Refused{QStringLiteral("it ends before it starts")};
        if (endMs - b.start.ms > LongestEventMs) throw Refused{QStringLiteral("it lasts more than a year")};
        b.durationMs = endMs - b.start.ms;

        b.event.uid = text(icalcomponent_get_uid(e));
        if (b.event.uid.isEmpty()) b.event.uid = syntheticUid(e, b.start.ms);
        b.event.title = text(icalcomponent_get_summary(e));
        b.event.location = text(icalcomponent_get_location(e));
        b.event.notes = text(icalcomponent_get_description(e));
        b.event.alarmMinutes = alarmMinutes(e);
        b.event.startMs = b.start.ms;
        b.event.endMs = endMs;
        return b;
    }

    // A file without UIDs imported twice must not double its meetings: the
    // same summary at the same start is the same event.
    static QString syntheticUid(icalcomponent* e, qint64 startMs) {
        const QByteArray seed = text(icalcomponent_get_summary(e)).toUtf8() + '\n' + QByteArray::number(startMs);
        return QStringLiteral("no-uid-") +
               QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha1).toHex().left(24));
    }

    // The lead time of the first display alarm set off before the start.
    static std::optional<int> alarmMinutes(icalcomponent* e) {
        for (icalcomponent* a = icalcomponent_get_first_component(e, ICAL_VALARM_COMPONENT); a;
             a = icalcomponent_get_next_component(e, ICAL_VALARM_COMPONENT)) {
            icalproperty* action = icalcomponent_get_first_property(a, ICAL_ACTION_PROPERTY);
            icalproperty* trigger = icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY);
            if (!action || !trigger || icalproperty_get_action(action) != ICAL_ACTION_DISPLAY) continue;
            icalparameter* related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
            if (related && icalparameter_get_related(related) == ICAL_RELATED_END) continue;
            const icaltriggertype t = icalproperty_get_trigger(trigger);
            if (!icaltime_is_null_time(t.time)) continue;  // an absolute trigger
            const int seconds = icaldurationtype_as_int(t.duration);
            if (seconds > 0) continue;  // after the start
            return -seconds / 60;
        }
        return std::nullopt;
    }

    void readSingle(icalcomponent* e) {
        try {
            if (auto b = readBase(e)) m_out.events.push_back(b->event);
        } catch (const Refused& r) {
            refuse(e, r.reason);
        }
    }

    void readOverride(icalcomponent* e) {
        std::optional<IcsEvent> event;
        QString uid;
        QString recurrenceId;
        try {
            icalproperty* rid = icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY);
            const Time original = timeOf(rid, "RECURRENCE-ID");
            if (original.allDay) {
                ++m_out.allDaySkipped;
                return;
            }
            recurrenceId = IcsReader::utcStamp(original.ms);
            auto b = readBase(e);
            // A cancelled occurrence is left out of its series as well.
            uid = b ? b->event.uid : text(icalcomponent_get_uid(e));
            if (b) {
                b->event.recurrenceId = recurrenceId;
                event = b->event;
            }
        } catch (const Refused& r) {
            refuse(e, r.reason);
            uid = text(icalcomponent_get_uid(e));
            if (uid.isEmpty() || recurrenceId.isEmpty()) return;
        }
        m_overrides[uid][recurrenceId] = event;
    }

    void readSeries(icalcomponent* e) {
        try {
            auto b = readBase(e);
            if (!b) return;
            m_seriesUids.insert(b->event.uid);
            const std::vector<qint64> starts = occurrences(e, b->start);
            const auto overrides = m_overrides.find(b->event.uid);
            int inWindow = 0;
            for (qint64 start : starts) {
                IcsEvent occurrence = b->event;
                occurrence.recurrenceId = IcsReader::utcStamp(start);
                if (overrides != m_overrides.end() && overrides->second.count(occurrence.recurrenceId)) continue;
                if (start < m_windowStart || start > m_windowEnd) continue;
                occurrence.startMs = start;
                occurrence.endMs = start + b->durationMs;
                m_out.events.push_back(occurrence);
                ++inWindow;
            }
            // Moved occurrences: shown where they now start, when that is in
            // the window.
            if (overrides != m_overrides.end()) {
                for (const auto& [recurrenceId, event] : overrides->second) {
                    if (!event || event->startMs < m_windowStart || event->startMs > m_windowEnd) continue;
                    m_out.events.push_back(*event);
                    ++inWindow;
                }
            }
            if (inWindow == 0) ++m_out.seriesOutsideWindow;
        } catch (const Refused& r) {
            refuse(e, r.reason);
        }
    }

    // Every start of the series up to the end of the window, sorted: DTSTART,
    // the rules' and the RDATEs' starts, less the EXDATEs.
    std::vector<qint64> occurrences(icalcomponent* e, const Time& start) {
        std::set<qint64> starts{start.ms};
        const auto add = [&](qint64 ms) {
            if (ms > m_windowEnd) return;
            starts.insert(ms);
            if (qsizetype(starts.size()) > IcsReader::MaxOccurrences + 1)
                throw Refused{QStringLiteral("it repeats more than %1 times in the next %2 days")
                                  .arg(IcsReader::MaxOccurrences)
                                  .arg(IcsReader::RecurrenceWindowDays)};
        };
        for (icalproperty* p = icalcomponent_get_first_property(e, ICAL_RRULE_PROPERTY); p;
             p = icalcomponent_get_next_property(e, ICAL_RRULE_PROPERTY))
            expandRule(icalproperty_get_rrule(p), start, add);
        for (icalproperty* p = icalcomponent_get_first_property(e, ICAL_RDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(e, ICAL_RDATE_PROPERTY)) {
            const Time t = timeOf(p, "RDATE");
            if (!t.allDay) add(t.ms);
        }
        for (icalproperty* p = icalcomponent_get_first_property(e, ICAL_EXDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(e, ICAL_EXDATE_PROPERTY)) {
            const Time t = timeOf(p, "EXDATE");
            if (!t.allDay) {
                starts.erase(t.ms);
                continue;
            }
            // A date excludes every start on that date of the event's clock.
            for (auto it = starts.begin(); it != starts.end();) {
                const icaltimetype w = wallOf(*it, start.zone);
                it = (w.year == t.wall.year && w.month == t.wall.month && w.day == t.wall.day) ? starts.erase(it)
                                                                                               : std::next(it);
            }
        }
        return std::vector<qint64>(starts.begin(), starts.end());
    }

    template <class Add>
    void expandRule(icalrecurrencetype rule, const Time& start, const Add& add) {
        if (rule.freq == ICAL_NO_RECURRENCE) throw Refused{QStringLiteral("its RRULE is not valid")};
        // The rule runs on the event's wall clock, so a weekly 10:00 stays at
        // 10:00 across a change of daylight-saving time. An UNTIL in UTC is
        // moved onto that clock.
        if (!icaltime_is_null_time(rule.until)) {
            if (!validFields(rule.until)) throw Refused{QStringLiteral("its RRULE has an invalid UNTIL")};
            if (icaltime_is_utc(rule.until) && !rule.until.is_date)
                rule.until = wallOf(toMs(rule.until, Zone{Zone::Kind::Utc, nullptr, {}}), start.zone);
            rule.until.zone = nullptr;
        }
        icalrecur_iterator* it = icalrecur_iterator_new(rule, start.wall);
        if (!it) throw Refused{QStringLiteral("its RRULE is not valid")};
        struct Free {
            icalrecur_iterator* it;
            ~Free() { icalrecur_iterator_free(it); }
        } guard{it};
        // Skip ahead to the window (a day early, for the zone's offset), when
        // the rule allows it: one with COUNT must be counted from its start.
        const qint64 from = m_windowStart - MsPerDay;
        if (rule.count == 0 && from > start.ms) icalrecur_iterator_set_start(it, wallOf(from, start.zone));
        for (int step = 0; step < MaxRuleSteps; ++step) {
            const icaltimetype next = icalrecur_iterator_next(it);
            if (icaltime_is_null_time(next) || !validFields(next)) return;
            const qint64 ms = toMs(next, start.zone);
            if (ms > m_windowEnd) return;
            if (ms >= m_windowStart) add(ms);
        }
    }

    icalcomponent* m_calendar;
    qint64 m_windowStart;
    qint64 m_windowEnd;
    IcsReadResult& m_out;
    QHash<QString, Zone> m_zones;
    // uid -> recurrence id -> the moved occurrence (nothing when cancelled)
    std::map<QString, std::map<QString, std::optional<IcsEvent>>> m_overrides;
    std::set<QString> m_seriesUids;
};
}  // namespace

QString IcsReader::utcStamp(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

IcsReadResult IcsReader::read(const QByteArray& bytes, const QDateTime& now) {
    if (bytes.size() > MaxFileBytes)
        throw IcsError(QStringLiteral("The file is larger than %1 MB.").arg(MaxFileBytes / (1024 * 1024)));
    QByteArray textBytes = bytes;
    if (textBytes.startsWith("\xEF\xBB\xBF")) textBytes.remove(0, 3);
    // libical reads up to the first NUL byte; text has none.
    if (textBytes.contains('\0'))
        throw IcsError(QStringLiteral("This is not an iCalendar file (it holds binary data)."));
    if (!textBytes.trimmed().toUpper().startsWith("BEGIN:VCALENDAR"))
        throw IcsError(QStringLiteral("This is not an iCalendar file (it does not begin with BEGIN:VCALENDAR)."));
    checkStructure(textBytes);

    ical::init();
    ical::Component root(icalparser_parse_string(textBytes.constData()));
    if (!root) throw IcsError(QStringLiteral("This is not an iCalendar file (libical could not read it)."));

    std::vector<icalcomponent*> calendars;
    if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
        calendars.push_back(root.get());
    } else {
        for (icalcomponent* c = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT); c;
             c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
            calendars.push_back(c);
    }
    if (calendars.empty()) throw IcsError(QStringLiteral("This is not an iCalendar file (it has no VCALENDAR)."));

    IcsReadResult result;
    for (icalcomponent* calendar : calendars) CalendarReader(calendar, now.toMSecsSinceEpoch(), result).read();
    if (qsizetype(result.events.size()) > MaxResults)
        throw IcsError(QStringLiteral("The file would make more than %1 meetings.").arg(MaxResults));
    return result;
}
