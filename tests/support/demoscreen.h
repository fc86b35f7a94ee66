#pragma once

#include "tempstores.h"

#include "cli/demodata.h"

// What a screen is built with, over 120 days of demo entries that end on the
// clock's day.
struct DemoScreenContext : ScreenContext {
    explicit DemoScreenContext(const QDateTime& now, quint32 seed = 1) : ScreenContext(now) {
        DemoData(seed).writeTo(stores, now.date(), 120);
    }
};
