/*
 * Turns a meeting's first reminder setting into a series of scheduled notifications and takes them
 * back again. Each notification id is computed from the meeting id and the step's minutes, so
 * cancelling finds the same ids without a stored list. Showing, scheduling and cancelling run
 * init() first, which initialises the attached facility once; with no facility they do nothing
 * further.
 */
#include "notificationservice.h"
#include "appidentity.h"

#include "platform/clock.h"

#include <QDateTime>

const QString NotificationService::AppName = QString::fromLatin1(appidentity::Title);
const QString NotificationService::AppUserModelId = QString::fromLatin1(appidentity::Id);
const QString NotificationService::AppGuid = QStringLiteral("5f0b7c1e-3a94-4d2b-9e61-8c2a7d4f1b30");

NotificationService& NotificationService::instance() {
    static NotificationService service;
    return service;
}

// Neither pointer is owned, so both objects must outlive their use here.
void NotificationService::attach(NotificationFacility* facility, const Clock* clock) {
    m_facility = facility;
    m_clock = clock;
    // An init() that ran before a facility was attached has set the flag too; without this reset
    // the new facility would not be initialised.
    m_initialised = false;
}

NotificationSettings NotificationService::settings() { return {AppName, AppUserModelId, AppGuid}; }

void NotificationService::init() {
    if (m_initialised) return;
    // Instants are handed to the facility as UTC instants; the system's zone
    // database is used as it is, so there is nothing to load.
    if (m_facility) m_facility->initialise(settings());
    m_initialised = true;
}

void NotificationService::showNow(int id, const QString& title, const QString& body,
                                  const std::optional<QString>& payload) {
    init();
    if (m_facility) m_facility->show(id, title, body, payload);
}

QList<int> NotificationService::scheduleMeetingReminder(const QString& meetingId, int firstReminderMinutes,
                                                        const QDateTime& start, const QString& title) {
    init();
    QList<int> scheduled;
    const QList<int> steps = cascadeMinutes(firstReminderMinutes);
    if (steps.isEmpty() || !m_facility) return scheduled;
    const QDateTime now = m_clock ? m_clock->now() : QDateTime::currentDateTime();
    const int root = meetingRootId(meetingId);
    for (int m : steps) {
        const QDateTime fire = start.addSecs(-60LL * m);
        // A step due exactly now is skipped as well. For a start at 10:00 and a first reminder of
        // 30 minutes, a call at 09:40 skips 09:30 and schedules 09:45, 09:50 and 09:55.
        if (fire <= now) continue;
        m_facility->schedule(root + m, stepTitle(m), title, fire.toUTC(), meetingId);
        scheduled.append(root + m);
    }
    return scheduled;
}

void NotificationService::cancelMeetingReminder(const QString& meetingId) {
    init();
    if (!m_facility) return;
    const int root = meetingRootId(meetingId);
    const int h = stableIdForMeeting(meetingId);
    // Covers the ids scheduling uses, root + m, and also those counted from the bare hash.
    for (int base : {root, h})
        for (int m : ReminderSteps) m_facility->cancel(base + m);
    m_facility->cancel(h);
}

// With no facility attached the answer is true.
bool NotificationService::remindersOutliveApp() const { return !m_facility || m_facility->schedulesOutliveProcess(); }

QString NotificationService::stepTitle(int minutes) { return QStringLiteral("Meeting in %1 minutes").arg(minutes); }

QList<int> NotificationService::cascadeMinutes(int first) {
    QList<int> out;
    if (first < 1) return out;
    // A first reminder of 20 gives 15, 10 and 5; one of 3 gives an empty list.
    for (int m : ReminderSteps)
        if (m <= first) out.append(m);
    return out;
}

int NotificationService::stableIdForMeeting(const QString& meetingId) {
    constexpr quint32 M = 0x1fffffff;
    quint32 h = 0;
    for (QChar c : meetingId) {
        h = (h + c.unicode()) & M;
        // Masking to 19 bits before the shift by 10 keeps the term within 29 bits, so the sum
        // cannot overflow. Any change to this mixing changes the ids, and reminders already
        // scheduled could no longer be cancelled.
        h = (h + ((h & 0x7ffff) << 10)) & M;
        h ^= h >> 6;
    }
    h = (h + ((h & 0x3ffffff) << 3)) & M;
    h ^= h >> 11;
    h = (h + ((h & 0x3fff) << 15)) & M;
    return int(h);
}

int NotificationService::meetingRootId(const QString& meetingId) {
    // Roots lie 100 apart, more than the largest step of 60, so different roots never share an id.
    // A hash of 123456789 gives root 345678900 and 345678915 for the 15-minute step; the largest
    // root, 1999999900, still fits an int.
    return (stableIdForMeeting(meetingId) % 20000000) * 100;
}
