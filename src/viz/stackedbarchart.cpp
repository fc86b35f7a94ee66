/*
 * Draws a stacked bar chart and handles its highlight, tooltip, keyboard and clicks. setData()
 * freezes what is on screen as the starting point and runs a short animation, whose progress
 * paintEvent() uses to blend bar heights and axis scale. Painting, hit testing and tooltip
 * placement share the same geometry helpers, so they agree on where a bar is. Mouse and keyboard
 * both move one highlighted index through setHovered(), which also keeps the accessible name
 * current.
 */
#include "stackedbarchart.h"

#include "chartnavigation.h"

#include "ui/theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
constexpr double BarWidth = 18;
constexpr double BarRadius = 4;
constexpr double TouchWiden = 4;
constexpr double TopMargin = 12;
constexpr double RightMargin = 12;
constexpr double TooltipMaxWidth = 120;
constexpr double TooltipPadX = 16;
constexpr double TooltipPadY = 8;
constexpr double TooltipGap = 10;
constexpr int MinTooltipPixels = 9;
const QColor GridColor(0x90, 0xA4, 0xAE, 70);
const QColor TooltipColor(0x37, 0x47, 0x4F, 235);
}  // namespace

// Above the bar where it fits; else beside it, on the side with more room,
// so it never covers the bar it describes; kept inside the chart.
QRectF StackedBarChart::placeTooltip(const QRectF& bar, const QSizeF& size, const QSizeF& area) {
    // A box larger than the area is pinned to the left or top edge; the inner max keeps the upper
    // bound of clamp from falling below 0, which it does not allow.
    auto inside = [&](QRectF box) {
        box.moveLeft(std::clamp(box.left(), 0.0, std::max(0.0, area.width() - box.width())));
        box.moveTop(std::clamp(box.top(), 0.0, std::max(0.0, area.height() - box.height())));
        return box;
    };
    const double above = bar.top() - TooltipGap - size.height();
    if (above >= 0) return inside(QRectF(QPointF(bar.center().x() - size.width() / 2, above), size));
    const double rightRoom = area.width() - bar.right() - TooltipGap;
    const double leftRoom = bar.left() - TooltipGap;
    // Level with the bar's top, but raised by whatever would stick out below: in an area 300 high,
    // a box 60 high beside a bar whose top is at 280 moves up 40, to 240.
    const double top = bar.top() + std::min(0.0, area.height() - bar.top() - size.height());
    // Right is taken when it fits, or when neither side fits and right has at least as much room;
    // inside() then pushes the box back into the area.
    if (rightRoom >= size.width() || (rightRoom >= leftRoom && leftRoom < size.width()))
        return inside(QRectF(QPointF(bar.right() + TooltipGap, top), size));
    return inside(QRectF(QPointF(bar.left() - TooltipGap - size.width(), top), size));
}

StackedBarChart::StackedBarChart(QWidget* parent) : QWidget(parent), m_animation(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("StackedBarChart"));
    // Without tracking, move events arrive only while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_axisFont = font();
    m_axisFont.setPixelSize(12);
    m_tooltipFont = font();
    m_tooltipFont.setPixelSize(13);
    m_tooltipFont.setWeight(QFont::DemiBold);
    m_animation->setDuration(150);
    m_animation->setEasingCurve(QEasingCurve::Linear);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_progress = v.toDouble();
        update();
    });
}

void StackedBarChart::setData(StackedBarChartData data) {
    // The animation starts from what is on screen now.
    QList<double> from;
    from.reserve(data.bars.size());
    // Blends the old start and old value by the progress reached, so data that changes halfway
    // does not jump: a bar going from 2 to 6 at progress 0.5 starts again from 4. A bar with no
    // predecessor grows from 0.
    for (int i = 0; i < data.bars.size(); ++i) {
        double h = 0;
        if (i < m_data.bars.size())
            h = (i < m_from.size() ? m_from[i] : 0) * (1 - m_progress) + m_data.bars[i].value * m_progress;
        from.append(h);
    }
    // Must run before m_data is replaced, as it needs the old maximum. The first data set starts
    // at its own maximum, so the bars grow against a steady axis.
    m_fromMax = m_data.bars.isEmpty() ? data.maxY : m_fromMax * (1 - m_progress) + m_data.maxY * m_progress;
    m_from = std::move(from);
    m_data = std::move(data);
    // A keyboard user keeps their place across a redraw.
    m_hovered = hasFocus() && m_hovered < m_data.bars.size() ? m_hovered : -1;
    // The highlight may have been dropped, or its bar may now carry other text.
    updateAccessibleName();
    // start() does nothing on an animation that is running, so it is stopped first to begin again
    // from 0.
    m_animation->stop();
    m_progress = 0;
    m_animation->start();
    update();
}

void StackedBarChart::setAccessibleTitle(const QString& title) {
    m_accessibleTitle = title;
    updateAccessibleName();
}

void StackedBarChart::setHighlightedBar(int index) {
    setHovered(index >= 0 && index < m_data.bars.size() ? index : -1);
}

// While exporting, the chart is painted in its final state, without focus ring or tooltip.
void StackedBarChart::setExporting(bool exporting) {
    m_exporting = exporting;
    update();
}

void StackedBarChart::setAxisFont(const QFont& font) {
    m_axisFont = font;
    update();
}

// The font needs a pixel size: one set in points reports a pixelSize() of -1, and tooltipLayout()
// then stops without trying smaller text.
void StackedBarChart::setTooltipFont(const QFont& font) {
    m_tooltipFont = font;
    update();
}

// Width and height stay at 1 or more, so a tiny widget does not lead to negative sizes or a zero
// slot width.
QRectF StackedBarChart::plotRect() const {
    return QRectF(m_data.leftReserved, TopMargin, std::max(1.0, width() - m_data.leftReserved - RightMargin),
                  std::max(1.0, height() - TopMargin - m_data.bottomReserved));
}

double StackedBarChart::slotWidth() const {
    return m_data.bars.isEmpty() ? plotRect().width() : plotRect().width() / double(m_data.bars.size());
}

double StackedBarChart::barWidth() const {
    // 18 units where they fit; narrower when many bars share a small width.
    return std::max(2.0, std::min(BarWidth, slotWidth() * 0.7));
}

double StackedBarChart::barCentre(int index) const {
    // Spread evenly: equal gaps between the bars and at both ends.
    const QRectF plot = plotRect();
    const int n = int(m_data.bars.size());
    // There is one gap more than there are bars. With 5 bars of 18 in a plot 300 wide, the gap is
    // (300 - 90) / 6 = 35, which puts the first centres 44 and 97 from the left edge.
    const double gap = (plot.width() - n * barWidth()) / (n + 1);
    return plot.left() + gap * (index + 1) + barWidth() * (index + 0.5);
}

double StackedBarChart::yToPixel(double value, double maxY) const {
    const QRectF plot = plotRect();
    // Values outside the axis are held at the plot's edges, and a maximum of 0 is replaced by 1 to
    // avoid dividing by it.
    return plot.bottom() - std::clamp(value / (maxY > 0 ? maxY : 1), 0.0, 1.0) * plot.height();
}

QRectF StackedBarChart::barRect(int index) const {
    if (index < 0 || index >= m_data.bars.size()) return {};
    // Uses the final value, not the animated one, so the tooltip and the focus ring stay put while
    // the bars grow.
    const double top = yToPixel(m_data.bars[index].value, m_data.maxY);
    return QRectF(barCentre(index) - barWidth() / 2, top, barWidth(), plotRect().bottom() - top);
}

int StackedBarChart::barAt(QPointF pos) const {
    const QRectF plot = plotRect();
    // The whole column of the plot counts, so a very short bar is still easy to reach. Where
    // widened bars overlap, the leftmost one wins.
    if (pos.y() < plot.top() || pos.y() > plot.bottom()) return -1;
    const double reach = barWidth() / 2 + TouchWiden;
    for (int i = 0; i < m_data.bars.size(); ++i)
        if (std::abs(pos.x() - barCentre(i)) <= reach) return i;
    return -1;
}

int StackedBarChart::labelStep() const {
    // Every label where they fit side by side, else every second, third, …
    const QFontMetricsF fm(m_axisFont);
    double widest = 0;
    for (const ChartBar& b : m_data.bars) widest = std::max(widest, fm.horizontalAdvance(b.label));
    // Leaves 8 units between labels: with the widest at 40 and slots of 20, 48 / 20 = 2.4 becomes
    // every third label.
    return std::max(1, int(std::ceil((widest + 8) / std::max(1.0, slotWidth()))));
}

QRectF StackedBarChart::tooltipRect() const { return tooltipLayout().box; }

// Long tooltips wrapped to the usual width would run off a short chart: they
// widen as far as the chart allows, then take smaller text until they fit.
StackedBarChart::TooltipLayout StackedBarChart::tooltipLayout() const {
    // The empty box returned here is what tells paintEvent() to draw no tooltip.
    if (m_hovered < 0 || m_hovered >= m_data.bars.size() || m_data.bars[m_hovered].tooltip.isEmpty()) return {};
    const QString& tip = m_data.bars[m_hovered].tooltip;
    TooltipLayout out{m_tooltipFont, {}};
    const double widest = std::max(TooltipMaxWidth, width() - 2 * TooltipPadX);
    const double room = height() - 2 * TooltipPadY;
    QRectF text;
    for (;;) {
        const QFontMetricsF fm(out.font);
        auto textFor = [&](double w) {
            // The very tall rectangle leaves the height open, so the result tells how much room
            // the wrapped text really takes.
            return fm.boundingRect(QRectF(0, 0, w, 1e6), Qt::AlignHCenter | Qt::TextWordWrap, tip);
        };
        text = textFor(TooltipMaxWidth);
        // The width grows by half at a time, 120, 180, 270, and stops as soon as the text fits or
        // the chart's limit is reached. A smaller font begins again at the narrow width.
        for (double w = TooltipMaxWidth; text.height() > room && w < widest;) {
            w = std::min(w * 1.5, widest);
            text = textFor(w);
        }
        const int px = out.font.pixelSize();
        // At the smallest size the loop ends even if the text is still too tall; placeTooltip()
        // then shows it from the top edge.
        if (text.height() <= room || px <= MinTooltipPixels) break;
        out.font.setPixelSize(px - 1);
    }
    const QSizeF size(text.width() + 2 * TooltipPadX, text.height() + 2 * TooltipPadY);
    out.box = placeTooltip(barRect(m_hovered), size, QSizeF(width(), height()));
    return out;
}

void StackedBarChart::setHovered(int index) {
    // Mouse moves within one bar end here, without a repaint or a new accessible name.
    if (index == m_hovered) return;
    m_hovered = index;
    updateAccessibleName();
    update();
}

// The name changes with the highlight, which tells screen readers to say it.
void StackedBarChart::updateAccessibleName() {
    const bool on = m_hovered >= 0 && m_hovered < m_data.bars.size() && !m_data.bars[m_hovered].announcement.isEmpty();
    setAccessibleName(on ? m_accessibleTitle + QStringLiteral(": ") + m_data.bars[m_hovered].announcement
                         : m_accessibleTitle);
}

// Bars without time can be highlighted but not opened; mouse and keyboard both ask here.
bool StackedBarChart::activatable(int index) const {
    return index >= 0 && index < m_data.bars.size() && m_data.bars[index].value > 0;
}

void StackedBarChart::mouseMoveEvent(QMouseEvent* event) {
    const int bar = barAt(event->position());
    setHovered(bar);
    setCursor(activatable(bar) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void StackedBarChart::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton ? barAt(event->position()) : -1;
    QWidget::mousePressEvent(event);
}

void StackedBarChart::mouseReleaseEvent(QMouseEvent* event) {
    // Clears the pressed bar whatever happens next. A click counts when press and release hit the
    // same bar; if both missed, the two -1 values match but activatable() turns them down.
    const int pressed = std::exchange(m_pressed, -1);
    if (event->button() == Qt::LeftButton && pressed == barAt(event->position()) && activatable(pressed))
        emit barActivated(pressed);
    QWidget::mouseReleaseEvent(event);
}

void StackedBarChart::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        // Accepted even if the highlight does not move, so these keys do not travel on to a parent
        // widget.
        setHovered(highlightAfterKey(m_hovered, int(m_data.bars.size()), event->key()));
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (activatable(m_hovered)) {
            emit barActivated(m_hovered);
            event->accept();
            return;
        }
        // With nothing to open, the key goes to the base class like an unused one.
        break;
    default: break;
    }
    QWidget::keyPressEvent(event);
}

void StackedBarChart::focusOutEvent(QFocusEvent* event) {
    // With the pointer over the chart, the highlight is left for the mouse to move or clear.
    if (!underMouse()) setHovered(-1);
    QWidget::focusOutEvent(event);
}

void StackedBarChart::leaveEvent(QEvent* event) {
    setHovered(-1);
    QWidget::leaveEvent(event);
}

void StackedBarChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = plotRect();
    const double t = m_exporting ? 1.0 : m_progress;
    // The axis maximum is blended with the same t as the bars, so heights and grid lines move
    // together.
    const double maxY = m_fromMax * (1 - t) + m_data.maxY * t;

    // Grid and y labels at the final scale's steps.
    QPen grid(GridColor, 1, Qt::DashLine);
    p.setFont(m_axisFont);
    const QFontMetricsF fm(m_axisFont);
    const double step = m_data.yInterval > 0 ? m_data.yInterval : std::max(1.0, m_data.maxY);
    // On a short chart only every n-th step is labelled, so labels never overlap.
    const double stepPixels = plot.height() * step / std::max(1e-9, m_data.maxY);
    // With text 14 high and steps 15 pixels apart, 16 / 15 rounds up to 2: every second step gets
    // a label, while the grid lines are all drawn.
    const int labelEvery = std::max(1, int(std::ceil((fm.height() + 2) / std::max(1e-9, stepPixels))));
    for (int k = 0;; ++k) {
        // Multiplying instead of adding up keeps rounding errors from growing, and the small
        // tolerance below keeps the line at the maximum itself.
        const double v = k * step;
        if (v > m_data.maxY + 1e-9) break;
        const double y = yToPixel(v, maxY);
        p.setPen(grid);
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        if (k % labelEvery != 0) continue;
        p.setPen(theme::muted);
        p.drawText(QRectF(0, y - fm.height() / 2, m_data.leftReserved - 8, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, m_data.yLabel(v));
    }
    const int every = labelStep();
    for (int i = 0; i < m_data.bars.size(); ++i) {
        const double x = barCentre(i);
        p.setPen(grid);
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        if (i % every == 0) {
            p.setPen(theme::muted);
            // A label may spread over the slots of the neighbours skipped for it, centred on its
            // own bar.
            p.drawText(QRectF(x - slotWidth() * every / 2, plot.bottom() + 6, slotWidth() * every, fm.height() + 4),
                       Qt::AlignHCenter | Qt::AlignTop, m_data.bars[i].label);
        }
    }

    // Bars: each clipped to one rounded shape, pieces bottom to top.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < m_data.bars.size(); ++i) {
        const ChartBar& bar = m_data.bars[i];
        // Written as a negation so that NaN is skipped too; the division by bar.value below relies
        // on it.
        if (!(bar.value > 0) || bar.pieces.isEmpty()) continue;
        const double shown = (i < m_from.size() ? m_from[i] : 0) * (1 - t) + bar.value * t;
        // Pieces hold final values, so the stack shrinks in proportion: for a bar of 8 shown at 2
        // the scale is 0.25, and a piece from 4 to 8 is drawn from 1 to 2.
        const double scale = shown / bar.value;
        const double x = barCentre(i) - barWidth() / 2;
        const double top = yToPixel(shown, maxY);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(x, top, barWidth(), plot.bottom() - top), BarRadius, BarRadius);
        p.save();
        p.setClipPath(shape);
        for (const BarPiece& piece : bar.pieces) {
            const double y0 = yToPixel(piece.from * scale, maxY);
            const double y1 = yToPixel(piece.to * scale, maxY);
            // The extra half pixel overlaps the piece below and hides the thin seam that smoothed
            // edges would leave.
            p.fillRect(QRectF(x, y1, barWidth(), y0 - y1 + 0.5), QColor::fromRgba(piece.color));
        }
        // Drops this bar's clip, which would otherwise cut off whatever is painted next.
        p.restore();
    }

    if (m_data.referenceValue) {
        // A dashed line across the bars, its label at the right above it.
        const double y = yToPixel(*m_data.referenceValue, maxY);
        // Placed on the blended scale, so the line slides with the grid during the animation.
        p.setPen(QPen(theme::primaryDark, 1.5, Qt::DashLine));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setFont(m_axisFont);
        p.drawText(QRectF(plot.left(), y - fm.height() - 2, plot.width() - 4, fm.height()),
                   Qt::AlignRight | Qt::AlignBottom, m_data.referenceLabel);
        p.setPen(Qt::NoPen);
    }
    // What follows helps someone at the screen and does not belong in an exported picture.
    if (m_exporting) return;
    if (hasFocus()) {
        // Where the keyboard is: a ring round the highlighted bar's column, or
        // round the plot before any bar is highlighted.
        p.setPen(QPen(theme::focus, 2));
        p.setBrush(Qt::NoBrush);
        if (m_hovered >= 0 && m_hovered < m_data.bars.size()) {
            const QRectF bar = barRect(m_hovered);
            p.drawRoundedRect(QRectF(bar.left() - 4, plot.top(), bar.width() + 8, plot.height()).adjusted(0, 0, 0, 2),
                              BarRadius + 2, BarRadius + 2);
        } else {
            p.drawRoundedRect(plot.adjusted(-2, -2, 2, 2), 4, 4);
        }
        p.setPen(Qt::NoPen);
    }

    // Worked out at each paint, because it depends on the widget's size as well as on the
    // highlighted bar.
    const TooltipLayout tip = tooltipLayout();
    const QRectF& box = tip.box;
    if (!box.isEmpty()) {
        p.setBrush(TooltipColor);
        p.drawRoundedRect(box, 8, 8);
        p.setPen(Qt::white);
        p.setFont(tip.font);
        // Takes off the padding that tooltipLayout() added and wraps with the same font and word
        // wrap, so the lines break as they were measured.
        p.drawText(box.adjusted(TooltipPadX, TooltipPadY, -TooltipPadX, -TooltipPadY),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_data.bars[m_hovered].tooltip);
    }
}

#include "moc_stackedbarchart.cpp"
