/*
 * Lets the user choose an opaque colour and keeps the controls and read-outs in step with it. The
 * state is held twice: m_color is the result, while m_h, m_s and m_v remember the picker position,
 * which an RGB colour alone can't give back for greys and black. User input arrives through
 * fromHsv() and a colour from code through setPickerColor(); both set the two halves together and
 * finish in refresh(), which pushes them to the widgets.
 */
#include "colorpickerdialog.h"

#include "ui/dialogfit.h"

#include "colorswatch.h"
#include "hueslider.h"
#include "saturationvaluearea.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace {
int pct(qreal f) { return int(std::lround(f * 100)); }
// Rounding can reach 360, which is the same hue as 0, so the remainder folds it back: 0.999 gives
// 359.64, then 360, then 0.
int deg(qreal f) { return int(std::lround(f * 360)) % 360; }
}  // namespace

ColorPickerDialog::ColorPickerDialog(const QColor& initial, QWidget* parent)
    : QDialog(parent),
      m_area(new SaturationValueArea(PickerWidth, int(PickerWidth * AreaHeightRatio))),
      m_hue(new HueSlider),
      m_current(new ColorSwatch(Qt::white, 32, 16)),
      m_rgb(new QLabel),
      m_hsv(new QLabel),
      m_hsl(new QLabel),
      m_select(new QPushButton(tr("Select"))) {
    setObjectName(QStringLiteral("ColorPickerDialog"));
    dialogfit::keepOnScreen(this);
    setWindowTitle(tr("Pick a color"));
    setModal(true);

    auto* heading = new QLabel(tr("Pick a color"));
    heading->setObjectName(QStringLiteral("DialogHeading"));

    auto* picker = new QWidget;
    picker->setFixedWidth(PickerWidth);
    auto* pickerLayout = new QVBoxLayout(picker);
    pickerLayout->setContentsMargins(0, 0, 0, 0);
    pickerLayout->setSpacing(12);
    pickerLayout->addWidget(m_area);
    auto* hueRow = new QHBoxLayout;
    hueRow->setSpacing(8);
    m_current->setFocusPolicy(Qt::NoFocus);
    m_current->setCursor(Qt::ArrowCursor);
    // The swatch is a button, but here it only shows the current colour, so it takes neither focus
    // nor clicks.
    m_current->setAttribute(Qt::WA_TransparentForMouseEvents);
    hueRow->addWidget(m_current);
    hueRow->addWidget(m_hue, 1);
    pickerLayout->addLayout(hueRow);

    auto* readouts = new QGridLayout;
    readouts->setHorizontalSpacing(16);
    readouts->setVerticalSpacing(4);
    const QList<std::pair<QString, QLabel*>> rows{{tr("RGB"), m_rgb}, {tr("HSV"), m_hsv}, {tr("HSL"), m_hsl}};
    for (int i = 0; i < rows.size(); ++i) {
        auto* name = new QLabel(rows[i].first);
        name->setObjectName(QStringLiteral("ReadoutName"));
        rows[i].second->setTextInteractionFlags(Qt::TextSelectableByMouse);
        readouts->addWidget(name, i, 0);
        readouts->addWidget(rows[i].second, i, 1);
    }
    readouts->setColumnStretch(1, 1);
    pickerLayout->addLayout(readouts);

    auto* scroll = new QScrollArea;
    scroll->setWidget(picker);
    scroll->setWidgetResizable(false);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setAlignment(Qt::AlignHCenter);
    scroll->setMinimumWidth(PickerWidth + 4);
    // Asks for the picker's full height plus a small margin, but at most 520, so the dialog can
    // stay lower and scroll: a hint of 340 gives 344, one of 600 gives 520.
    scroll->setMinimumHeight(qMin(picker->sizeHint().height() + 4, 520));

    m_select->setProperty("primary", true);
    m_select->setDefault(true);
    m_select->setAutoDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_select);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(16);
    layout->addWidget(heading);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);

    // Each control supplies only its own part of the colour; the other parts come from the
    // remembered position.
    connect(m_area, &SaturationValueArea::saturationValueChanged, this,
            [this](qreal s, qreal v) { fromHsv(m_h, s, v); });
    connect(m_hue, &HueSlider::hueChanged, this, [this](qreal h) { fromHsv(h, m_s, m_v); });
    connect(m_select, &QPushButton::clicked, this, [this] {
        // The signal goes out before the dialog closes, so receivers have the colour by the time
        // accepted() follows.
        emit colorSelected(selectedColor());
        accept();
    });

    // Fills the controls and read-outs for the first time, so it has to come after the widgets are
    // built.
    setPickerColor(initial.isValid() ? initial : QColor(Qt::white));
    m_area->setFocus();
}

void ColorPickerDialog::setPickerColor(const QColor& color) {
    QColor c = color.toRgb();
    c.setAlpha(255);
    m_color = c;
    // Greys carry no hue; keep the one the slider shows.
    const qreal h = c.hsvHueF();
    if (h >= 0) m_h = h;
    m_s = c.hsvSaturationF();
    m_v = c.valueF();
    refresh();
}

// Stores the position as given instead of reading it back from the colour. Dragging the value down
// to 0 makes m_color black, yet hue and saturation survive and return when the value is raised
// again.
void ColorPickerDialog::fromHsv(qreal hue, qreal saturation, qreal value) {
    m_h = hue;
    m_s = saturation;
    m_v = value;
    m_color = QColor::fromHsvF(qMin(m_h, 0.9999), m_s, m_v).toRgb();
    m_color.setAlpha(255);
    refresh();
}

void ColorPickerDialog::refresh() {
    // The area gets a hue just below a full turn, while the slider below gets m_h itself. At m_h =
    // 1 the handle therefore stays at the right end instead of jumping to the left.
    m_area->setHue(qMin(m_h, 0.9999));
    m_area->setSaturationValue(m_s, m_v);
    m_hue->setHue(m_h);
    m_current->setColor(m_color);
    m_rgb->setText(rgbText());
    m_hsv->setText(hsvText());
    m_hsl->setText(hslText());
}

QString ColorPickerDialog::rgbText() const {
    return QStringLiteral("%1, %2, %3").arg(m_color.red()).arg(m_color.green()).arg(m_color.blue());
}

QString ColorPickerDialog::hsvText() const {
    return QStringLiteral("%1°, %2%, %3%").arg(deg(m_h)).arg(pct(m_s)).arg(pct(m_v));
}

// Saturation and lightness come from m_color, but the hue from m_h, so a grey still shows the
// slider's hue. Pure red reads 0°, 100%, 50% here and 0°, 100%, 100% in HSV.
QString ColorPickerDialog::hslText() const {
    const QColor hsl = m_color.toHsl();
    return QStringLiteral("%1°, %2%, %3%").arg(deg(m_h)).arg(pct(hsl.hslSaturationF())).arg(pct(hsl.lightnessF()));
}

std::optional<QColor> ColorPickerDialog::getColor(const QColor& initial, QWidget* parent) {
    ColorPickerDialog dialog(initial, parent);
    // Closing the dialog any other way gives nullopt, which callers can tell apart from choosing
    // the initial colour again.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.selectedColor();
}

#include "moc_colorpickerdialog.cpp"
