#pragma once

#include <QColor>
#include <QDialog>
#include <optional>

class ColorSwatch;
class HueSlider;
class QLabel;
class QPushButton;
class SaturationValueArea;

// "Pick a color": a saturation/value area with a hue slider and RGB, HSV and
// HSL read-outs. The selected colour is always fully opaque. "Select" returns
// it (colorSelected, then accepted); any other way out returns nothing.
class ColorPickerDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int PickerWidth = 300;
    static constexpr qreal AreaHeightRatio = 0.8;

    explicit ColorPickerDialog(const QColor& initial, QWidget* parent = nullptr);

    QColor selectedColor() const { return m_color; }
    // What a change in the picker does: the colour, made opaque, becomes the selection.
    void setPickerColor(const QColor& color);
    QPushButton* selectButton() const { return m_select; }
    SaturationValueArea* area() const { return m_area; }
    HueSlider* hueSlider() const { return m_hue; }
    // The read-out lines, e.g. "33, 150, 243".
    QString rgbText() const;
    QString hsvText() const;
    QString hslText() const;

    // Blocking convenience for callers outside the test suite.
    static std::optional<QColor> getColor(const QColor& initial, QWidget* parent);

signals:
    void colorSelected(const QColor& color);

private:
    void fromHsv(qreal hue, qreal saturation, qreal value);
    void refresh();
    QColor m_color;
    qreal m_h = 0, m_s = 0, m_v = 0;
    SaturationValueArea* m_area;
    HueSlider* m_hue;
    ColorSwatch* m_current;
    QLabel* m_rgb;
    QLabel* m_hsv;
    QLabel* m_hsl;
    QPushButton* m_select;
};
