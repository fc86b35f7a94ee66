/*
 * Adds save actions for a picture or the numbers of a chart to a page's title bar. What is saved
 * comes from the callbacks in the source, of which legend and exporting may be unset. Each action
 * hands a function that builds the bytes to one common save step. PNG and SVG draw through the
 * same paintSnapshot, whose layout must match the sums in snapshotSize step by step, or content is
 * cut off or leaves a gap.
 */
#include "chartexport.h"

#include "model/messagesink.h"
#include "platform/clock.h"
#include "raw_data/csvwriter.h"
#include "raw_data/fileexport.h"
#include "ui/appcontext.h"
#include "ui/icons.h"
#include "ui/page.h"
#include "ui/theme.h"

#include <QBuffer>
#include <QPainter>
#include <QShortcut>
#include <QSvgGenerator>
#include <QToolButton>
#include <QWidget>

namespace {
constexpr int SnapshotMargin = 16;
constexpr int SnapshotGap = 8;
constexpr int SwatchDot = 12;
constexpr int SwatchGap = 16;

QFont swatchFont(const QFont& base) {
    QFont f = base;
    // A size in pixels keeps the legend's layout independent of the screen's resolution setting.
    f.setPixelSize(13);
    return f;
}

// Where each swatch of a legend goes in lines at most width wide.
QList<QRect> swatchLayout(const QList<LegendItem>& items, const QFont& font, int width) {
    const QFontMetrics fm(font);
    const int h = std::max(SwatchDot, fm.height());
    QList<QRect> out;
    int x = 0, y = 0;
    for (const LegendItem& item : items) {
        const int w = SwatchDot + 6 + fm.horizontalAdvance(item.label);
        // The test on x keeps a label wider than the whole line from wrapping off an empty line.
        // At width 200, swatches 90 wide start at 0 and 106; the third would start at 212 and
        // moves to the next line.
        if (x > 0 && x + w > width) {
            x = 0;
            y += h + 6;
        }
        out.append(QRect(x, y, w, h));
        x += w + SwatchGap;
    }
    return out;
}

QFont headingFont(const QFont& base) {
    QFont f = base;
    f.setPixelSize(18);
    f.setWeight(QFont::DemiBold);
    return f;
}

// Messages of a save go to the screen's snack bar.
class PageMessages : public MessageSink {
public:
    explicit PageMessages(Page& page) : m_page(page) {}
    void showMessage(const QString& text) override { m_page.showSnackBar(text); }

private:
    Page& m_page;
};
}  // namespace

// The page is the parent and deletes this object, so the page reference stays valid for its
// lifetime. The context is held by reference as well and must outlive it.
ChartExport::ChartExport(Page& page, AppContext& context, ChartExportSource source)
    : QObject(&page), m_page(page), m_ctx(context), m_source(std::move(source)) {
    // The page binds the keys, names them in the tooltip and lists them on
    // its keyboard sheet.
    auto action = [this](const QIcon& icon, const QString& name, const QKeySequence& keys,
                         bool (ChartExport::*saver)()) {
        return m_page.addTitleAction(icon, name, [this, saver] { (this->*saver)(); }, {keys});
    };
    m_png = action(icons::image(Qt::white), tr("Save as PNG"), QKeySequence(QStringLiteral("Ctrl+S")),
                   &ChartExport::savePng);
    m_svg = action(icons::gesture(Qt::white), tr("Save as SVG"), QKeySequence(QStringLiteral("Ctrl+Shift+S")),
                   &ChartExport::saveSvg);
    m_csv = action(icons::tableChart(Qt::white), tr("Save numbers as CSV"), QKeySequence(QStringLiteral("Ctrl+E")),
                   &ChartExport::saveCsv);
}

QString ChartExport::suggestedName(const QString& extension) const {
    return timestampedFileName(m_source.fileBase(), m_ctx.clock.now(), extension);
}

// Common path of the three formats. The bytes are passed as a function for exportToFile to call,
// and the success text is shown only when it reports a saved file.
bool ChartExport::save(const QString& extension, const QString& filter, const QString& failurePrefix,
                       const QString& savedText, const std::function<QByteArray()>& build) {
    PageMessages messages(m_page);
    const ExportTarget target{tr("Save chart"), suggestedName(extension), filter, failurePrefix};
    const bool saved = exportToFile(target, m_ctx.fileDialogs, messages, build);
    if (saved) m_page.showSnackBar(savedText);
    return saved;
}

bool ChartExport::savePng() {
    return save(QStringLiteral("png"), QStringLiteral("PNG (*.png)"), tr("Image export failed: "), tr("PNG saved."),
                [this] { return pngBytes(); });
}

bool ChartExport::saveSvg() {
    return save(QStringLiteral("svg"), QStringLiteral("SVG (*.svg)"), tr("Image export failed: "), tr("SVG saved."),
                [this] { return svgBytes(); });
}

bool ChartExport::saveCsv() {
    return save(QStringLiteral("csv"), QStringLiteral("CSV (*.csv)"), tr("CSV export failed: "), tr("CSV saved."),
                [this] { return csvBytes(); });
}

// Adds up the same parts in the same order as paintSnapshot. A heading 24 high above one visible
// widget of 600 by 400, without a legend and with the widget the wider, gives 632 by 464: margins
// of 16 all round and a gap of 8.
QSize ChartExport::snapshotSize() const {
    const QFontMetrics fm(headingFont(m_page.font()));
    // The oversized box keeps a long heading from being limited in width; it can therefore set the
    // width of the picture.
    int width = fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft, m_source.heading()).width();
    int height = SnapshotMargin + fm.boundingRect(QRect(0, 0, 100000, 100000), 0, m_source.heading()).height();
    for (QWidget* w : m_source.widgets()) {
        if (!w->isVisible()) continue;
        width = std::max(width, w->width());
        height += SnapshotGap + w->height();
    }
    const QList<LegendItem> legend = m_source.legend ? m_source.legend() : QList<LegendItem>();
    const QList<QRect> swatches = swatchLayout(legend, swatchFont(m_page.font()), width);
    // The last swatch lies on the lowest line. QRect's bottom is one less than top plus height,
    // hence the 1.
    if (!swatches.isEmpty()) height += SnapshotGap + swatches.last().bottom() + 1;
    return {width + 2 * SnapshotMargin, height + SnapshotMargin};
}

// The heading, then each shown widget at its size on screen, on the
// surface colour.
void ChartExport::paintSnapshot(QPainter& p) const {
    // Lets the source take screen-only marks out of the picture, and must be paired with the call
    // at the end. The callback must not change widget sizes, since image and svgBytes have already
    // measured the snapshot.
    if (m_source.exporting) m_source.exporting(true);
    const QSize size = snapshotSize();
    p.fillRect(QRect(QPoint(0, 0), size), theme::surface);
    const QFont font = headingFont(m_page.font());
    p.setFont(font);
    p.setPen(theme::onSurface);
    const QString heading = m_source.heading();
    const QRect text = QFontMetrics(font).boundingRect(QRect(0, 0, 100000, 100000), 0, heading);
    p.drawText(QRect(SnapshotMargin, SnapshotMargin, size.width(), text.height()), Qt::AlignLeft | Qt::AlignTop,
               heading);
    int y = SnapshotMargin + text.height();
    for (QWidget* w : m_source.widgets()) {
        if (!w->isVisible()) continue;
        y += SnapshotGap;
        // Drawing the children without the window background lets the surface colour filled above
        // show through.
        w->render(&p, QPoint(SnapshotMargin, y), QRegion(), QWidget::DrawChildren);
        y += w->height();
    }
    const QList<LegendItem> legend = m_source.legend ? m_source.legend() : QList<LegendItem>();
    const QFont small = swatchFont(m_page.font());
    // This is the width snapshotSize used before it added the margins, so the legend wraps at the
    // same places.
    const QList<QRect> swatches = swatchLayout(legend, small, size.width() - 2 * SnapshotMargin);
    p.setFont(small);
    for (int i = 0; i < swatches.size(); ++i) {
        const QRect r = swatches[i].translated(SnapshotMargin, y + SnapshotGap);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(legend[i].color));
        p.drawEllipse(QRect(r.left(), r.center().y() - SwatchDot / 2, SwatchDot, SwatchDot));
        p.setPen(theme::onSurface);
        // The 6 between dot and text is the same 6 that swatchLayout counts into each width.
        p.drawText(r.adjusted(SwatchDot + 6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, legend[i].label);
    }
    if (m_source.exporting) m_source.exporting(false);
}

QImage ChartExport::image(qreal pixelRatio) const {
    const QSize size = snapshotSize();
    // The image has more pixels but keeps logical coordinates: at a ratio of 2, a snapshot of 632
    // by 464 becomes 1264 by 928 pixels, and paintSnapshot needs no scaling of its own.
    QImage img(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(pixelRatio);
    img.fill(theme::surface);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    paintSnapshot(p);
    return img;
}

QByteArray ChartExport::pngBytes() const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed encoding throws, so that empty or partial bytes are not returned as a picture.
    if (!image().save(&buffer, "PNG")) throw std::runtime_error("the image could not be encoded");
    return bytes;
}

QByteArray ChartExport::svgBytes() const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QSize size = snapshotSize();
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(m_source.heading());
    svg.setDescription(QStringLiteral("Plum Wick's Time Management App"));
    {
        // The painter must be gone before bytes is returned: the SVG generator writes the document
        // out when painting ends.
        QPainter p(&svg);
        paintSnapshot(p);
    }
    return bytes;
}

QByteArray ChartExport::csvBytes() const {
    const ChartCsv table = m_source.csv();
    // The row count passed here leaves out the header, which is written first as a line of its
    // own.
    CsvWriter writer(table.rows.size());
    writer.line(table.header);
    for (const QStringList& row : table.rows) writer.line(row);
    return writer.bytes();
}

#include "moc_chartexport.cpp"
