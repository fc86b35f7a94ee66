#pragma once

#include "urlopener.h"

// Opens web pages in the desktop's default browser.
class DesktopUrlOpener : public UrlOpener {
public:
    bool open(const QUrl& url) override;
};
