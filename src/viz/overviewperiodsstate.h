#pragma once

#include "customrange.h"
#include "viztypes.h"

#include <QDateTime>
#include <QList>
#include <QString>

// custom is a span of days picked on the date-range picker.
enum class OverviewRangePreset { last12, allTimePaged, custom };
enum class PeriodWindow { p12, p24, p52 };
enum class OverviewMetric { hours, proportion };

int periodsOf(PeriodWindow window);

// A period start moved by n whole periods, back when n is negative.
QDateTime movePeriods(const QDateTime& periodStart, int n, VizPeriod period);

// The periods one redraw shows, and whether paging can move.
struct OverviewWindow {
    QDateTime start;          // first period start shown (a custom range's first day)
    QDateTime endExclusive;   // start of the period after the last (a custom range's day after)
    QDateTime current;        // period that holds today
    QDateTime earliestStart;  // period that holds the earliest entry
    int periods = 12;
    bool canGoBack = false;
    bool canGoForward = false;
};

// State and rules of the weekly and monthly overview: the window of periods
// ending with a paged anchor, its paging, and what each bar and axis shows.
class OverviewPeriodsState {
public:
    // Opens on the period that holds today.
    explicit OverviewPeriodsState(const QDateTime& now);

    OverviewRangePreset preset = OverviewRangePreset::last12;
    PeriodWindow periodWindow = PeriodWindow::p12;
    VizPeriod period = VizPeriod::week;
    OverviewMetric metric = OverviewMetric::hours;
    VizDetailLevel level = VizDetailLevel::task;
    bool includeNotClassified = true;
    // Draws the average of the shown bars as a line (hours only).
    bool showAverage = false;
    QDateTime anchorEndPeriodStart;
    // The span last picked; shown while the preset is custom.
    std::optional<CustomRange> custom;

    // Brings the anchor into [earliest period, current period] (kept) and
    // returns the window of periods ending with it.
    OverviewWindow window(const QDateTime& now, const QDateTime& earliestDay);

    void goBack(const QDateTime& now, const QDateTime& earliestDay);
    void goForward(const QDateTime& now, const QDateTime& earliestDay);
    // Choosing custom without a picked span changes nothing.
    void choosePreset(OverviewRangePreset value, const QDateTime& now);
    // Shows the periods of that span (checked by checkCustomRange), its
    // first and last period counting only the days inside it.
    void chooseCustom(const CustomRange& range);
    void choosePeriod(VizPeriod value, const QDateTime& now);

private:
    int windowPeriods() const;
};

// Text and icon scale for a window of that width.
double overviewUiScale(int windowWidth);
// "3/17" for the week of Monday 17 March, "2025-03" for March 2025.
QString overviewBottomLabel(const PeriodStack& stack);
