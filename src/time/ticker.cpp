#include "ticker.h"

#include <QTimer>

QTimerTicker::QTimerTicker() : m_timer(std::make_unique<QTimer>()) {
    // A coarse timer may fire a little early, just before the boundary it
    // was aimed at.
    m_timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] {
        if (m_onTick) {
            auto fn = m_onTick;
            fn();
        }
    });
}

QTimerTicker::~QTimerTicker() = default;

void QTimerTicker::start(int intervalMs, std::function<void()> onTick) {
    m_onTick = std::move(onTick);
    m_timer->start(intervalMs);
}

void QTimerTicker::stop() {
    m_timer->stop();
    m_onTick = nullptr;
}

bool QTimerTicker::isActive() const { return m_timer->isActive(); }

int QTimerTicker::interval() const { return m_timer->interval(); }
