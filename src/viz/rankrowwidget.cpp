/*
 * Paints one ranked row in three bands: dot, label and hours on top, the filled track below, the
 * percent text last. sizeHint() adds up the same heights and gaps that paintEvent() steps through,
 * with the same two fonts, so a change to one needs the same change in the other or the row gets
 * cut off.
 */
#include "rankrowwidget.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int Dot = 16, BarHeight = 16, Gap = 6;
}

RankRowWidget::RankRowWidget(const RankRow& row, double textScale, QWidget* parent)
    : QWidget(parent), m_row(row), m_scale(textScale) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The texts are painted, not held in child labels, so a screen reader gets them from this
    // name.
    setAccessibleName(row.label + QStringLiteral(", ") + row.hoursText + QStringLiteral(", ") + row.percentText);
}

QFont RankRowWidget::labelFont() const {
    QFont f = font();
    f.setPointSizeF(10.5 * m_scale);
    f.setWeight(QFont::DemiBold);
    return f;
}

QFont RankRowWidget::smallFont() const {
    QFont f = font();
    f.setPointSizeF(9 * m_scale);
    return f;
}

QSize RankRowWidget::sizeHint() const {
    const int h =
        std::max(Dot, QFontMetrics(labelFont()).height()) + Gap + BarHeight + Gap + QFontMetrics(smallFont()).height();
    return QSize(400, h);
}

QSize RankRowWidget::minimumSizeHint() const { return QSize(160, sizeHint().height()); }

void RankRowWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = QColor::fromRgba(m_row.color);
    const QFontMetrics lm(labelFont());
    const int top = std::max(Dot, lm.height());

    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(0, (top - Dot) / 2.0, Dot, Dot));

    p.setFont(labelFont());
    p.setPen(palette().color(QPalette::WindowText));
    // The hours are measured first and the label gets what is left. In a row 400 wide with hours
    // 60 wide, the label has 340 - 12 - 26 = 302 before it is elided; on a very narrow row the
    // width stops at 0.
    const int hoursWidth = lm.horizontalAdvance(m_row.hoursText);
    const QRect hoursRect(width() - hoursWidth, 0, hoursWidth, top);
    p.drawText(hoursRect, Qt::AlignRight | Qt::AlignVCenter, m_row.hoursText);
    const int labelLeft = Dot + 10;
    const int labelWidth = std::max(0, hoursRect.left() - 12 - labelLeft);
    p.drawText(QRect(labelLeft, 0, labelWidth, top), Qt::AlignLeft | Qt::AlignVCenter,
               lm.elidedText(m_row.label, Qt::ElideRight, labelWidth));

    const QRectF track(0, top + Gap, width(), BarHeight);
    const double radius = BarHeight / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 20));  // black at 8 %
    p.drawRoundedRect(track, radius, radius);
    // An empty share must skip this block, because the minimum width below would still draw a
    // round blob.
    if (m_row.fraction > 0) {
        // Clip the filled part to the track so a small share keeps round ends.
        QPainterPath clip;
        clip.addRoundedRect(track, radius, radius);
        p.setClipPath(clip);
        // At least as wide as it is high: 1 % of a 400 wide track would be 4, and is drawn as 16.
        const QRectF fill(track.left(), track.top(), std::max(track.width() * m_row.fraction, BarHeight * 1.0),
                          BarHeight);
        p.setBrush(color);
        p.drawRoundedRect(fill, radius, radius);
        // The percent text lies below the track and would vanish if the clip stayed on.
        p.setClipping(false);
    }

    p.setFont(smallFont());
    p.setPen(palette().color(QPalette::PlaceholderText));
    p.drawText(QRectF(0, track.bottom() + Gap, width(), QFontMetrics(smallFont()).height()),
               Qt::AlignLeft | Qt::AlignVCenter, m_row.percentText);
}

#include "moc_rankrowwidget.cpp"
