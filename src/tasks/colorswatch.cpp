/*
 * Draws a fixed-size colour sample on top of QAbstractButton, which supplies clicking and focus.
 * setColor() stores the colour and schedules the repaint that shows it.
 */
#include "colorswatch.h"
#include "ui/theme.h"

#include <QPainter>

ColorSwatch::ColorSwatch(const QColor& color, int size, int cornerRadius, QWidget* parent)
    : QAbstractButton(parent), m_color(color), m_size(size), m_radius(cornerRadius) {
    setFixedSize(size, size);
    setCursor(Qt::PointingHandCursor);
}

void ColorSwatch::setColor(const QColor& color) {
    m_color = color;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel so the antialiased outline is not clipped at the widget's edge.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(QColor(0, 0, 0, 40), 1));
    p.setBrush(m_color);
    p.drawRoundedRect(r, m_radius, m_radius);
    if (hasFocus()) {
        p.setPen(QPen(theme::primary, 2));
        p.setBrush(Qt::NoBrush);
        // The two-pixel ring is centred one pixel further in, so its outer edge meets the sample's
        // rectangle.
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), m_radius, m_radius);
    }
}

#include "moc_colorswatch.cpp"
