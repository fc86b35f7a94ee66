/*
 * Turns fixed SVG path strings into icons in the caller's colour through icons::fromPath; no
 * function here keeps state between calls.
 */
#include "todoicons.h"

#include "ui/icons.h"

namespace todoicons {
QIcon add(const QColor& c) { return icons::fromPath(QStringLiteral("M19 13h-6v6h-2v-6H5v-2h6V5h2v6h6v2z"), c); }
// The space that ends the first literal matters: the two halves are joined as they stand, and
// without it "1.02" and "0" would run together as one number.
QIcon edit(const QColor& c) {
    return icons::fromPath(QStringLiteral("M3 17.25V21h3.75L17.81 9.94l-3.75-3.75L3 17.25zM20.71 7.04c.39-.39.39-1.02 "
                                          "0-1.41l-2.34-2.34c-.39-.39-1.02-.39-1.41 0l-1.83 1.83 3.75 3.75 1.83-1.83z"),
                           c);
}
QIcon bin(const QColor& c) {
    return icons::fromPath(QStringLiteral("M6 19c0 1.1.9 2 2 2h8c1.1 0 2-.9 2-2V7H6v12zM19 4h-3.5l-1-1h-5l-1 1H5v2h14V4z"),
                           c);
}
QIcon calendar(const QColor& c) {
    return icons::fromPath(QStringLiteral("M20 3h-1V1h-2v2H7V1H5v2H4c-1.1 0-2 .9-2 2v16c0 1.1.9 2 2 2h16c1.1 0 2-.9 "
                                          "2-2V5c0-1.1-.9-2-2-2zm0 18H4V8h16v13z"),
                           c);
}
QIcon chevronLeft(const QColor& c) {
    return icons::fromPath(QStringLiteral("M15.41 7.41 14 6l-6 6 6 6 1.41-1.41L10.83 12z"), c);
}
// Mirror image of chevronLeft about x = 12: the tip lies at x = 16 instead of 8.
QIcon chevronRight(const QColor& c) {
    return icons::fromPath(QStringLiteral("M10 6 8.59 7.41 13.17 12l-4.58 4.59L10 18l6-6z"), c);
}
QIcon checkCircle(const QColor& c) {
    return icons::fromPath(QStringLiteral("M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm-2 15-5-5 "
                                          "1.41-1.41L10 14.17l7.59-7.59L19 8l-9 9z"),
                           c);
}
// Two outlines of radius 10 and 8 leave a ring 2 units wide. They run in opposite directions, so
// the inner one stays a hole under either fill rule.
QIcon circle(const QColor& c) {
    return icons::fromPath(QStringLiteral("M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm0 18c-4.42 "
                                          "0-8-3.58-8-8s3.58-8 8-8 8 3.58 8 8-3.58 8-8 8z"),
                           c);
}
}  // namespace todoicons
