/*
 * Refuses an invalid URL before the desktop is asked.
 */
#include "desktopurlopener.h"

#include <QDesktopServices>

bool DesktopUrlOpener::open(const QUrl& url) { return url.isValid() && QDesktopServices::openUrl(url); }
