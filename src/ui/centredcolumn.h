#pragma once

#include <QMargins>

class QVBoxLayout;
class QWidget;

// The scrolling, centred column of at most maxWidth that the home screen and
// the menu-like screens lay their buttons in. Adds the scroll area to
// `layout` and returns the column, which has no layout yet.
QWidget* addCentredColumn(QVBoxLayout* layout, int maxWidth, const QMargins& margins, QWidget** canvasOut = nullptr);
