/*
 * Builds icons from SVG path strings in a colour the caller chooses. Each function hands its
 * string to the local path helper, which converts it and calls icons::fromPath.
 */
#include "vizicons.h"

#include "ui/icons.h"

namespace vizicons {
namespace {
// The string is read as Latin-1, which is enough for path data.
QIcon path(const char* d, const QColor& c) { return icons::fromPath(QString::fromLatin1(d), c); }
}  // namespace

// A line with dots and two four-pointed stars, centred on (15, 6) and (3.5, 8.5). The space that
// ends the first literal matters: without it "9" and "10" would join to 910.
QIcon insights(const QColor& c) {
    return path("M21 8c-1.45 0-2.26 1.44-1.93 2.51l-3.55 3.56c-.3-.09-.74-.09-1.04 0l-2.55-2.55C12.27 10.45 11.46 9 "
                "10 9c-1.45 0-2.27 1.44-1.93 2.52l-4.56 4.55C2.44 15.74 1 16.55 1 18c0 1.1.9 2 2 2 1.45 0 2.26-1.44 "
                "1.93-2.51l4.55-4.56c.3.09.74.09 1.04 0l2.55 2.55C12.73 16.55 13.54 18 15 18c1.45 0 2.27-1.44 "
                "1.93-2.52l3.56-3.55c1.07.33 2.51-.48 2.51-1.93 0-1.1-.9-2-2-2zM15 9l.94-2.07L18 6l-2.06-.93L15 "
                "3l-.92 2.07L12 6l2.08.93zM3.5 11L4 9l2-.5L4 8l-.5-2L3 8l-2 .5L3 9z",
                c);
}
// The tip is at (8, 12); chevronRight mirrors it about x = 12, with its tip at (16, 12).
QIcon chevronLeft(const QColor& c) { return path("M15.41 7.41L14 6l-6 6 6 6 1.41-1.41L10.83 12z", c); }
QIcon chevronRight(const QColor& c) { return path("M10 6L8.59 7.41 13.17 12l-4.58 4.59L10 18l6-6z", c); }
// After a z, a relative m counts from the start of the closed part, so moving one square shifts
// those after it.
QIcon dateRange(const QColor& c) {
    return path("M9 11H7v2h2v-2zm4 0h-2v2h2v-2zm4 0h-2v2h2v-2zm2-7h-1V2h-2v2H8V2H6v2H5c-1.11 0-1.99.9-1.99 2L3 "
                "20c0 1.1.89 2 2 2h14c1.1 0 2-.9 2-2V6c0-1.1-.9-2-2-2zm0 16H5V9h14v11z",
                c);
}
QIcon layers(const QColor& c) {
    return path("M11.99 18.54l-7.37-5.73L3 14.07l9 7 9-7-1.63-1.27-7.38 5.74zM12 16l7.36-5.73L21 9l-9-7-9 7 "
                "1.63 1.27L12 16z",
                c);
}
// Circles spanning 2 to 22 and 4 to 20 leave a ring 2 units wide around the hands.
QIcon schedule(const QColor& c) {
    return path("M11.99 2C6.47 2 2 6.48 2 12s4.47 10 9.99 10C17.52 22 22 17.52 22 12S17.52 2 11.99 2zM12 20c-4.42 "
                "0-8-3.58-8-8s3.58-8 8-8 8 3.58 8 8-3.58 8-8 8zm.5-13H11v6l5.25 3.15.75-1.23-4.5-2.67z",
                c);
}
QIcon timeline(const QColor& c) {
    return path("M23 8c0 1.1-.9 2-2 2-.18 0-.35-.02-.51-.07l-3.56 3.55c.05.16.07.34.07.52 0 1.1-.9 2-2 2s-2-.9-2-2c0-.18"
                ".02-.36.07-.52l-2.55-2.55c-.16.05-.34.07-.52.07s-.36-.02-.52-.07l-4.55 4.56c.05.16.07.33.07.51 0 "
                "1.1-.9 2-2 2s-2-.9-2-2 .9-2 2-2c.18 0 .35.02.51.07l4.56-4.55C8.02 9.36 8 9.18 8 9c0-1.1.9-2 2-2s2 "
                ".9 2 2c0 .18-.02.36-.07.52l2.55 2.55c.16-.05.34-.07.52-.07s.36.02.52.07l3.55-3.56C19.02 8.35 19 "
                "8.18 19 8c0-1.1.9-2 2-2s2 .9 2 2z",
                c);
}
}  // namespace vizicons
