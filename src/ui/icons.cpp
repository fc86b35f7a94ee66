#include "icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {
class PathIconEngine : public QIconEngine {
public:
    PathIconEngine(QString pathData, QColor color) : m_path(std::move(pathData)), m_color(std::move(color)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        QColor c = m_color;
        if (mode == QIcon::Disabled) c.setAlphaF(c.alphaF() * 0.4);
        const QByteArray svg = QStringLiteral(
                                   "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'>"
                                   "<path fill='%1' fill-opacity='%2' d='%3'/></svg>")
                                   .arg(c.name(QColor::HexRgb))
                                   .arg(c.alphaF())
                                   .arg(m_path)
                                   .toUtf8();
        QSvgRenderer renderer(svg);
        renderer.render(painter, QRectF(rect));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        QPixmap pm(size * scale);
        pm.fill(Qt::transparent);
        {
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            paint(&p, QRect(QPoint(0, 0), pm.size()), mode, state);
        }
        pm.setDevicePixelRatio(scale);
        return pm;
    }
    QIconEngine* clone() const override { return new PathIconEngine(m_path, m_color); }

private:
    QString m_path;
    QColor m_color;
};
}  // namespace

namespace icons {
QIcon fromPath(const QString& svgPathData, const QColor& color) { return QIcon(new PathIconEngine(svgPathData, color)); }

QIcon arrowBack(const QColor& color) {
    return fromPath(QStringLiteral("M20 11H7.83l5.59-5.59L12 4l-8 8 8 8 1.41-1.41L7.83 13H20v-2z"), color);
}

QIcon openInNew(const QColor& color) {
    return fromPath(QStringLiteral("M19 19H5V5h7V3H5c-1.11 0-2 .9-2 2v14c0 1.1.89 2 2 2h14c1.1 0 2-.9 2-2v-7h-2v7z"
                                   "M14 3v2h3.59l-9.83 9.83 1.41 1.41L19 6.41V10h2V3h-7z"),
                    color);
}

QIcon construction(const QColor& color) {
    // A wrench: the work on this screen is still under way.
    return fromPath(QStringLiteral("M22.7 19l-9.1-9.1c.9-2.3.4-5-1.5-6.9-2-2-5-2.4-7.4-1.3L9 6 6 9 1.6 4.7C.4 7.1.9 "
                                   "10.1 2.9 12.1c1.9 1.9 4.6 2.4 6.9 1.5l9.1 9.1c.4.4 1 .4 1.4 0l2.3-2.3c.5-.4.5-1.1"
                                   ".1-1.4z"),
                    color);
}

QIcon info(const QColor& color) {
    return fromPath(QStringLiteral("M11 7h2v2h-2zm0 4h2v6h-2zm1-9C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 "
                                   "2 12 2zm0 18c-4.41 0-8-3.59-8-8s3.59-8 8-8 8 3.59 8 8-3.59 8-8 8z"),
                    color);
}

QIcon warning(const QColor& color) {
    return fromPath(QStringLiteral("M1 21h22L12 2 1 21zm12-3h-2v-2h2v2zm0-4h-2v-4h2v4z"), color);
}
}  // namespace icons
