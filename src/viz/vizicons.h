#pragma once

#include <QColor>
#include <QIcon>

// Line icons of the visualisation screens.
namespace vizicons {
QIcon insights(const QColor& c);
QIcon chevronLeft(const QColor& c);
QIcon chevronRight(const QColor& c);
QIcon dateRange(const QColor& c);
QIcon layers(const QColor& c);
QIcon schedule(const QColor& c);
QIcon timeline(const QColor& c);
}  // namespace vizicons
