#pragma once

#include <QString>
#include <optional>

// Text ids "{micros}_{counter}": wall-clock microseconds and a process-wide
// counter wrapping at 999999, so two ids made in one microsecond still differ.
QString newId();
// True when the text is absent or only white space.
bool isBlank(const std::optional<QString>& text);
