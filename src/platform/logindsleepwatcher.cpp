#include "logindsleepwatcher.h"

LogindSleepWatcher::LogindSleepWatcher(QDBusConnection bus, QObject* parent) : QObject(parent) {
    if (!bus.isConnected()) return;
    m_watching = bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                             QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                             SLOT(prepareForSleep(bool)));
}

void LogindSleepWatcher::prepareForSleep(bool sleeping) {
    if (sleeping)
        emit goingToSleep();
    else
        emit wokeUp();
}

#include "moc_logindsleepwatcher.cpp"
