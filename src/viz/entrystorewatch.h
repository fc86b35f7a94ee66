#pragma once

#include <QObject>
#include <functional>

class StoreManager;

// Calls redraw once, on the next turn of the event loop, after any number of
// changes to the time-entry store (a clear changes every key at once).
// Stops with the receiver.
void watchEntryStore(StoreManager& stores, QObject* receiver, std::function<void()> redraw);
