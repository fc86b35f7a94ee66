/*
 * Checks a picked span of days before a chart draws it. checkCustomRange orders the ends and cuts
 * the span at today, then holds the bar count from customRangeBars against the cap from
 * customRangeLimit. Without a period, a bar stands for one day.
 */
#include "customrange.h"

#include <utility>

int customRangeLimit(std::optional<VizPeriod> period) {
    if (!period) return 366;
    return *period == VizPeriod::week ? 156 : 120;
}

int customRangeBars(const CustomRange& range, std::optional<VizPeriod> period) {
    if (!period) return int(range.first.daysTo(range.last)) + 1;
    if (*period == VizPeriod::week) {
        // Both ends move back to their Monday (Qt numbers Monday as 1), so a two-day span from
        // Sunday to Monday counts as 7 / 7 + 1 = 2 weeks.
        const QDate a = range.first.addDays(-(range.first.dayOfWeek() - 1));
        const QDate b = range.last.addDays(-(range.last.dayOfWeek() - 1));
        return int(a.daysTo(b) / 7) + 1;
    }
    return (range.last.year() - range.first.year()) * 12 + range.last.month() - range.first.month() + 1;
}

CustomRangeCheck checkCustomRange(QDate first, QDate last, QDate today, std::optional<VizPeriod> period) {
    if (!first.isValid() || !last.isValid()) return {std::nullopt, QStringLiteral("Choose a first and a last day.")};
    // Swapped before the tests against today, which rely on first being the earlier day.
    if (last < first) std::swap(first, last);
    if (first > today) return {std::nullopt, QStringLiteral("The range starts after today.")};
    if (last > today) last = today;
    const CustomRange range{first, last};
    const int limit = customRangeLimit(period);
    if (customRangeBars(range, period) > limit) {
        const QString unit = !period                      ? QStringLiteral("days")
                             : *period == VizPeriod::week ? QStringLiteral("weeks")
                                                          : QStringLiteral("months");
        return {std::nullopt, QStringLiteral("A custom range shows at most %1 %2.").arg(limit).arg(unit)};
    }
    return {range, QString()};
}
