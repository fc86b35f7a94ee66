/*
 * Sets the largeText property, which style sheet rules can select on, and a scaled font. Scaling
 * starts from the application's font, not the widget's own, so a second call does not enlarge
 * twice: 10 pt times 1.25 stays 12.5.
 */
#include "textscale.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

namespace textscale {
void apply(QWidget* widget, double factor) {
    widget->setProperty("largeText", true);
    QFont font = QApplication::font(widget);
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else if (font.pixelSize() > 0)
        font.setPixelSize(qRound(font.pixelSize() * factor));
    widget->setFont(font);
    // Widgets already polished take the marked rules only when polished again.
    const QList<QWidget*> all = QList<QWidget*>{widget} + widget->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (!w->testAttribute(Qt::WA_WState_Polished)) continue;
        w->style()->unpolish(w);
        w->style()->polish(w);
    }
}
}  // namespace textscale
