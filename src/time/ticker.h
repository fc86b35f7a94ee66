#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

class QTimer;

// Milliseconds from a point sinceOriginMs after an origin until just past the
// next whole period counted from that origin (the next second of a running
// recording, the next minute of the clock). A timer set to it fires once what
// the screen shows has changed, never just before, so a display that changes
// once a period wakes once a period.
inline constexpr int TickLateMs = 5;
inline int msToNextBoundary(qint64 sinceOriginMs, int periodMs) {
    const qint64 into = ((sinceOriginMs % periodMs) + periodMs) % periodMs;
    return int(periodMs - into) + TickLateMs;
}

// A periodic callback. The application uses a QTimer; tests use ManualTicker
// and fire it by hand, so no test waits for real time. Starting it again
// from inside its own callback sets the delay of the next tick.
class Ticker {
public:
    virtual ~Ticker() = default;
    virtual void start(int intervalMs, std::function<void()> onTick) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    // The delay it was last started with.
    virtual int interval() const = 0;
};

class QTimerTicker : public Ticker {
public:
    QTimerTicker();
    ~QTimerTicker() override;
    void start(int intervalMs, std::function<void()> onTick) override;
    void stop() override;
    bool isActive() const override;
    int interval() const override;

private:
    std::unique_ptr<QTimer> m_timer;
    std::function<void()> m_onTick;
};

class ManualTicker : public Ticker {
public:
    void start(int intervalMs, std::function<void()> onTick) override {
        m_interval = intervalMs;
        m_onTick = std::move(onTick);
        m_active = true;
    }
    void stop() override {
        m_active = false;
        m_onTick = nullptr;
    }
    bool isActive() const override { return m_active; }
    int interval() const override { return m_interval; }
    // Runs one tick when active; returns whether it ran.
    bool fire() {
        if (!m_active || !m_onTick) return false;
        auto fn = m_onTick;  // the callback may stop the ticker
        fn();
        return true;
    }

private:
    bool m_active = false;
    int m_interval = 0;
    std::function<void()> m_onTick;
};
