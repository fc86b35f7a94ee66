/*
 * Subscribes to two signals of logind's manager object on the given bus and passes them on as Qt
 * signals, splitting the sleep signal by its argument: true before the sleep, false after it.
 */
#include "logindsleepwatcher.h"

LogindSleepWatcher::LogindSleepWatcher(QDBusConnection bus, QObject* parent) : QObject(parent) {
    if (!bus.isConnected()) return;
    // Only this subscription's result is kept, so isWatching() says nothing about the shutdown
    // signal.
    m_watching = bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                             QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                             SLOT(prepareForSleep(bool)));
    bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForShutdown"), this,
                SLOT(prepareForShutdown(bool)));
}

void LogindSleepWatcher::prepareForSleep(bool sleeping) {
    if (sleeping)
        emit goingToSleep();
    else
        emit wokeUp();
}

void LogindSleepWatcher::prepareForShutdown(bool starting) {
    // false: a shutdown that was called off.
    if (starting) emit shuttingDown();
}

#include "moc_logindsleepwatcher.cpp"
