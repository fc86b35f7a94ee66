#pragma once

#include "chartcsv.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class Page;
class QToolButton;
class QWidget;
struct AppContext;

// What a chart screen saves: the widgets that show the chart, top to bottom,
// the heading drawn above them, and the chart's numbers.
struct ChartExportSource {
    std::function<QString()> fileBase;  // "daily_hours" gives daily_hours_20260311_160000.png
    std::function<QString()> heading;
    std::function<QList<QWidget*>()> widgets;
    std::function<ChartCsv()> csv;
    // Called with true before the widgets are drawn for a file and with false
    // after, so a chart can leave out its pointer tooltip and highlight.
    std::function<void(bool)> exporting;
    // Swatches drawn below the widgets, for a chart whose screen shows no
    // coloured legend of its own; may be empty.
    std::function<QList<LegendItem>()> legend;
};

// The one way every chart screen saves what it shows: three title-bar
// buttons, "Save as PNG (Ctrl+S)", "Save as SVG (Ctrl+Shift+S)" and "Save
// numbers as CSV (Ctrl+E)", each asking through the file-dialog adapter for
// a place under a time-stamped name, then confirming or naming the failure in
// the screen's snack bar.
class ChartExport : public QObject {
    Q_OBJECT
public:
    ChartExport(Page& page, AppContext& context, ChartExportSource source);

    bool savePng();
    bool saveSvg();
    bool saveCsv();

    // What the files hold.
    QImage image(qreal pixelRatio = 2.0) const;
    QByteArray pngBytes() const;
    QByteArray svgBytes() const;
    QByteArray csvBytes() const;
    QString suggestedName(const QString& extension) const;

    QToolButton* pngButton() const { return m_png; }
    QToolButton* svgButton() const { return m_svg; }
    QToolButton* csvButton() const { return m_csv; }

private:
    QSize snapshotSize() const;
    void paintSnapshot(class QPainter& painter) const;
    bool save(const QString& extension, const QString& filter, const QString& failurePrefix, const QString& savedText,
              const std::function<QByteArray()>& build);

    Page& m_page;
    AppContext& m_ctx;
    ChartExportSource m_source;
    QToolButton* m_png;
    QToolButton* m_svg;
    QToolButton* m_csv;
};
