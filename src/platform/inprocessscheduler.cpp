/*
 * Holds one single-shot timer per id and shows the notification once the clock reaches its time.
 * schedule stores the entry and arms it; each timeout enters fire, which arms it again if it is
 * early, or else removes and shows it. The clock decides what is due, and the timer only says when
 * to look.
 */
#include "inprocessscheduler.h"

#include "clock.h"

#include <QTimer>
#include <algorithm>
#include <exception>

struct InProcessScheduler::Pending {
    QString title;
    QString body;
    QDateTime at;
    std::optional<QString> payload;
    // Deleted later: a timer may be dropped from inside its own timeout.
    QTimer* timer = new QTimer;
    Pending() = default;
    Pending(const Pending&) = delete;
    Pending& operator=(const Pending&) = delete;
    // The timer lives on until the event loop deletes it, so it is disconnected here: its lambda
    // holds a pointer to the scheduler, which may be gone by then.
    ~Pending() {
        timer->stop();
        timer->disconnect();
        timer->deleteLater();
    }
};

InProcessScheduler::InProcessScheduler(NotificationPresenter& presenter, const Clock& clock)
    : m_presenter(presenter), m_clock(clock) {}

InProcessScheduler::~InProcessScheduler() = default;

void InProcessScheduler::schedule(int id, const QString& title, const QString& body, const QDateTime& at,
                                  const std::optional<QString>& payload) {
    auto p = std::make_unique<Pending>();
    p->title = title;
    p->body = body;
    p->at = at;
    p->payload = payload;
    p->timer->setSingleShot(true);
    p->timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(p->timer, &QTimer::timeout, [this, id] { fire(id); });
    // An entry with the same id is replaced, and its destructor stops the old timer.
    m_pending[id] = std::move(p);
    arm(id);
}

void InProcessScheduler::cancel(int id) { m_pending.erase(id); }

void InProcessScheduler::arm(int id) {
    Pending& p = *m_pending.at(id);
    // With the default interval, a reminder due in 150 s waits 60, 60 and then 30 s. One already
    // due gets 0 and fires from the event loop, not inside schedule.
    const qint64 left = m_clock.now().msecsTo(p.at);
    p.timer->start(int(std::clamp<qint64>(left, 0, m_recheckMs)));
}

void InProcessScheduler::fire(int id) {
    const auto it = m_pending.find(id);
    if (it == m_pending.end()) return;
    if (m_clock.now() < it->second->at) {
        arm(id);
        return;
    }
    // Taken out first, so a failed show is not retried.
    const std::unique_ptr<Pending> p = std::move(it->second);
    m_pending.erase(it);
    try {
        m_presenter.show(id, p->title, p->body, p->payload);
    } catch (const std::exception& e) {
        // Nobody waits for a timer; the failure is only reported.
        qWarning("Reminder %d could not be shown: %s", id, e.what());
    }
}
