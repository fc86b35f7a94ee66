/*
 * Paints a hue track with a round handle and turns mouse positions and arrow keys into a hue. User
 * input ends in change(), which stores the value through setHue() and then emits it. setHue()
 * itself emits nothing, so an owner can write the hue back from its hueChanged handler without
 * starting a loop.
 */
#include "hueslider.h"
#include "ui/theme.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

HueSlider::HueSlider(QWidget* parent) : QWidget(parent) {
    setFixedHeight(28);
    setMinimumWidth(120);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(tr("Hue"));
}

void HueSlider::setHue(qreal hue) {
    m_hue = qBound(0.0, hue, 1.0);
    update();
}

// The 10 pixels left free at each end make room for the handle's radius at hue 0 and 1.
QRectF HueSlider::track() const { return QRectF(10, height() / 2.0 - 6, width() - 20, 12); }

void HueSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF t = track();
    QLinearGradient g(t.topLeft(), t.topRight());
    // Seven stops, 60 degrees apart, are enough because only one RGB channel changes between
    // neighbours. Stop 2 is 120 degrees, green; the last is capped just below 1 and is red like
    // the first.
    for (int i = 0; i <= 6; ++i) g.setColorAt(i / 6.0, QColor::fromHsvF(qMin(i / 6.0, 0.9999), 1, 1));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(t);

    const QPointF c(t.left() + m_hue * t.width(), t.center().y());
    p.setPen(QPen(QColor(0, 0, 0, 70), 1));
    p.setBrush(Qt::white);
    p.drawEllipse(c, 10, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromHsvF(qMin(m_hue, 0.9999), 1, 1));
    p.drawEllipse(c, 6.5, 6.5);
    if (hasFocus()) {
        p.setPen(QPen(theme::primary, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 11, 11);
    }
}

void HueSlider::mousePressEvent(QMouseEvent* event) { pick(event->position().x()); }

void HueSlider::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) pick(event->position().x());
}

void HueSlider::keyPressEvent(QKeyEvent* event) {
    const qreal step = event->modifiers() & Qt::ShiftModifier ? 10 / 360.0 : 1 / 360.0;
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Down)
        change(m_hue - step);
    else if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Up)
        change(m_hue + step);
    else
        QWidget::keyPressEvent(event);
}

void HueSlider::pick(qreal x) {
    const QRectF t = track();
    // At width 240 the track runs from 10 to 230, so x = 120 gives 110 / 220 = 0.5. Positions
    // beyond the ends are clamped in setHue(), and the lower bound of 1 avoids dividing by zero or
    // a negative width.
    change((x - t.left()) / qMax<qreal>(1, t.width()));
}

void HueSlider::change(qreal hue) {
    setHue(hue);
    // Emits the clamped value, also when it has not moved: Left at hue 0 signals 0 again instead
    // of wrapping round.
    emit hueChanged(m_hue);
}

#include "moc_hueslider.cpp"
