#pragma once

#include "store/apperror.h"
#include "store/filestep.h"

#include <memory>

// The failure a test injects into one disk step of a change.
class InjectedFailure : public AppError {
public:
    InjectedFailure() : AppError(QStringLiteral("Injected failure")) {}
};

// A fault hook that fails the disk step numbered at (0 the first) and, with
// fromThenOn, every later one too.
inline FileFault failingAt(int at, bool fromThenOn) {
    auto seen = std::make_shared<int>(0);
    return [seen, at, fromThenOn](FileStep, const QString&) {
        const int n = (*seen)++;
        if (n == at || (fromThenOn && n > at)) throw InjectedFailure();
    };
}

// A fault hook that only counts the steps.
inline FileFault countingSteps(int& count) {
    return [&count](FileStep, const QString&) { ++count; };
}
