/*
 * Holds a span of whole days and turns the entries inside it into ranked rows and finished texts.
 * Presets and pickers only change the two dates; compute() reads them, with the level and row
 * limit, and leaves the state as it was. The end date is inclusive here and becomes an exclusive
 * midnight when the totals are built.
 */
#include "overviewtotalsstate.h"

#include "model/datetext.h"
#include "vizdates.h"

#include <algorithm>

const QList<int>& OverviewTotalsState::topNChoices() {
    static const QList<int> all{6, 8, 10, 12, 15, 25};
    return all;
}

QString OverviewTotalsState::presetLabel(Preset preset) {
    switch (preset) {
    case Preset::last7: return QStringLiteral("Last 7d");
    case Preset::last28: return QStringLiteral("Last 28d");
    case Preset::last12w: return QStringLiteral("Last 12w (3m)");
    case Preset::last24w: return QStringLiteral("Last 24w (6m)");
    case Preset::allTime: return QStringLiteral("All time");
    }
    return QString();
}

OverviewTotalsState::OverviewTotalsState(const QDateTime& now)
    : startDate(localDateOf(now).addDays(-27)), endDate(localDateOf(now)) {}

void OverviewTotalsState::applyPreset(Preset preset, const EntryScan& entries, const QDateTime& now) {
    const QDate today = localDateOf(now);
    endDate = today;
    if (preset == Preset::allTime) {
        const std::optional<Instant> first = entries.earliestStart();
        // Without entries there is no first day, so the span falls back to the 28 days the screen
        // opens with.
        startDate = first ? LocalTime::system().dateOf(*first) : today.addDays(-27);
        return;
    }
    const int days = preset == Preset::last7 ? 7 : preset == Preset::last28 ? 28 : preset == Preset::last12w ? 84 : 168;
    // Both end days count, so seven days ending on 28 March start six days back, on 22 March.
    startDate = today.addDays(-(days - 1));
}

QDate OverviewTotalsState::firstStartDate() { return QDate(2000, 1, 1); }

QDate OverviewTotalsState::lastEndDate(const QDateTime& now) const { return localDateOf(now.addDays(365)); }

void OverviewTotalsState::chooseStart(const QDate& date) {
    // A rejected date leaves the old one in place. Checking against the other end keeps the span
    // from turning round, so moving it wholly past the current end means choosing the end first.
    if (date.isValid() && date >= firstStartDate() && date <= endDate) startDate = date;
}

void OverviewTotalsState::chooseEnd(const QDate& date, const QDateTime& now) {
    if (date.isValid() && date >= startDate && date <= lastEndDate(now)) endDate = date;
}

TotalsView OverviewTotalsState::compute(const EntryScan& entries, const Lookups& lookups) const {
    TotalsView view;
    const QDateTime from = localMidnight(startDate);
    // The midnight after the last day lets that day count in full; stepping the date instead of
    // adding 24 hours stays right when the clocks change.
    const QDateTime to = localMidnight(endDate.addDays(1));
    view.result = buildWindowTotals(entries, level, includeNotClassified, lookups, from, to, topN);
    const double total = view.result.totalMinutes;
    view.spanText = dateKey(view.result.spanStart) + QStringLiteral(" → ") + dateKey(endDate);
    view.totalText =
        QStringLiteral("Total: ") + (total > 0 ? fmtHours(total) : QStringLiteral("0.0")) + QStringLiteral(" h");
    const qint64 days = startDate.daysTo(endDate) + 1;
    // Days without time count too: 12.5 h over 28 days is about 0.45 h a day.
    const double average = days > 0 && total > 0 ? total / double(days) : 0.0;
    view.averageText = QStringLiteral("Avg/day: ") + fmtHours(average) + QStringLiteral(" h");
    for (const Segment& s : view.result.items) {
        const double share = total > 0 ? s.minutes / total : 0.0;
        view.rows.append(RankRow{s.label, s.color, fmtHours(s.minutes) + QStringLiteral(" h"),
                                 QString::number(share * 100.0, 'f', 1) + QLatin1Char('%'),
                                 std::clamp(share, 0.0, 1.0)});
    }
    return view;
}

// Widths up to 1320 give 1.1, 1500 gives 1.25, and from 1620 on it stays at 1.35.
double totalsTextScale(int windowWidth) { return std::clamp(windowWidth / 1200.0, 1.1, 1.35); }
