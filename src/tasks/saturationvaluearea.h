#pragma once

#include <QWidget>

// The saturation (left to right) and value (bottom to top) plane of one hue,
// with square corners. Mouse and arrow keys move the cursor.
class SaturationValueArea : public QWidget {
    Q_OBJECT
public:
    SaturationValueArea(int width, int height, QWidget* parent = nullptr);
    void setHue(qreal hue);  // 0..1
    void setSaturationValue(qreal saturation, qreal value);
    qreal saturation() const { return m_saturation; }
    qreal value() const { return m_value; }

signals:
    void saturationValueChanged(qreal saturation, qreal value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pick(const QPointF& pos);
    void change(qreal saturation, qreal value);
    qreal m_hue = 0;
    qreal m_saturation = 0;
    qreal m_value = 0;
};
