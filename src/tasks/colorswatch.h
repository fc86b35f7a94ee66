#pragma once

#include <QAbstractButton>
#include <QColor>

// A filled colour sample, round or with rounded corners; clickable when it
// has a receiver for clicked().
class ColorSwatch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ColorSwatch(const QColor& color, int size, int cornerRadius, QWidget* parent = nullptr);
    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    QSize sizeHint() const override { return QSize(m_size, m_size); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    int m_size;
    int m_radius;
};
