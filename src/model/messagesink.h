#pragma once

#include <QString>

// Where an operation's user-visible messages go: the calling screen's snack
// bar, which drops them once the screen is no longer shown.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void showMessage(const QString& text) = 0;
};
