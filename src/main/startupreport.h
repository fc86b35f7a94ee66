#pragma once

#include "startup.h"

#include <QString>

class StoreManager;

// What the user is told when start-up stops: a headline, what to do about it,
// and the error's own text for anyone who needs the detail.
struct StartupReport {
    QString title;
    QString text;
    QString advice;
    QString details;
};

StartupReport describeStartupFailure(const StartupFailure& failure, const QString& storeDirectory);

// What the user is told after a start that passed over damaged bytes in a
// store file it opened (the rest of it was kept); empty when every file was
// sound. The to-do list, opened later, tells its own.
QString describeSkippedDamageAtStart(const StoreManager& stores);
