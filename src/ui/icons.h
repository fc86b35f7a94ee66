#pragma once

#include <QColor>
#include <QIcon>

// The application's one set of line icons: Material-style glyphs, one SVG
// file each in src/ui/icons (a resource), drawn at whatever size and pixel
// ratio they are shown, in one colour (no icon theme or image plugin needed).
namespace icons {
// The icon of the file icons/<name>.svg in the colour. The functions below
// name every icon there.
QIcon get(const QString& name, const QColor& colour);

QIcon arrowBack(const QColor& c);
QIcon openInNew(const QColor& c);
QIcon construction(const QColor& c);
QIcon info(const QColor& c);
QIcon warning(const QColor& c);
QIcon chevronLeft(const QColor& c);
QIcon chevronRight(const QColor& c);
QIcon today(const QColor& c);
QIcon add(const QColor& c);
QIcon viewDay(const QColor& c);
QIcon crosshairFilled(const QColor& c);
QIcon crosshairHollow(const QColor& c);
QIcon zoomIn(const QColor& c);
QIcon zoomOut(const QColor& c);
// A magnifying glass: searching.
QIcon search(const QColor& c);
QIcon settings(const QColor& c);
QIcon play(const QColor& c);
QIcon stop(const QColor& c);
QIcon timer(const QColor& c);
QIcon swapVertical(const QColor& c);
QIcon reorder(const QColor& c);
QIcon palette(const QColor& c);
QIcon edit(const QColor& c);
QIcon bin(const QColor& c);
QIcon star(const QColor& c);
QIcon starOutline(const QColor& c);
QIcon pin(const QColor& c);
QIcon pinOutline(const QColor& c);
QIcon dragHandle(const QColor& c);
QIcon lock(const QColor& c);
QIcon save(const QColor& c);
QIcon expandMore(const QColor& c);
QIcon expandLess(const QColor& c);
QIcon calendar(const QColor& c);
// Two stacked rows: a list of coming items.
QIcon agenda(const QColor& c);
QIcon dateRange(const QColor& c);
QIcon schedule(const QColor& c);
QIcon checkCircle(const QColor& c);
QIcon circle(const QColor& c);
QIcon insights(const QColor& c);
QIcon layers(const QColor& c);
QIcon timeline(const QColor& c);
// A picture: saving a chart as an image.
QIcon image(const QColor& c);
// A freehand stroke: saving a chart as scalable vector graphics.
QIcon gesture(const QColor& c);
// A table: saving a chart's numbers.
QIcon tableChart(const QColor& c);
// A map pin: a meeting's location.
QIcon place(const QColor& c);
// A keyboard: the keyboard shortcuts.
QIcon keyboard(const QColor& c);
// Three dots one above another: more actions than the bar has room for.
QIcon moreVert(const QColor& c);
}  // namespace icons
