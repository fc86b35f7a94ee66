/*
 * Hands immediate notifications to the presenter and later ones to one of two schedulers.
 * initialise makes the choice, and schedule, cancel and schedulesOutliveProcess all follow it. The
 * presenter, schedulers and clock are held by reference, so they must outlive this object.
 */
#include "desktopnotificationfacility.h"

#include "clock.h"
#include "store/apperror.h"

DesktopNotificationFacility::DesktopNotificationFacility(NotificationPresenter& presenter,
                                                         ReminderScheduler& osScheduler,
                                                         std::function<bool()> osAvailable, ReminderScheduler& fallback,
                                                         const Clock& clock)
    : m_presenter(presenter),
      m_os(osScheduler),
      m_osAvailable(std::move(osAvailable)),
      m_fallback(fallback),
      m_clock(clock) {}

void DesktopNotificationFacility::initialise(const NotificationSettings& settings) {
    m_presenter.initialise(settings);
    // An empty function counts as no OS scheduler.
    m_scheduler = m_osAvailable && m_osAvailable() ? &m_os : &m_fallback;
}

// Before initialise has run, the fallback answers.
ReminderScheduler& DesktopNotificationFacility::scheduler() const { return m_scheduler ? *m_scheduler : m_fallback; }

void DesktopNotificationFacility::show(int id, const QString& title, const QString& body,
                                       const std::optional<QString>& payload) {
    m_presenter.show(id, title, body, payload);
}

void DesktopNotificationFacility::schedule(int id, const QString& title, const QString& body, const QDateTime& at,
                                           const std::optional<QString>& payload) {
    // A time equal to now is refused too: only a later one reaches a scheduler.
    if (at <= m_clock.now())
        throw AppError(QStringLiteral("Cannot schedule notification %1: its time has already passed.").arg(id));
    scheduler().schedule(id, title, body, at, payload);
}

// The reminder may still be waiting or already be on screen, so both places are told.
void DesktopNotificationFacility::cancel(int id) {
    scheduler().cancel(id);
    m_presenter.close(id);
}

bool DesktopNotificationFacility::schedulesOutliveProcess() const { return scheduler().outlivesProcess(); }
