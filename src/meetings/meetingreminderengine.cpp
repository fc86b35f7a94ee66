#include "meetingreminderengine.h"

#include "notificationservice.h"
#include "platform/clock.h"
#include "store/storemanager.h"

#include <QDateTime>

namespace {
const QString MeetingStore = QStringLiteral("meetingItems");

// A map value's member, or an absent Value.
Value member(const Value& map, const char* key) {
    for (const auto& [k, v] : map.toMap())
        if (k.isText() && k.toText() == QLatin1String(key)) return v;
    return Value();
}
}  // namespace

MeetingReminderEngine& MeetingReminderEngine::instance() {
    static MeetingReminderEngine engine;
    return engine;
}

void MeetingReminderEngine::start(StoreManager& stores, const Clock& clock) {
    m_stores = &stores;
    m_clock = &clock;
    m_store = nullptr;
    NotificationService::instance().init();
    openStore();
    recomputeActiveReminders();
}

void MeetingReminderEngine::notifyMeetingsChanged() {
    openStore();
    recomputeActiveReminders();
}

void MeetingReminderEngine::setForeground(bool resumed) {
    m_foreground = resumed;
    if (resumed) notifyMeetingsChanged();
}

void MeetingReminderEngine::detach() {
    m_stores = nullptr;
    m_clock = nullptr;
    m_store = nullptr;
    m_hasUpcoming = false;
}

QString MeetingReminderEngine::dayKey(const QDateTime& t) {
    const QDate d = t.toLocalTime().date();
    return QStringLiteral("%1-%2-%3").arg(d.year()).arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.day(), 2, 10, QLatin1Char('0'));
}

void MeetingReminderEngine::openStore() {
    if (!m_store && m_stores) m_store = &m_stores->open(MeetingStore);
}

void MeetingReminderEngine::recomputeActiveReminders() {
    if (!m_store || !m_clock) return;
    const qint64 now = m_clock->now().toMSecsSinceEpoch();
    bool found = false;
    for (const auto& [key, value] : m_store->entries()) {
        if (!value.isMap()) continue;
        const Value enabled = member(value, "remindersEnabled");
        if (!enabled.isNull() && !(enabled.isBool() && enabled.toBool())) continue;
        const Value start = member(value, "startMs");
        // A start of the wrong type is left to the tick to report; it is
        // not upcoming here, so it cannot stop start-up.
        const qint64 startMs = start.isInt() ? start.toInt() : start.isReal() ? qint64(start.toReal()) : 0;
        if (startMs < 1) continue;
        if (startMs > now) {
            found = true;
            break;
        }
    }
    m_hasUpcoming = found;
}
