#pragma once

#include "viztypes.h"

#include <QList>
#include <QString>
#include <optional>

// What a stacked bar chart draws, free of any widget: one bar per stack, its
// pieces bottom to top, the y axis and the tooltip of each bar.

struct BarPiece {
    double from = 0;
    double to = 0;
    quint32 color = 0;
};

struct ChartBar {
    QString label;     // bottom axis text
    double value = 0;  // the bar's height in axis units; 0 draws nothing
    QList<BarPiece> pieces;
    QString tooltip;       // empty: the bar shows no tooltip
    QString announcement;  // what a screen reader hears when it is highlighted
};

enum class BarAxisFormat { hours, percent };

struct StackedBarChartData {
    QList<ChartBar> bars;
    double maxY = 1;
    double yInterval = 1;
    BarAxisFormat yFormat = BarAxisFormat::hours;
    int leftReserved = 52;    // room for the y labels
    int bottomReserved = 44;  // room for the x labels
    // A dashed line across the bars at this value (e.g. their average), with
    // its label at the right end.
    std::optional<double> referenceValue;
    QString referenceLabel;

    QString yLabel(double value) const;
};

// A bar as tall as the hours of its segments, stacked in segment order.
ChartBar hoursBar(const QList<Segment>& segments, double totalMinutes);
// A bar of 100 split by each segment's share; empty when nothing was recorded.
ChartBar proportionBar(const QList<Segment>& segments, double totalMinutes);
