#pragma once

#include "windowtotals.h"

#include <QDate>
#include <QList>
#include <QString>

// One ranked row of the workload summary.
struct RankRow {
    QString label;
    quint32 color = 0;
    QString hoursText;    // "12.5 h"
    QString percentText;  // "41.7%"
    double fraction = 0;  // share of the total in [0, 1]
};

// Everything one redraw of the workload summary shows.
struct TotalsView {
    TotalsResult result;
    QString spanText;     // "2025-03-01 → 2025-03-28"
    QString totalText;    // "Total: 12.5 h"
    QString averageText;  // "Avg/day: 0.4 h"
    QList<RankRow> rows;
};

// State and rules of the workload summary: the span of days with its presets
// and picker limits, the grouping, and the ranked rows of one redraw.
class OverviewTotalsState {
public:
    enum class Preset { last7, last28, last12w, last24w, allTime };
    static const QList<int>& topNChoices();  // 6, 8, 10, 12, 15, 25
    static QString presetLabel(Preset preset);

    // Opens on the 28 days ending today.
    explicit OverviewTotalsState(const QDateTime& now);

    VizDetailLevel level = VizDetailLevel::task;
    int topN = 10;
    bool includeNotClassified = true;
    QDate startDate;
    QDate endDate;  // inclusive

    void applyPreset(Preset preset, const EntryScan& entries, const QDateTime& now);
    // A picked date is kept only inside its picker's limits.
    void chooseStart(const QDate& date);
    void chooseEnd(const QDate& date, const QDateTime& now);
    static QDate firstStartDate();  // 1 January 2000
    QDate lastEndDate(const QDateTime& now) const;

    TotalsView compute(const EntryScan& entries, const Lookups& lookups) const;
};

// Text scale of the screen for a window of that width.
double totalsTextScale(int windowWidth);
