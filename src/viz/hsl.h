#pragma once

#include <QtGlobal>

// A colour in hue (degrees, [0, 360)), saturation and lightness ([0, 1]),
// with its alpha byte kept aside. The standard RGB–HSL conversion, here so
// the logic that derives shades needs no GUI library.
struct Hsl {
    double hue = 0;
    double saturation = 0;
    double lightness = 0;
    quint32 alpha = 0xFF;
};

Hsl toHsl(quint32 argb);
quint32 fromHsl(const Hsl& hsl);
