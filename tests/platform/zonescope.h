#pragma once

#include "platform/localtime.h"

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

// Runs the enclosed code in another local time zone, and switches back after
// (the C library, Qt and the cached zone table alike).
class ZoneScope {
public:
    explicit ZoneScope(const QByteArray& zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
        LocalTime::systemZoneChanged();
    }
    ~ZoneScope() {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
        LocalTime::systemZoneChanged();
    }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

private:
    bool m_had;
    QByteArray m_old;
};
