/*
 * Watches the stored meetings with a single-shot timer and shows a notification as each reminder
 * step comes due. recomputeActiveReminders scans the store only to decide whether a meeting lies
 * ahead and when to wake; tick scans it again, shows what is due and sets the next wake. A start,
 * a change and a return to the foreground go through the first before the second, since tick does
 * nothing until m_hasUpcoming is set. m_fired keeps a step from being shown at every tick within
 * its window.
 */
#include "meetingreminderengine.h"

#include "meetingrecord.h"
#include "model/datetext.h"
#include "model/storenames.h"
#include "notificationservice.h"
#include "platform/clock.h"
#include "store/apperror.h"
#include "store/storemanager.h"

#include <QDateTime>
#include <algorithm>
#include <exception>

namespace {
// A step is due from one second before its instant until 25 seconds after.
constexpr qint64 DueLateSeconds = -25;
// Matches the whole-second division in tick: with 999 ms to go the quotient is already 0, so the
// step can be shown that early.
constexpr qint64 DueEarlyMs = 999;

// The first instant after now at which a meeting ahead needs the engine: one
// of its steps comes due, or it starts (and no longer counts as ahead).
qint64 nextDueAfter(const MeetingRecord& m, qint64 now) {
    qint64 next = m.startMs;
    for (int step : NotificationService::cascadeMinutes(m.reminderMinutesBefore)) {
        // For a start at 10:00 and a step of 15 this is 09:44:59.001. Steps already reached are
        // passed over, so the timer is not set again for an instant behind it.
        const qint64 due = m.startMs - qint64(step) * 60000 - DueEarlyMs;
        if (due > now) next = std::min(next, due);
    }
    return next;
}
}  // namespace

MeetingReminderEngine& MeetingReminderEngine::instance() {
    static MeetingReminderEngine engine;
    return engine;
}

MeetingReminderEngine::MeetingReminderEngine() {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // Nobody waits for a timer tick: a failure is reported and the next
        // tick carries on.
        try {
            tick();
        } catch (const std::exception& e) {
            qWarning("Meeting reminder tick failed: %s", e.what());
        }
        // A tick cut short by a failure still leaves the next one set.
        if (m_foreground && m_hasUpcoming && !m_timer.isActive()) {
            // tick sets the timer before it reports a damaged record, so this is needed only when
            // it failed earlier, for example while showing a notification.
            try {
                recomputeActiveReminders();
            } catch (const std::exception& e) {
                qWarning("Meeting reminder tick failed: %s", e.what());
            }
        }
    });
}

void MeetingReminderEngine::start(StoreManager& stores, const Clock& clock) {
    m_stores = &stores;
    m_clock = &clock;
    // Dropping the old store makes openStore fetch it from the new manager; it would otherwise
    // keep the one it has.
    m_store = nullptr;
    m_currentDayKey = dateKey(clock.now());
    m_fired.clear();
    NotificationService::instance().init();
    openStore();
    recomputeActiveReminders();
    if (m_hasUpcoming) tick();
}

void MeetingReminderEngine::notifyMeetingsChanged() {
    openStore();
    recomputeActiveReminders();
    if (m_foreground && m_hasUpcoming) tick();
}

// Steps whose window passed in the background are not made up for on return, because tick skips
// what is too late.
void MeetingReminderEngine::setForeground(bool resumed) {
    m_foreground = resumed;
    if (resumed)
        notifyMeetingsChanged();
    else
        stopTimer();
}

void MeetingReminderEngine::detach() {
    stopTimer();
    m_stores = nullptr;
    m_clock = nullptr;
    m_store = nullptr;
    m_hasUpcoming = false;
}

void MeetingReminderEngine::openStore() {
    if (!m_store && m_stores) m_store = &m_stores->open(storenames::MeetingItems);
}

void MeetingReminderEngine::scheduleNextTick() {
    if (!m_clock || m_nextDueMs <= 0) return;
    const qint64 wait = m_nextDueMs - m_clock->now().toMSecsSinceEpoch();
    // An instant already past gives 0 and fires at once. One two hours off is cut to 300000 ms;
    // that tick finds nothing due and sets the wait again.
    m_timer.start(int(std::clamp<qint64>(wait, 0, LongestWaitMs)));
}

void MeetingReminderEngine::stopTimer() { m_timer.stop(); }

void MeetingReminderEngine::recomputeActiveReminders() {
    if (!m_store || !m_clock) return;
    const qint64 now = m_clock->now().toMSecsSinceEpoch();
    bool found = false;
    qint64 nextDue = 0;
    for (const auto& [key, value] : m_store->entries()) {
        std::optional<MeetingRecord> m;
        try {
            m = MeetingRecord::read(key, value);
        } catch (const std::exception&) {
            continue;  // the tick reports it
        }
        if (!m || !m->remindersEnabled || m->startMs < 1) continue;
        if (m->startMs > now) {
            found = true;
            const qint64 due = nextDueAfter(*m, now);
            nextDue = nextDue ? std::min(nextDue, due) : due;
        }
    }
    m_hasUpcoming = found;
    m_nextDueMs = nextDue;
    if (found && m_foreground)
        scheduleNextTick();
    else
        stopTimer();
}

void MeetingReminderEngine::tick() {
    if (!m_foreground || !m_hasUpcoming || !m_clock) return;
    Store* store = m_store;
    if (!store && m_stores) store = &m_stores->open(storenames::MeetingItems);
    if (!store) return;

    const QDateTime nowTime = m_clock->now();
    const qint64 now = nowTime.toMSecsSinceEpoch();
    const QString key = dateKey(nowTime);
    if (key != m_currentDayKey) {
        m_currentDayKey = key;
        m_fired.clear();
    }

    NotificationService& service = NotificationService::instance();
    bool any = false;
    qint64 nextDue = 0;
    // A damaged record is reported after the others had their turn, so one
    // bad record does not silence every meeting after it.
    std::optional<QString> damaged;
    for (const auto& [storeKey, value] : store->entries()) {
        std::optional<MeetingRecord> m;
        try {
            m = MeetingRecord::read(storeKey, value);
        } catch (const AppError& e) {
            if (!damaged) damaged = e.message();
            continue;
        }
        if (!m || !m->remindersEnabled || m->startMs < 1 || m->startMs <= now) continue;
        const int root = NotificationService::meetingRootId(m->id);
        for (int step : NotificationService::cascadeMinutes(m->reminderMinutesBefore)) {
            const qint64 fire = m->startMs - qint64(step) * 60000;
            // Truncation widens both ends: 999 ms early gives 0 and 25999 ms late still gives -25,
            // while 26000 ms late gives -26 and is skipped.
            const qint64 d = (fire - now) / 1000;  // truncated towards zero
            if (d > 0 || d < DueLateSeconds) continue;
            const QString firedKey = QStringLiteral("%1_%2_%3").arg(m->id).arg(step).arg(m_currentDayKey);
            if (m_fired.contains(firedKey)) continue;
            // Marked before it is shown, so a step whose showNow throws is not tried again at the
            // next tick.
            m_fired.insert(firedKey);
            const QString body = m->title && !m->title->trimmed().isEmpty() ? *m->title : QStringLiteral("Meeting");
            service.showNow(root + step, NotificationService::stepTitle(step), body, m->id);
        }
        any = true;
        const qint64 due = nextDueAfter(*m, now);
        nextDue = nextDue ? std::min(nextDue, due) : due;
    }
    m_nextDueMs = nextDue;
    if (!any) {
        // No readable meeting with reminders lies ahead, so the engine idles until
        // recomputeActiveReminders finds one.
        m_hasUpcoming = false;
        stopTimer();
    } else {
        scheduleNextTick();
    }
    // Thrown last, with the timer already settled, so the caller learns of the first damaged
    // record without the schedule suffering.
    if (damaged) throw AppError(*damaged);
}
