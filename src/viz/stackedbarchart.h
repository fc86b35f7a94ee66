#pragma once

#include "stackedbars.h"

#include <QList>
#include <QWidget>

class QVariantAnimation;

// A stacked bar chart painted by hand, so that every bar can stack its own
// segments in its own order (largest at the bottom): a y axis with labels
// and horizontal grid lines, one bar per group spread evenly across the
// width, day labels below, and a tooltip over the bar under the pointer.
// Changes animate over 150 ms; there is no zoom or pan.
//
// From the keyboard, Left and Right move a highlighted bar and show its
// tooltip, Home and End go to the ends; the highlighted bar's announcement
// becomes part of the accessible name, so screen readers say it. A click on a
// bar with time, or Enter or Space on the highlighted one, activates it.
class StackedBarChart : public QWidget {
    Q_OBJECT
public:
    explicit StackedBarChart(QWidget* parent = nullptr);

    void setData(StackedBarChartData data);
    const StackedBarChartData& data() const { return m_data; }

    // The chart's accessible name while no bar is highlighted.
    void setAccessibleTitle(const QString& title);
    // Highlights a bar (-1 for none), as the arrow keys do.
    void setHighlightedBar(int index);
    // While true the chart paints for a file: final heights, no tooltip and
    // no highlight.
    void setExporting(bool exporting);

    // Text sizes in pixels of the axis labels and the tooltip.
    void setAxisFont(const QFont& font);
    void setTooltipFont(const QFont& font);

    // Geometry as currently laid out, for hit tests and tests.
    QRectF plotRect() const;
    QRectF barRect(int index) const;  // the full-height bar at its final size
    int barAt(QPointF pos) const;     // -1 when the pointer is over no bar
    int hoveredBar() const { return m_hovered; }
    // The tooltip's box for the hovered bar, empty when none shows.
    QRectF tooltipRect() const;
    // Where a tooltip of size goes for a bar within a chart of area.
    static QRectF placeTooltip(const QRectF& bar, const QSizeF& size, const QSizeF& area);

    QSize sizeHint() const override { return {600, 320}; }
    QSize minimumSizeHint() const override { return {240, 160}; }

signals:
    // A bar with recorded time was clicked, or Enter or Space pressed on it.
    void barActivated(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct TooltipLayout {
        QFont font;
        QRectF box;
    };
    TooltipLayout tooltipLayout() const;
    double slotWidth() const;
    double barWidth() const;
    double barCentre(int index) const;
    double yToPixel(double value, double maxY) const;
    int labelStep() const;
    void setHovered(int index);
    void updateAccessibleName();
    bool activatable(int index) const;

    StackedBarChartData m_data;
    QList<double> m_from;  // bar heights when the animation began
    double m_fromMax = 1;
    double m_progress = 1;
    QVariantAnimation* m_animation;
    QFont m_axisFont;
    QFont m_tooltipFont;
    int m_hovered = -1;  // under the pointer, or highlighted from the keyboard
    int m_pressed = -1;
    bool m_exporting = false;
    QString m_accessibleTitle;
};
