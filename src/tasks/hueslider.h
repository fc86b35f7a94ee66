/*
 * Declares a slider widget whose only state is one hue, shared by painting, input and the owner.
 */
#pragma once

#include <QWidget>

// A horizontal rainbow track choosing a hue (0..1); mouse and arrow keys.
class HueSlider : public QWidget {
    Q_OBJECT
public:
    explicit HueSlider(QWidget* parent = nullptr);
    // Clamps to 0..1 and repaints without emitting hueChanged().
    void setHue(qreal hue);
    qreal hue() const { return m_hue; }
    QSize sizeHint() const override { return QSize(240, 28); }

signals:
    // Sent for user input only, with the hue already stored, so hue() agrees with the argument.
    void hueChanged(qreal hue);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRectF track() const;
    void pick(qreal x);
    void change(qreal hue);
    qreal m_hue = 0;
};
