#pragma once

#include <functional>
#include <memory>

class QTimer;

// A periodic callback. The application uses a QTimer; tests use ManualTicker
// and fire it by hand, so no test waits for real time.
class Ticker {
public:
    virtual ~Ticker() = default;
    virtual void start(int intervalMs, std::function<void()> onTick) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

class QTimerTicker : public Ticker {
public:
    QTimerTicker();
    ~QTimerTicker() override;
    void start(int intervalMs, std::function<void()> onTick) override;
    void stop() override;
    bool isActive() const override;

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
    int interval() const { return m_interval; }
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
