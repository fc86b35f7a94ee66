#pragma once

#include <QColor>
#include <QIcon>

// The to-do screen's glyphs, drawn from 24x24 vector paths.
namespace todoicons {
QIcon add(const QColor& c);
QIcon edit(const QColor& c);
QIcon bin(const QColor& c);
QIcon calendar(const QColor& c);
QIcon chevronLeft(const QColor& c);
QIcon chevronRight(const QColor& c);
QIcon checkCircle(const QColor& c);
QIcon circle(const QColor& c);
}  // namespace todoicons
