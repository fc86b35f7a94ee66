#pragma once

#include "customrange.h"

#include <QDate>
#include <QString>

// Range choices of the daily charts, in drop-down order; custom is a span
// picked on the date-range picker.
enum class ChartRangePreset { last7, last30, allTime, custom };
// The proportions screen offers the same choices with the same behaviour.
using ProportionRangePreset = ChartRangePreset;

// Days per page of the paged all-time range, in drop-down order.
enum class AllTimeWindow { days7, days14, days30, days90 };

QString presetLabel(ChartRangePreset preset);  // "Last 7 days", …, "Custom range…"
QString windowLabel(AllTimeWindow window);     // "7 days", …
int windowDays(AllTimeWindow window);

// The days one redraw shows, first to last inclusive, and what paging may do.
struct DayRangeView {
    QDate first;
    QDate last;
    QDate earliest;  // the day of the earliest entry, or today
    int days = 0;
    bool paged = false;
    bool canPageBack = false;
    bool canPageForward = false;
};

// The range state of a daily chart: a preset, the page size and the last day
// of the paged range. Every rule works on calendar dates, so days of 23 or 25
// hours still count as one.
class DailyRange {
public:
    explicit DailyRange(QDate today) : m_anchorEndDate(today) {}

    ChartRangePreset preset() const { return m_preset; }
    AllTimeWindow allTimeWindow() const { return m_window; }
    QDate anchorEndDate() const { return m_anchorEndDate; }

    // Clamps the anchor into [earliest, today] and, for the paged range, so
    // that a page always holds its full number of days; returns the days shown.
    DayRangeView resolve(QDate earliest, QDate today);

    // Choosing the paged range starts it on today. Choosing custom needs a
    // span: see chooseCustom.
    void choosePreset(ChartRangePreset preset, QDate today);
    // Shows that span (checked by checkCustomRange) until another preset.
    void chooseCustom(const CustomRange& range);
    // The span last chosen, kept when another preset is chosen.
    const std::optional<CustomRange>& custom() const { return m_custom; }
    // Keeps the page's last day.
    void chooseWindow(AllTimeWindow window) { m_window = window; }
    void pageBack(QDate earliest);
    void pageForward(QDate today);

private:
    ChartRangePreset m_preset = ChartRangePreset::last7;
    AllTimeWindow m_window = AllTimeWindow::days30;
    QDate m_anchorEndDate;
    std::optional<CustomRange> m_custom;
};
