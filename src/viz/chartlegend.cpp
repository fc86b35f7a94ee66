/*
 * Keeps a chart's legend items, the chip buttons made from them and the height of the scroll area
 * in step. setItems is the way in: it rebuilds the chips only when the labels, colours or their
 * order differ, then sets the check states with signals blocked, so seriesToggled does not fire
 * for states set from here. Measuring, placing and chipRects all go through layoutFor and
 * therefore agree on where lines wrap. A change of chips, font or width has to end in
 * updateHeight, which sizes the inner view before it fixes the outer height.
 */
#include "chartlegend.h"

#include "ui/theme.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <cmath>

namespace {
constexpr int MaxHeight = 140;
constexpr double Dot = 14;
constexpr double DotGap = 8;
constexpr double MaxLabel = 180;
constexpr double PadX = 10;
constexpr double PadY = 6;
constexpr double ChipGap = 10;
constexpr double LineGap = 8;
constexpr double Radius = 14;

// Scales the colour's own alpha instead of replacing it: alpha 0.5 at opacity 0.18 gives 0.09.
QColor withAlpha(quint32 argb, double opacity) {
    QColor c = QColor::fromRgba(argb);
    c.setAlphaF(c.alphaF() * opacity);
    return c;
}

QFont defaultLabelFont(const QFont& base) {
    QFont f = base;
    f.setPixelSize(13);
    f.setBold(true);
    return f;
}
}  // namespace

LegendChip::LegendChip(const LegendItem& item, QWidget* parent) : QAbstractButton(parent), m_item(item) {
    setCheckable(true);
    setChecked(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setText(item.label);
    setAccessibleName(item.label);
    setToolTip(tr("Show or hide %1 (Space)").arg(item.label));
    setFont(defaultLabelFont(font()));
}

void LegendChip::setLabelFont(const QFont& font) {
    setFont(font);
    updateGeometry();
}

// Both sizeHint and paintEvent take the text from here, so the width reserved belongs to the text
// that is drawn.
QString LegendChip::elided() const { return QFontMetricsF(font()).elidedText(m_item.label, Qt::ElideRight, MaxLabel); }

// A label 50 wide in a font 16 high gives 10 + 14 + 8 + 50 + 10 = 92 by 16 + 12 = 28.
QSize LegendChip::sizeHint() const {
    const QFontMetricsF fm(font());
    return QSize(int(std::ceil(PadX + Dot + DotGap + fm.horizontalAdvance(elided()) + PadX)),
                 int(std::ceil(std::max(Dot, fm.height()) + 2 * PadY)));
}

void LegendChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1-wide outline on whole pixels; on the bare rect its outer
    // half would be cut off.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool shown = isChecked();
    // A hidden series keeps its colour only as an outline.
    p.setPen(QPen(withAlpha(m_item.color, 0.55), 1, shown ? Qt::SolidLine : Qt::DashLine));
    p.setBrush(shown ? withAlpha(m_item.color, 0.18) : QColor(Qt::transparent));
    p.drawRoundedRect(r, Radius, Radius);
    const QRectF dot(r.left() + PadX, r.center().y() - Dot / 2, Dot, Dot);
    if (shown) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(m_item.color));
    } else {
        p.setPen(QPen(QColor::fromRgba(m_item.color), 2));
        p.setBrush(Qt::NoBrush);
    }
    // The 2-wide pen of the hollow dot reaches 1 beyond its path, so the path shrinks by 1 on each
    // side and both dots measure 14 across.
    p.drawEllipse(shown ? dot : dot.adjusted(1, 1, -1, -1));
    if (hasFocus()) {
        p.setPen(QPen(theme::primaryDark, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), Radius - 1, Radius - 1);
    }
    p.setPen(shown ? palette().color(QPalette::WindowText) : theme::muted);
    p.setFont(font());
    p.drawText(QRectF(r.left() + PadX + Dot + DotGap, r.top(), r.width() - 2 * PadX - Dot - DotGap, r.height()),
               Qt::AlignLeft | Qt::AlignVCenter, elided());
}

// The chips, laid out in wrapping lines; its height follows its width.
class LegendChipsView : public QWidget {
public:
    explicit LegendChipsView(QWidget* parent) : QWidget(parent) {
        m_font = defaultLabelFont(font());
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

    QList<LegendItem> items;
    QList<LegendChip*> chips;
    QFont m_font;

    // Worked out from the font alone, so minimumSizeHint has a height even while there are no
    // chips.
    double chipHeight() const { return std::max(Dot, QFontMetricsF(m_font).height()) + 2 * PadY; }

    // Fills lines from the left. In a width of 200, three chips of 92 by 28 go to x = 0, to x =
    // 102 (ending at 194) and, as 204 + 92 is too wide, to x = 0, y = 28 + 8 = 36.
    QList<QRectF> layoutFor(double width) const {
        QList<QRectF> rects;
        double x = 0, y = 0;
        for (LegendChip* chip : chips) {
            const QSize size = chip->sizeHint();
            // The test for x > 0 lets a chip wider than the whole line stay at the line's start,
            // with no empty line above it.
            if (x > 0 && x + size.width() > width) {
                x = 0;
                y += size.height() + LineGap;
            }
            rects.append(QRectF(QPointF(x, y), size));
            x += size.width() + ChipGap;
        }
        return rects;
    }
    int heightFor(int width) const {
        const QList<QRectF> r = layoutFor(width);
        // The last chip sits on the lowest line, so its bottom edge is the height of the content.
        return r.isEmpty() ? 0 : int(std::ceil(r.last().bottom())) + 1;
    }
    void placeChips() {
        const QList<QRectF> rects = layoutFor(width());
        for (int i = 0; i < rects.size(); ++i) chips[i]->setGeometry(rects[i].toRect());
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        placeChips();
    }
};

ChartLegend::ChartLegend(QWidget* parent) : QScrollArea(parent), m_view(new LegendChipsView(this)) {
    setObjectName(QStringLiteral("ChartLegend"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view must keep the size updateHeight gives it, so the scroll area may not resize it.
    setWidgetResizable(false);
    setWidget(m_view);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void ChartLegend::setItems(const QList<LegendItem>& items, const QSet<QString>& hidden) {
    bool same = items.size() == m_view->items.size();
    for (qsizetype i = 0; same && i < items.size(); ++i)
        same = items[i].label == m_view->items[i].label && items[i].color == m_view->items[i].color;
    if (!same) {
        // A chip may be the one whose toggle led here: it goes once the
        // event loop is back, and the keyboard stays on the same series.
        QString focused;
        for (LegendChip* chip : std::as_const(m_view->chips)) {
            // Read before the chip is hidden, because hiding a widget takes its focus away.
            if (chip->hasFocus()) focused = chip->item().label;
            chip->hide();
            chip->deleteLater();
        }
        m_view->chips.clear();
        m_view->items = items;
        for (const LegendItem& item : items) {
            auto* chip = new LegendChip(item, m_view);
            chip->setLabelFont(m_view->m_font);
            // The label is captured by value, since item belongs to the caller's list, which may
            // be gone when the chip is toggled.
            connect(chip, &QAbstractButton::toggled, this,
                    [this, label = item.label](bool on) { emit seriesToggled(label, on); });
            m_view->chips.append(chip);
            // A child added to a parent that is already visible stays hidden until it is shown.
            chip->show();
            if (item.label == focused) chip->setFocus();
        }
    }
    for (LegendChip* chip : std::as_const(m_view->chips)) {
        // Without the blocker, setChecked would emit toggled and send seriesToggled back to the
        // caller that is just setting the state.
        const QSignalBlocker quiet(chip);
        chip->setChecked(!hidden.contains(chip->item().label));
        chip->update();
    }
    setVisible(!items.isEmpty());
    updateHeight();
}

const QList<LegendItem>& ChartLegend::items() const { return m_view->items; }

QList<LegendChip*> ChartLegend::chips() const { return m_view->chips; }

void ChartLegend::setLabelFont(const QFont& font) {
    // Kept in the view as well, so that chips built by a later setItems get the same font.
    m_view->m_font = font;
    for (LegendChip* chip : std::as_const(m_view->chips)) chip->setLabelFont(font);
    updateHeight();
}

QList<QRectF> ChartLegend::chipRects() const { return m_view->layoutFor(m_view->width()); }

QSize ChartLegend::sizeHint() const { return {400, std::min(MaxHeight, m_view->heightFor(std::max(1, width())))}; }

QSize ChartLegend::minimumSizeHint() const { return {100, std::min(MaxHeight, int(m_view->chipHeight()))}; }

void ChartLegend::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    updateHeight();
}

// With chips 28 high, four lines need 4 * 28 + 3 * 8 + 1 = 137 and fit; five need 173, so the area
// stops at 140 and scrolls. The scroll bar then takes width, which can wrap more chips, hence the
// second measurement.
void ChartLegend::updateHeight() {
    const int scrollBar = verticalScrollBar()->sizeHint().width();
    int w = viewport()->width();
    int h = m_view->heightFor(w);
    if (h > MaxHeight) {
        w = std::max(1, width() - scrollBar);
        h = m_view->heightFor(w);
    }
    m_view->resize(w, h);
    // Called directly because resize brings no resize event when the size is unchanged, though the
    // chips may be new.
    m_view->placeChips();
    setFixedHeight(std::min(MaxHeight, h));
}

#include "moc_chartlegend.cpp"
