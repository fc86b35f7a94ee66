#pragma once

#include <QColor>
#include <QIcon>

// The day calendar's line icons, drawn from 24x24 vector paths.
namespace timeicons {
QIcon chevronLeft(const QColor& c);
QIcon chevronRight(const QColor& c);
QIcon today(const QColor& c);
QIcon add(const QColor& c);
QIcon viewDay(const QColor& c);
QIcon crosshairFilled(const QColor& c);
QIcon crosshairHollow(const QColor& c);
QIcon zoomIn(const QColor& c);
QIcon zoomOut(const QColor& c);
QIcon settings(const QColor& c);
QIcon play(const QColor& c);
QIcon stop(const QColor& c);
QIcon timer(const QColor& c);
}  // namespace timeicons
