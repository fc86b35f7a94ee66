#pragma once

#include <QDBusConnection>
#include <QObject>

// Tells when the machine is about to sleep, when it has woken and when it is
// about to shut down, from logind's PrepareForSleep and PrepareForShutdown
// signals on the system bus. Without logind or a
// system bus it stays silent; the recording then notices the sleep by the
// jump of the clock between two timer ticks.
class LogindSleepWatcher : public QObject {
    Q_OBJECT
public:
    explicit LogindSleepWatcher(QDBusConnection bus = QDBusConnection::systemBus(), QObject* parent = nullptr);
    // Whether the sleep signal is subscribed to.
    bool isWatching() const { return m_watching; }

signals:
    void goingToSleep();
    void wokeUp();
    void shuttingDown();

private slots:
    void prepareForSleep(bool sleeping);
    void prepareForShutdown(bool starting);

private:
    bool m_watching = false;
};
