#pragma once

#include <QDBusConnection>
#include <QObject>

// Tells when the machine is about to sleep and when it has woken, from
// logind's PrepareForSleep signal on the system bus. Without logind or a
// system bus it stays silent; the recording then notices the sleep by the
// jump of the clock between two timer ticks.
class LogindSleepWatcher : public QObject {
    Q_OBJECT
public:
    explicit LogindSleepWatcher(QDBusConnection bus = QDBusConnection::systemBus(), QObject* parent = nullptr);
    // Whether the signal is subscribed to.
    bool isWatching() const { return m_watching; }

signals:
    void goingToSleep();
    void wokeUp();

private slots:
    void prepareForSleep(bool sleeping);

private:
    bool m_watching = false;
};
