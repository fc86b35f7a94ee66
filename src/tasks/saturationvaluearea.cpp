/*
 * Draws the saturation and value plane of one hue and turns mouse positions and arrow keys into a
 * new pair. User input ends in change(), which clamps, repaints and emits the signal; setHue() and
 * setSaturationValue() only repaint, so calling them from a handler of that signal starts no loop.
 */
#include "saturationvaluearea.h"
#include "ui/theme.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

SaturationValueArea::SaturationValueArea(int width, int height, QWidget* parent) : QWidget(parent) {
    setFixedSize(width, height);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
    setAccessibleName(tr("Saturation and value"));
}

void SaturationValueArea::setHue(qreal hue) {
    m_hue = hue;
    update();
}

void SaturationValueArea::setSaturationValue(qreal saturation, qreal value) {
    m_saturation = qBound(0.0, saturation, 1.0);
    m_value = qBound(0.0, value, 1.0);
    update();
}

void SaturationValueArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    // Three layers build the plane: the pure hue, white fading out to the right, then black
    // growing downwards. Black comes last so that the whole bottom edge is black.
    p.fillRect(r, QColor::fromHsvF(m_hue, 1.0, 1.0));
    QLinearGradient white(r.topLeft(), r.topRight());
    white.setColorAt(0, Qt::white);
    white.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(r, white);
    QLinearGradient black(r.topLeft(), r.bottomLeft());
    black.setColorAt(0, QColor(0, 0, 0, 0));
    black.setColorAt(1, Qt::black);
    p.fillRect(r, black);

    p.setRenderHint(QPainter::Antialiasing);
    // Inverse of pick(): at a width of 101, saturation 0.25 puts the cursor at x = 25.
    const QPointF c(m_saturation * (width() - 1), (1.0 - m_value) * (height() - 1));
    p.setBrush(Qt::NoBrush);
    // A wider dark ring under the white one keeps the cursor visible on pale colours.
    p.setPen(QPen(QColor(0, 0, 0, 90), 3));
    p.drawEllipse(c, 8, 8);
    p.setPen(QPen(Qt::white, 2));
    p.drawEllipse(c, 8, 8);
    if (hasFocus()) {
        p.setPen(QPen(theme::primary, 2));
        p.drawRect(QRectF(r).adjusted(1, 1, -1, -1));
    }
}

void SaturationValueArea::mousePressEvent(QMouseEvent* event) { pick(event->position()); }

void SaturationValueArea::mouseMoveEvent(QMouseEvent* event) {
    // A drag may leave the widget; the clamping then holds the cursor at the edge.
    if (event->buttons() & Qt::LeftButton) pick(event->position());
}

void SaturationValueArea::keyPressEvent(QKeyEvent* event) {
    const qreal step = event->modifiers() & Qt::ShiftModifier ? 0.1 : 0.01;
    switch (event->key()) {
    case Qt::Key_Left: change(m_saturation - step, m_value); break;
    case Qt::Key_Right: change(m_saturation + step, m_value); break;
    case Qt::Key_Up: change(m_saturation, m_value + step); break;
    case Qt::Key_Down: change(m_saturation, m_value - step); break;
    default: QWidget::keyPressEvent(event);
    }
}

void SaturationValueArea::pick(const QPointF& pos) {
    // qMax avoids a division by zero when a side is one pixel long.
    change(pos.x() / qMax(1, width() - 1), 1.0 - pos.y() / qMax(1, height() - 1));
}

void SaturationValueArea::change(qreal saturation, qreal value) {
    setSaturationValue(saturation, value);
    // Sends the clamped members, not the arguments, and does so even if nothing changed.
    emit saturationValueChanged(m_saturation, m_value);
}

#include "moc_saturationvaluearea.cpp"
