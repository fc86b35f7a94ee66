#include "textscale.h"

#include <QApplication>
#include <QWidget>

namespace textscale {
void apply(QWidget* widget, double factor) {
    QFont font = QApplication::font(widget);
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else if (font.pixelSize() > 0)
        font.setPixelSize(qRound(font.pixelSize() * factor));
    widget->setFont(font);
}
}  // namespace textscale
