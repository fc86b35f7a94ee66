/*
 * Each store change restarts a zero-interval single-shot timer, so a burst ends in one redraw; the
 * receiver owns the timer.
 */
#include "entrystorewatch.h"

#include "vizstores.h"

#include "store/store.h"

#include <QTimer>

void watchEntryStore(StoreManager& stores, QObject* receiver, std::function<void()> redraw) {
    auto* timer = new QTimer(receiver);
    timer->setSingleShot(true);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, receiver, std::move(redraw));
    QObject::connect(&entryStore(stores), &Store::changed, timer, [timer] { timer->start(); });
}
