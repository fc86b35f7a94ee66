#pragma once

#include "viztypes.h"

#include <QDate>
#include <QString>
#include <optional>

// A free span of days picked for a chart, both ends included.
struct CustomRange {
    QDate first;
    QDate last;
};

// The outcome of checking a picked span: the span to show, or the message
// that says why it is refused.
struct CustomRangeCheck {
    std::optional<CustomRange> range;
    QString message;
};

// The most bars a custom range may draw: 366 days, 156 weeks or 120 months;
// beyond that the bars would be thinner than a pixel or two.
int customRangeLimit(std::optional<VizPeriod> period);
// How many bars the span draws: its days, or the weeks or months it touches.
int customRangeBars(const CustomRange& range, std::optional<VizPeriod> period);

// A span reversed is turned round; an end after today is brought back to
// today (the charts show no future). Refused: a missing date, a span that
// starts after today, and one that draws more bars than customRangeLimit.
CustomRangeCheck checkCustomRange(QDate first, QDate last, QDate today, std::optional<VizPeriod> period = {});
