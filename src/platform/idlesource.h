#pragma once

#include <QtGlobal>

#include <optional>

// How long the desktop session has gone without keyboard or mouse input. The
// application asks the desktop; tests hand in their own.
class IdleSource {
public:
    virtual ~IdleSource() = default;
    // Milliseconds since the last input; none when the desktop cannot tell.
    virtual std::optional<qint64> idleMs() = 0;
};
