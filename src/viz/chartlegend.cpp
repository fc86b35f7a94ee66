#include "chartlegend.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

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

QColor withAlpha(quint32 argb, double opacity) {
    QColor c = QColor::fromRgba(argb);
    c.setAlphaF(c.alphaF() * opacity);
    return c;
}
}  // namespace

// The painted chips; its height follows its width.
class LegendChipsView : public QWidget {
public:
    explicit LegendChipsView(QWidget* parent) : QWidget(parent) {
        m_font = font();
        m_font.setPixelSize(13);
        m_font.setBold(true);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

    QList<LegendItem> items;
    QFont m_font;

    QString elided(const QString& label) const {
        return QFontMetricsF(m_font).elidedText(label, Qt::ElideRight, MaxLabel);
    }
    double chipHeight() const { return std::max(Dot, QFontMetricsF(m_font).height()) + 2 * PadY; }

    QList<QRectF> layoutFor(double width) const {
        QList<QRectF> rects;
        const QFontMetricsF fm(m_font);
        const double h = chipHeight();
        double x = 0, y = 0;
        for (const LegendItem& item : items) {
            const double w = PadX + Dot + DotGap + fm.horizontalAdvance(elided(item.label)) + PadX;
            if (x > 0 && x + w > width) {
                x = 0;
                y += h + LineGap;
            }
            rects.append(QRectF(x, y, w, h));
            x += w + ChipGap;
        }
        return rects;
    }
    int heightFor(int width) const {
        const QList<QRectF> r = layoutFor(width);
        return r.isEmpty() ? 0 : int(std::ceil(r.last().bottom())) + 1;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(m_font);
        const QList<QRectF> rects = layoutFor(width());
        for (int i = 0; i < rects.size(); ++i) {
            const LegendItem& item = items[i];
            const QRectF r = rects[i].adjusted(0.5, 0.5, -0.5, -0.5);
            p.setPen(QPen(withAlpha(item.color, 0.55), 1));
            p.setBrush(withAlpha(item.color, 0.18));
            p.drawRoundedRect(r, Radius, Radius);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(item.color));
            p.drawEllipse(QRectF(r.left() + PadX, r.center().y() - Dot / 2, Dot, Dot));
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(QRectF(r.left() + PadX + Dot + DotGap, r.top(), r.width() - 2 * PadX - Dot - DotGap, r.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, elided(item.label));
        }
    }
};

ChartLegend::ChartLegend(QWidget* parent) : QScrollArea(parent), m_view(new LegendChipsView(this)) {
    setObjectName(QStringLiteral("ChartLegend"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    setWidget(m_view);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void ChartLegend::setItems(const QList<LegendItem>& items) {
    m_view->items = items;
    setVisible(!items.isEmpty());
    updateHeight();
    m_view->update();
}

const QList<LegendItem>& ChartLegend::items() const { return m_view->items; }

void ChartLegend::setLabelFont(const QFont& font) {
    m_view->m_font = font;
    updateHeight();
}

QList<QRectF> ChartLegend::chipRects() const { return m_view->layoutFor(m_view->width()); }

QSize ChartLegend::sizeHint() const { return {400, std::min(MaxHeight, m_view->heightFor(std::max(1, width())))}; }

QSize ChartLegend::minimumSizeHint() const { return {100, std::min(MaxHeight, int(m_view->chipHeight()))}; }

void ChartLegend::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    updateHeight();
}

void ChartLegend::updateHeight() {
    const int scrollBar = verticalScrollBar()->sizeHint().width();
    int w = viewport()->width();
    int h = m_view->heightFor(w);
    if (h > MaxHeight) {
        w = std::max(1, width() - scrollBar);
        h = m_view->heightFor(w);
    }
    m_view->resize(w, h);
    setFixedHeight(std::min(MaxHeight, h));
}

#include "moc_chartlegend.cpp"
