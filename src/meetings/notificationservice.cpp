#include "notificationservice.h"

#include <QDateTime>

NotificationService& NotificationService::instance() {
    static NotificationService service;
    return service;
}

void NotificationService::init() {
    if (m_initialised) return;
    m_initialised = true;
}

void NotificationService::showNow(int, const QString&, const QString&, const std::optional<QString>&) { init(); }

QList<int> NotificationService::scheduleMeetingReminder(const QString&, int, const QDateTime&, const QString&) {
    init();
    return {};
}

void NotificationService::cancelMeetingReminder(const QString&) { init(); }

QList<int> NotificationService::cascadeMinutes(int first) {
    QList<int> out;
    if (first < 1) return out;
    for (int m : {60, 30, 15, 10, 5})
        if (m <= first) out.append(m);
    return out;
}

int NotificationService::stableIdForMeeting(const QString& meetingId) {
    constexpr quint32 M = 0x1fffffff;
    quint32 h = 0;
    for (QChar c : meetingId) {
        h = (h + c.unicode()) & M;
        h = (h + ((h & 0x7ffff) << 10)) & M;
        h ^= h >> 6;
    }
    h = (h + ((h & 0x3ffffff) << 3)) & M;
    h ^= h >> 11;
    h = (h + ((h & 0x3fff) << 15)) & M;
    return int(h);
}

int NotificationService::meetingRootId(const QString& meetingId) { return (stableIdForMeeting(meetingId) % 20000000) * 100; }
