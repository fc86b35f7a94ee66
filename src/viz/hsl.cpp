/*
 * Converts a packed ARGB colour to hue, saturation and lightness and back. toHsl gives the hue in
 * degrees and the other two from 0 to 1. fromHsl wraps the hue it is given, so a caller can rotate
 * a colour by adding degrees.
 */
#include "hsl.h"

#include <algorithm>
#include <cmath>

namespace {
// Euclidean remainder, never negative.
double modPositive(double a, double m) {
    // std::fmod keeps the sign of a: -30 with m = 360 stays -30 and becomes 330 by adding m.
    const double r = std::fmod(a, m);
    return r < 0 ? r + m : r;
}
}  // namespace

Hsl toHsl(quint32 argb) {
    Hsl out;
    out.alpha = argb >> 24;
    const double r = ((argb >> 16) & 0xFF) / 255.0;
    const double g = ((argb >> 8) & 0xFF) / 255.0;
    const double b = (argb & 0xFF) / 255.0;
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    const double delta = mx - mn;
    // Greys have no delta, so they skip the divisions and keep the default hue. Pure blue takes
    // the last case: 60 * (0 + 4) = 240.
    if (mx != 0 && delta != 0) {
        if (mx == r)
            out.hue = 60.0 * modPositive((g - b) / delta, 6.0);
        else if (mx == g)
            out.hue = 60.0 * ((b - r) / delta + 2.0);
        else
            out.hue = 60.0 * ((r - g) / delta + 4.0);
    }
    out.lightness = (mx + mn) / 2.0;
    out.saturation =
        out.lightness == 1.0 ? 0.0 : std::clamp(delta / (1.0 - std::abs(2.0 * out.lightness - 1.0)), 0.0, 1.0);
    // Black arrives as 0 / 0, and std::clamp lets the NaN through.
    if (std::isnan(out.saturation)) out.saturation = 0;
    return out;
}

quint32 fromHsl(const Hsl& hsl) {
    const double hue = modPositive(hsl.hue, 360.0);
    const double chroma = (1.0 - std::abs(2.0 * hsl.lightness - 1.0)) * hsl.saturation;
    const double secondary = chroma * (1.0 - std::abs(modPositive(hue / 60.0, 2.0) - 1.0));
    // Added to each channel to bring the colour to its lightness.
    const double match = hsl.lightness - chroma / 2.0;
    double rr = 0, gg = 0, bb = 0;
    if (hue < 60) {
        rr = chroma;
        gg = secondary;
    } else if (hue < 120) {
        rr = secondary;
        gg = chroma;
    } else if (hue < 180) {
        gg = chroma;
        bb = secondary;
    } else if (hue < 240) {
        gg = secondary;
        bb = chroma;
    } else if (hue < 300) {
        rr = secondary;
        bb = chroma;
    } else {
        rr = chroma;
        bb = secondary;
    }
    auto channel = [](double v) { return quint32(std::clamp<long>(std::lround(v * 255.0), 0, 255)); };
    return (hsl.alpha << 24) | (channel(rr + match) << 16) | (channel(gg + match) << 8) | channel(bb + match);
}
