#pragma once

#include "startup.h"

#include <QString>

// What the user is told when start-up stops: a headline, what to do about it,
// and the error's own text for anyone who needs the detail.
struct StartupReport {
    QString title;
    QString text;
    QString advice;
    QString details;
};

StartupReport describeStartupFailure(const StartupFailure& failure, const QString& storeDirectory);
