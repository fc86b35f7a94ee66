#pragma once

#include <QUrl>

// Opens a web page in the user's default browser; returns false on failure.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool open(const QUrl& url) = 0;
};
