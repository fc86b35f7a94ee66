#pragma once

#include <QColor>
#include <QIcon>

// The small Material-style glyphs of the task settings screens, drawn from
// inline vector paths in the colour asked for.
namespace taskicons {
enum class Glyph {
    SwapVertical, Reorder, Palette, Add, Edit, Delete, Star, StarOutline, Pin, PinOutline,
    DragHandle, Lock, Save, ExpandMore, ExpandLess
};
QIcon icon(Glyph glyph, const QColor& color);
}  // namespace taskicons
