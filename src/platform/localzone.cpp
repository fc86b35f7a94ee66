#include "localzone.h"

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

void pinLocalTimeZone() {
    if (qEnvironmentVariableIsSet("TZ")) return;
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    tzset();
}
