#pragma once

#include "viztypes.h"

#include <QList>
#include <QScrollArea>

class LegendChipsView;

// The legend below a chart: one chip per item (a dot in the item's colour and
// its label) wrapping onto further lines, in an area at most 140 high that
// scrolls vertically. Hidden while it has no items.
class ChartLegend : public QScrollArea {
    Q_OBJECT
public:
    explicit ChartLegend(QWidget* parent = nullptr);

    void setItems(const QList<LegendItem>& items);
    const QList<LegendItem>& items() const;
    void setLabelFont(const QFont& font);
    // Each chip's box inside the scrolled content, in item order.
    QList<QRectF> chipRects() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateHeight();
    LegendChipsView* m_view;
};
