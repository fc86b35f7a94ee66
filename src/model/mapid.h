#pragma once

#include <QString>

class Clock;
class Store;

// Ids of the map records kept in "meetingItems" and "todoItems": the decimal
// current time in microseconds. When the store already holds that key (two
// items made within one clock tick), the next free microsecond is taken, so a
// new item never overwrites another.
QString newId(const Store& store, const Clock& clock);
