#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <algorithm>

// How deep a focus ring of the given colour is where it can be measured
// without corners: the middle of the widget's left edge and of its top edge,
// the smaller of the two runs of pixels near that colour in the first few
// pixels inward. 0 when there is no such ring.
inline int focusRingDepth(QWidget* w, const QColor& ring) {
    const QImage image = w->grab().toImage();
    auto near = [&](QRgb p) {
        const QColor c(p);
        return qAbs(c.red() - ring.red()) < 48 && qAbs(c.green() - ring.green()) < 48 &&
               qAbs(c.blue() - ring.blue()) < 48;
    };
    auto longestRun = [&](auto pixelAt, int length) {
        int best = 0, run = 0;
        for (int i = 0; i < std::min(8, length); ++i) {
            run = near(pixelAt(i)) ? run + 1 : 0;
            best = std::max(best, run);
        }
        return best;
    };
    const int left = longestRun([&](int i) { return image.pixel(i, image.height() / 2); }, image.width());
    const int top = longestRun([&](int i) { return image.pixel(image.width() / 2, i); }, image.height());
    return std::min(left, top);
}
