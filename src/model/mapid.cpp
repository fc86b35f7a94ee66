/*
 * Builds ids from whole milliseconds, so one ends in 000 until a collision counts it upward.
 */
#include "mapid.h"

#include "platform/clock.h"
#include "store/store.h"

QString newId(const Store& store, const Clock& clock) {
    qint64 micros = clock.now().toMSecsSinceEpoch() * 1000;
    QString id = QString::number(micros);
    while (store.containsKey(id)) id = QString::number(++micros);
    return id;
}
