#pragma once

#include <QColor>
#include <QIcon>

// Crisp line icons drawn from vector paths at whatever size and pixel ratio
// they are shown, in one colour (no icon theme or image plugin needed).
namespace icons {
// An icon from the "d" attribute of an SVG path in a 24x24 box.
QIcon fromPath(const QString& svgPathData, const QColor& color);

QIcon arrowBack(const QColor& color);
QIcon openInNew(const QColor& color);
QIcon construction(const QColor& color);
QIcon info(const QColor& color);
QIcon warning(const QColor& color);
}  // namespace icons
