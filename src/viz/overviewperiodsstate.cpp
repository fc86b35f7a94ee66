/*
 * Decides which weeks or months the overview shows and pages through them. The anchor, the start
 * of the last period shown, is the shared state: window() snaps it to a period start, clamps it
 * and derives both ends of the window from it. Paging calls window() first, so it moves from a
 * clamped anchor and obeys the flags returned with it.
 */
#include "overviewperiodsstate.h"

#include "vizdates.h"

#include <QDate>

int periodsOf(PeriodWindow window) {
    switch (window) {
    case PeriodWindow::p12: return 12;
    case PeriodWindow::p24: return 24;
    case PeriodWindow::p52: return 52;
    }
    return 12;
}

QDateTime movePeriods(const QDateTime& periodStart, int n, VizPeriod period) {
    // Stepping by calendar dates keeps every result on its period's own local
    // midnight, whatever the clocks did in between.
    const QDate start = localDateOf(periodStartOf(periodStart, period));
    // The date is already a period start here, so a month step begins on the first and is not
    // shortened by a shorter month. The qint64 keeps 7 * n from overflowing an int.
    return localMidnight(period == VizPeriod::week ? start.addDays(7 * qint64(n)) : start.addMonths(n));
}

OverviewPeriodsState::OverviewPeriodsState(const QDateTime& now)
    : anchorEndPeriodStart(periodStartOf(now, VizPeriod::week)) {}

void OverviewPeriodsState::chooseCustom(const CustomRange& range) {
    custom = range;
    preset = OverviewRangePreset::custom;
}

int OverviewPeriodsState::windowPeriods() const {
    return preset == OverviewRangePreset::last12 ? 12 : periodsOf(periodWindow);
}

OverviewWindow OverviewPeriodsState::window(const QDateTime& now, const QDateTime& earliestDay) {
    OverviewWindow w;
    w.current = periodStartOf(now, period);
    w.earliestStart = periodStartOf(earliestDay, period);
    // The anchor may belong to the other period kind after a test or a
    // caller set it by hand: bring it onto a period start first.
    anchorEndPeriodStart = periodStartOf(anchorEndPeriodStart, period);
    if (anchorEndPeriodStart > w.current) anchorEndPeriodStart = w.current;
    // The lower limit is applied last and wins: if the earliest entry lies in a period after the
    // current one, the anchor lands on that entry's period.
    if (anchorEndPeriodStart < w.earliestStart) anchorEndPeriodStart = w.earliestStart;
    // A picked span uses its own days as bounds, not whole periods, and returns with both paging
    // flags still false.
    if (preset == OverviewRangePreset::custom && custom) {
        w.periods = customRangeBars(*custom, period);
        w.start = localMidnight(custom->first);
        w.endExclusive = localMidnight(custom->last.addDays(1));
        return w;
    }
    w.periods = windowPeriods();
    // The anchor's own period counts, hence 1 - periods: 12 weeks ending with that of 17 March
    // 2025 start 11 weeks earlier, on 30 December 2024.
    w.start = movePeriods(anchorEndPeriodStart, 1 - w.periods, period);
    w.endExclusive = movePeriods(anchorEndPeriodStart, 1, period);
    w.canGoBack = preset == OverviewRangePreset::allTimePaged && w.start > w.earliestStart;
    w.canGoForward = preset == OverviewRangePreset::allTimePaged && anchorEndPeriodStart < w.current;
    return w;
}

void OverviewPeriodsState::goBack(const QDateTime& now, const QDateTime& earliestDay) {
    const OverviewWindow w = window(now, earliestDay);
    if (!w.canGoBack) return;
    // Moving by the full window ends the new page on the period right before the old start, so the
    // pages neither overlap nor leave a gap.
    anchorEndPeriodStart = movePeriods(anchorEndPeriodStart, -w.periods, period);
    if (anchorEndPeriodStart < w.earliestStart) anchorEndPeriodStart = w.earliestStart;
}

void OverviewPeriodsState::goForward(const QDateTime& now, const QDateTime& earliestDay) {
    const OverviewWindow w = window(now, earliestDay);
    if (!w.canGoForward) return;
    anchorEndPeriodStart = movePeriods(anchorEndPeriodStart, w.periods, period);
    // Close to today the step is cut short, so this page may repeat some periods of the one
    // before.
    if (anchorEndPeriodStart > w.current) anchorEndPeriodStart = w.current;
}

void OverviewPeriodsState::choosePreset(OverviewRangePreset value, const QDateTime& now) {
    if (value == OverviewRangePreset::custom && !custom) return;
    preset = value;
    if (value == OverviewRangePreset::allTimePaged) anchorEndPeriodStart = periodStartOf(now, period);
}

void OverviewPeriodsState::choosePeriod(VizPeriod value, const QDateTime& now) {
    period = value;
    // The new period must be stored first, since the anchor has to sit on a start of that kind.
    anchorEndPeriodStart = periodStartOf(now, period);
}

double overviewUiScale(int windowWidth) {
    if (windowWidth >= 1400) return 1.35;
    if (windowWidth >= 1000) return 1.2;
    if (windowWidth >= 700) return 1.05;
    return 1.0;
}

QString overviewBottomLabel(const PeriodStack& stack) {
    if (stack.period == VizPeriod::month) return stack.label();
    const QDate d = localDateOf(stack.periodStart);
    return QStringLiteral("%1/%2").arg(d.month()).arg(d.day());
}
