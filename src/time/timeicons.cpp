/*
 * Builds the calendar's icons by handing SVG path texts and a colour to icons::fromPath. Shapes
 * that share an outline reuse one constant and add a subpath of their own, and most of the
 * functions go through the small helper path.
 */
#include "timeicons.h"

#include "ui/icons.h"

namespace timeicons {
namespace {
// Begins with an absolute M, so crosshairFilled can put another subpath in front without shifting
// this one.
const char* const Crosshair =
    "M20.94 11c-.46-4.17-3.77-7.48-7.94-7.94V1h-2v2.06C6.83 3.52 3.52 6.83 3.06 11H1v2h2.06c.46 4.17 3.77 7.48 "
    "7.94 7.94V23h2v-2.06c4.17-.46 7.48-3.77 7.94-7.94H23v-2h-2.06zM12 19c-3.87 0-7-3.13-7-7s3.13-7 7-7 7 3.13 7 "
    "7-3.13 7-7 7z";
// Ends with a closed subpath, so zoomIn and zoomOut can append their sign as a new one starting
// with an absolute M.
const char* const Magnifier =
    "M15.5 14h-.79l-.28-.27C15.41 12.59 16 11.11 16 9.5 16 5.91 13.09 3 9.5 3S3 5.91 3 9.5 5.91 16 9.5 16c1.61 0 "
    "3.09-.59 4.23-1.57l.27.28v.79l5 4.99L20.49 19l-4.99-5zm-6 0C7.01 14 5 11.99 5 9.5S7.01 5 9.5 5 14 7.01 14 "
    "9.5 11.99 14 9.5 14z";
QIcon path(const char* d, const QColor& c) { return icons::fromPath(QString::fromLatin1(d), c); }
}  // namespace

QIcon chevronLeft(const QColor& c) { return path("M15.41 7.41L14 6l-6 6 6 6 1.41-1.41L10.83 12z", c); }
QIcon chevronRight(const QColor& c) { return path("M10 6L8.59 7.41 13.17 12l-4.58 4.59L10 18l6-6z", c); }
QIcon today(const QColor& c) {
    // The second piece starts with a relative m, measured from where the first one closed, so the
    // pieces cannot be reordered.
    return path("M19 3h-1V1h-2v2H8V1H6v2H5c-1.11 0-1.99.9-1.99 2L3 19c0 1.1.89 2 2 2h14c1.1 0 2-.9 2-2V5c0-1.1-.9-2-2-2z"
                "m0 16H5V8h14v11zM7 10h5v5H7z",
                c);
}
QIcon add(const QColor& c) { return path("M19 13h-6v6h-2v-6H5v-2h6V5h2v6h6v2z", c); }
QIcon viewDay(const QColor& c) {
    return path("M2 21h19v-3H2v3zM20 8H3c-.55 0-1 .45-1 1v6c0 .55.45 1 1 1h17c.55 0 1-.45 1-1V9c0-.55-.45-1-1-1z"
                "M2 3v3h19V3H2z",
                c);
}
QIcon crosshairFilled(const QColor& c) {
    // The added subpath is a disc of radius 4 around 12,12, the middle of the 24x24 area.
    return icons::fromPath(QStringLiteral("M12 8c-2.21 0-4 1.79-4 4s1.79 4 4 4 4-1.79 4-4-1.79-4-4-4z") +
                               QString::fromLatin1(Crosshair),
                           c);
}
QIcon crosshairHollow(const QColor& c) { return path(Crosshair, c); }
QIcon zoomIn(const QColor& c) {
    // The plus reaches from 7 to 12 both ways, so its middle is 9.5,9.5; the minus in zoomOut has
    // the same middle.
    return icons::fromPath(QString::fromLatin1(Magnifier) + QStringLiteral("M12 10h-2v2H9v-2H7V9h2V7h1v2h2v1z"), c);
}
QIcon zoomOut(const QColor& c) { return icons::fromPath(QString::fromLatin1(Magnifier) + QStringLiteral("M7 9h5v1H7z"), c); }
QIcon settings(const QColor& c) {
    // Adjacent literals are joined with nothing between them. The space that ends the piece before
    // the last keeps two numbers apart; without it they would run together as "3.63.6".
    return path("M19.14 12.94c.04-.3.06-.61.06-.94 0-.32-.02-.64-.07-.94l2.03-1.58c.18-.14.23-.41.12-.61l-1.92-3.32"
                "c-.12-.22-.37-.29-.59-.22l-2.39.96c-.5-.38-1.03-.7-1.62-.94l-.36-2.54c-.04-.24-.24-.41-.48-.41h-3.84"
                "c-.24 0-.43.17-.47.41l-.36 2.54c-.59.24-1.13.57-1.62.94l-2.39-.96c-.22-.08-.47 0-.59.22L2.74 8.87"
                "c-.12.21-.08.47.12.61l2.03 1.58c-.05.3-.09.63-.09.94s.02.64.07.94l-2.03 1.58c-.18.14-.23.41-.12.61"
                "l1.92 3.32c.12.22.37.29.59.22l2.39-.96c.5.38 1.03.7 1.62.94l.36 2.54c.05.24.24.41.48.41h3.84"
                "c.24 0 .44-.17.47-.41l.36-2.54c.59-.24 1.13-.56 1.62-.94l2.39.96c.22.08.47 0 .59-.22l1.92-3.32"
                "c.12-.22.07-.47-.12-.61l-2.01-1.58zM12 15.6c-1.98 0-3.6-1.62-3.6-3.6s1.62-3.6 3.6-3.6 3.6 1.62 3.6 "
                "3.6-1.62 3.6-3.6 3.6z",
                c);
}
QIcon play(const QColor& c) { return path("M8 5v14l11-7z", c); }
QIcon stop(const QColor& c) { return path("M6 6h12v12H6z", c); }
QIcon timer(const QColor& c) {
    return path("M15 1H9v2h6V1zm-4 13h2V8h-2v6zm8.03-6.61l1.42-1.42c-.43-.51-.9-.99-1.41-1.41l-1.42 1.42C16.07 4.74 "
                "14.12 4 12 4c-4.97 0-9 4.03-9 9s4.02 9 9 9 9-4.03 9-9c0-2.12-.74-4.07-1.97-5.61zM12 20c-3.87 0-7-3.13"
                "-7-7s3.13-7 7-7 7 3.13 7 7-3.13 7-7 7z",
                c);
}
}  // namespace timeicons
