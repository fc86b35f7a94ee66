#pragma once

#include "viztypes.h"

#include <QDateTime>
#include <QList>
#include <QString>

enum class OverviewRangePreset { last12, allTimePaged };
enum class PeriodWindow { p12, p24, p52 };
enum class OverviewMetric { hours, proportion };

int periodsOf(PeriodWindow window);

// A period start moved by n whole periods, back when n is negative.
QDateTime movePeriods(const QDateTime& periodStart, int n, VizPeriod period);

// The periods one redraw shows, and whether paging can move.
struct OverviewWindow {
    QDateTime start;          // first period start shown
    QDateTime endExclusive;   // start of the period after the last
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
    QDateTime anchorEndPeriodStart;

    // Brings the anchor into [earliest period, current period] (kept) and
    // returns the window of periods ending with it.
    OverviewWindow window(const QDateTime& now, const QDateTime& earliestDay);

    void goBack(const QDateTime& now, const QDateTime& earliestDay);
    void goForward(const QDateTime& now, const QDateTime& earliestDay);
    void choosePreset(OverviewRangePreset value, const QDateTime& now);
    void choosePeriod(VizPeriod value, const QDateTime& now);

private:
    int windowPeriods() const;
};

// Text and icon scale for a window of that width.
double overviewUiScale(int windowWidth);
// "3/17" for the week of Monday 17 March, "2025-03" for March 2025.
QString overviewBottomLabel(const PeriodStack& stack);
