/*
 * Turns an icon name and a colour into a QIcon that is drawn from SVG when a size is asked for.
 * The public functions go through get, which fetches the file's bytes from a table kept for the
 * life of the program and hands them to a new engine. For a pixmap, the engine makes a transparent
 * one and paints into it, first writing the colour into a copy of the SVG text. The table has no
 * lock, so calls belong on one thread.
 */
#include "icons.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {
// Draws one of the icon files (a single path in a 24x24 box) in a colour.
class SvgIconEngine : public QIconEngine {
public:
    SvgIconEngine(QByteArray svg, QColor color) : m_svg(std::move(svg)), m_color(std::move(color)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        QColor c = m_color;
        // A disabled icon keeps its hue at 40% of its own opacity: 1.0 becomes 0.4, and 0.5
        // becomes 0.2.
        if (mode == QIcon::Disabled) c.setAlphaF(c.alphaF() * 0.4);
        // replace works in place, so it gets a copy; m_svg must stay uncoloured, or the next paint
        // would add a second fill.
        QByteArray svg = m_svg;
        // The hex name carries no alpha, so opacity goes in separately: opaque red gives
        // fill='#ff0000' fill-opacity='1'. A path in the file must not have its own fill, because
        // XML forbids a repeated attribute.
        svg.replace(
            "<path ",
            QStringLiteral("<path fill='%1' fill-opacity='%2' ").arg(c.name(QColor::HexRgb)).arg(c.alphaF()).toUtf8());
        QSvgRenderer renderer(svg);
        renderer.render(painter, QRectF(rect));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    // The pixmap has size times scale real pixels: 22 by 22 at scale 2 is painted as 44 by 44 and
    // still shows as 22 by 22.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        QPixmap pm(size * scale);
        // A new pixmap's contents are undefined until filled.
        pm.fill(Qt::transparent);
        {
            // The block ends the painter before the pixmap is changed and returned.
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            paint(&p, QRect(QPoint(0, 0), pm.size()), mode, state);
        }
        // Set after painting: with a ratio of 2 already in place, the painter would double the
        // 44-pixel rectangle and most of it would fall outside.
        pm.setDevicePixelRatio(scale);
        return pm;
    }
    QIconEngine* clone() const override { return new SvgIconEngine(m_svg, m_color); }

private:
    QByteArray m_svg;
    QColor m_color;
};

// Each file is read once.
QByteArray iconFile(const QString& name) {
    static QHash<QString, QByteArray> files;
    auto it = files.find(name);
    if (it == files.end()) {
        QFile f(QStringLiteral(":/icons/%1.svg").arg(name));
        // An unknown name ends the program here, before anything is stored for it.
        if (!f.open(QIODevice::ReadOnly)) qFatal("No icon named %s among the resources.", qPrintable(name));
        // insert returns the new entry's place, so the return below serves both a first and a
        // later request.
        it = files.insert(name, f.readAll());
    }
    return *it;
}
}  // namespace

namespace icons {
// The QIcon takes ownership of the engine.
QIcon get(const QString& name, const QColor& colour) { return QIcon(new SvgIconEngine(iconFile(name), colour)); }

// The name in each of these functions must match its resource file, case included; the compiler
// cannot check it, and a mismatch shows up only when the function is called.
QIcon arrowBack(const QColor& c) { return get(QStringLiteral("arrowBack"), c); }
QIcon openInNew(const QColor& c) { return get(QStringLiteral("openInNew"), c); }
QIcon construction(const QColor& c) { return get(QStringLiteral("construction"), c); }
QIcon info(const QColor& c) { return get(QStringLiteral("info"), c); }
QIcon warning(const QColor& c) { return get(QStringLiteral("warning"), c); }
QIcon chevronLeft(const QColor& c) { return get(QStringLiteral("chevronLeft"), c); }
QIcon chevronRight(const QColor& c) { return get(QStringLiteral("chevronRight"), c); }
QIcon today(const QColor& c) { return get(QStringLiteral("today"), c); }
QIcon add(const QColor& c) { return get(QStringLiteral("add"), c); }
QIcon viewDay(const QColor& c) { return get(QStringLiteral("viewDay"), c); }
QIcon crosshairFilled(const QColor& c) { return get(QStringLiteral("crosshairFilled"), c); }
QIcon crosshairHollow(const QColor& c) { return get(QStringLiteral("crosshairHollow"), c); }
QIcon zoomIn(const QColor& c) { return get(QStringLiteral("zoomIn"), c); }
QIcon zoomOut(const QColor& c) { return get(QStringLiteral("zoomOut"), c); }
QIcon search(const QColor& c) { return get(QStringLiteral("search"), c); }
QIcon settings(const QColor& c) { return get(QStringLiteral("settings"), c); }
QIcon play(const QColor& c) { return get(QStringLiteral("play"), c); }
QIcon stop(const QColor& c) { return get(QStringLiteral("stop"), c); }
QIcon timer(const QColor& c) { return get(QStringLiteral("timer"), c); }
QIcon swapVertical(const QColor& c) { return get(QStringLiteral("swapVertical"), c); }
QIcon reorder(const QColor& c) { return get(QStringLiteral("reorder"), c); }
QIcon palette(const QColor& c) { return get(QStringLiteral("palette"), c); }
QIcon edit(const QColor& c) { return get(QStringLiteral("edit"), c); }
QIcon bin(const QColor& c) { return get(QStringLiteral("bin"), c); }
QIcon star(const QColor& c) { return get(QStringLiteral("star"), c); }
QIcon starOutline(const QColor& c) { return get(QStringLiteral("starOutline"), c); }
QIcon pin(const QColor& c) { return get(QStringLiteral("pin"), c); }
QIcon pinOutline(const QColor& c) { return get(QStringLiteral("pinOutline"), c); }
QIcon dragHandle(const QColor& c) { return get(QStringLiteral("dragHandle"), c); }
QIcon lock(const QColor& c) { return get(QStringLiteral("lock"), c); }
QIcon save(const QColor& c) { return get(QStringLiteral("save"), c); }
QIcon expandMore(const QColor& c) { return get(QStringLiteral("expandMore"), c); }
QIcon expandLess(const QColor& c) { return get(QStringLiteral("expandLess"), c); }
QIcon calendar(const QColor& c) { return get(QStringLiteral("calendar"), c); }
QIcon agenda(const QColor& c) { return get(QStringLiteral("agenda"), c); }
QIcon dateRange(const QColor& c) { return get(QStringLiteral("dateRange"), c); }
QIcon schedule(const QColor& c) { return get(QStringLiteral("schedule"), c); }
QIcon checkCircle(const QColor& c) { return get(QStringLiteral("checkCircle"), c); }
QIcon circle(const QColor& c) { return get(QStringLiteral("circle"), c); }
QIcon insights(const QColor& c) { return get(QStringLiteral("insights"), c); }
QIcon layers(const QColor& c) { return get(QStringLiteral("layers"), c); }
QIcon timeline(const QColor& c) { return get(QStringLiteral("timeline"), c); }
QIcon image(const QColor& c) { return get(QStringLiteral("image"), c); }
QIcon gesture(const QColor& c) { return get(QStringLiteral("gesture"), c); }
QIcon tableChart(const QColor& c) { return get(QStringLiteral("tableChart"), c); }
QIcon place(const QColor& c) { return get(QStringLiteral("place"), c); }
QIcon keyboard(const QColor& c) { return get(QStringLiteral("keyboard"), c); }
QIcon moreVert(const QColor& c) { return get(QStringLiteral("moreVert"), c); }
}  // namespace icons
