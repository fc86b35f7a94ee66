#include "calendartile.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
double linearChannel(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// A rounded rectangle whose cut edges (continuing on another day or beyond
// the visible hours) stay square, so the cut reads as a cut.
QPainterPath tilePath(const QRectF& r, double radius, bool squareTop, bool squareBottom) {
    const double rt = squareTop ? 0.0 : radius;
    const double rb = squareBottom ? 0.0 : radius;
    QPainterPath path;
    path.moveTo(r.left() + rt, r.top());
    path.lineTo(r.right() - rt, r.top());
    path.quadTo(r.right(), r.top(), r.right(), r.top() + rt);
    path.lineTo(r.right(), r.bottom() - rb);
    path.quadTo(r.right(), r.bottom(), r.right() - rb, r.bottom());
    path.lineTo(r.left() + rb, r.bottom());
    path.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - rb);
    path.lineTo(r.left(), r.top() + rt);
    path.quadTo(r.left(), r.top(), r.left() + rt, r.top());
    path.closeSubpath();
    return path;
}
}  // namespace

double relativeLuminance(const QColor& color) {
    const QColor c = color.toRgb();
    return 0.2126 * linearChannel(c.redF()) + 0.7152 * linearChannel(c.greenF()) + 0.0722 * linearChannel(c.blueF());
}

QColor bestTextColor(const QColor& color) {
    return relativeLuminance(color) > 0.55 ? QColor(Qt::black) : QColor(Qt::white);
}

void paintDefaultCalendarTile(QPainter& painter, const QRectF& rect, const CalendarItem& item,
                              const CalendarTileInfo& info) {
    const QRectF box = rect.adjusted(2.0, 1.0, -2.0, -1.0);
    if (box.width() <= 0.0 || box.height() <= 0.0) return;
    const QColor base = item.color != 0 ? QColor::fromRgba(item.color) : QColor(0x9E, 0x9E, 0x9E);
    QColor fill = base;
    if (info.hovered) fill = fill.lighter(108);
    const double radius = std::min({6.0, box.height() / 2.0, box.width() / 2.0});
    const QPainterPath path = tilePath(box, radius, info.continuesBefore, info.continuesAfter);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, fill);
    QPen edge(fill.darker(info.live ? 140 : 118));
    edge.setWidthF(info.live ? 1.5 : 1.0);
    edge.setStyle(info.live ? Qt::DashLine : Qt::SolidLine);
    painter.setPen(edge);
    painter.drawPath(path);

    // One line that fits the tile: short entries get a smaller face rather
    // than a label cut off at the bottom.
    QFont font = painter.font();
    font.setWeight(QFont::DemiBold);
    int pixelSize = 12;
    for (; pixelSize > 7; --pixelSize) {
        font.setPixelSize(pixelSize);
        if (QFontMetricsF(font).height() <= box.height()) break;
    }
    font.setPixelSize(pixelSize);
    painter.setFont(font);
    const QFontMetricsF fm(font);
    const double padX = 8.0;
    const double padY = 4.0;
    const QRectF textArea = box.adjusted(padX, 0.0, -padX, 0.0);
    if (textArea.width() > 4.0) {
        // Short tiles centre their line; taller ones keep it at the top.
        const double lineHeight = fm.height();
        double top =
            box.height() < lineHeight + 2 * padY ? box.top() + (box.height() - lineHeight) / 2.0 : box.top() + padY;
        // A tile scrolled partly under the header keeps its subject in view.
        if (info.visibleRect.isValid() && info.visibleRect.top() + padY > top &&
            info.visibleRect.top() + padY + lineHeight <= box.bottom())
            top = info.visibleRect.top() + padY;
        const QString text = fm.elidedText(item.subject, Qt::ElideRight, textArea.width());
        painter.setPen(bestTextColor(base));
        painter.setClipPath(path, Qt::IntersectClip);
        painter.drawText(QRectF(textArea.left(), top, textArea.width(), lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    painter.restore();
}
