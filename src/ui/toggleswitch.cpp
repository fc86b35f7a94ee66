/*
 * Draws a checkable button as a sliding switch and adds Return and Enter to the keys that flip it.
 * The checked, enabled and focus states all live in the base class; painting only reads them, and
 * other keys, Space included, go on to the base class.
 */
#include "toggleswitch.h"

#include "theme.h"

#include <QKeyEvent>
#include <QPainter>

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(2, 4, -2, -4);
    QColor on = theme::primary;
    QColor off(0xB0, 0xBE, 0xC5);
    if (!isEnabled()) on.setAlpha(90), off.setAlpha(90);
    if (hasFocus()) {
        p.setPen(QPen(theme::primaryDark, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), height() / 2.0 - 1, height() / 2.0 - 1);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? on : off);
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // The knob is 4 px taller than the track and overhangs its ends by 2 px. At 46 x 26 the track
    // spans x 2 to 44 and is 18 high, so the knob is 22 wide, at x 0 when off and 24 when on.
    const double d = track.height() + 4;
    const double x = isChecked() ? track.right() - d + 2 : track.left() - 2;
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(0, 0, 0, 40), 1));
    p.drawEllipse(QRectF(x, track.center().y() - d / 2, d, d));
}

void ToggleSwitch::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        event->accept();
        // toggle() emits toggled but not clicked, so code that must notice this key has to listen
        // to toggled.
        toggle();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

#include "moc_toggleswitch.cpp"
