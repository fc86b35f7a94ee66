#pragma once

#include "viztypes.h"

#include <QList>
#include <QScrollArea>
#include <QSet>

class LegendChip;
class LegendChipsView;

// The legend below a chart: one chip per item (a dot in the item's colour and
// its label) wrapping onto further lines, in an area at most 140 high that
// scrolls vertically. Hidden while it has no items. Each chip shows or hides
// its series: a click, or Space on the focused chip, switches it, and a
// hidden series' chip is drawn hollow.
class ChartLegend : public QScrollArea {
    Q_OBJECT
public:
    explicit ChartLegend(QWidget* parent = nullptr);

    // hidden: labels whose series are not drawn.
    void setItems(const QList<LegendItem>& items, const QSet<QString>& hidden = {});
    const QList<LegendItem>& items() const;
    void setLabelFont(const QFont& font);
    // Each chip's box inside the scrolled content, in item order.
    QList<QRectF> chipRects() const;
    QList<LegendChip*> chips() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void seriesToggled(const QString& label, bool shown);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateHeight();
    LegendChipsView* m_view;
};

// One chip of the legend; checked while its series is shown.
class LegendChip : public QAbstractButton {
    Q_OBJECT
public:
    LegendChip(const LegendItem& item, QWidget* parent);
    const LegendItem& item() const { return m_item; }
    void setLabelFont(const QFont& font);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString elided() const;
    LegendItem m_item;
};
