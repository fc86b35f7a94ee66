/*
 * Works out which days a daily chart shows. resolve turns the preset, page size and anchor day
 * into a first and last date with paging flags, while the choosing and paging methods only change
 * that state. Paging can leave the anchor too early for a full page; resolve corrects this, so
 * call it after a change and before drawing.
 */
#include "dailyrange.h"

QString presetLabel(ChartRangePreset preset) {
    switch (preset) {
    case ChartRangePreset::last7: return QStringLiteral("Last 7 days");
    case ChartRangePreset::last30: return QStringLiteral("Last 30 days");
    case ChartRangePreset::allTime: return QStringLiteral("All time (paged)");
    case ChartRangePreset::custom: return QStringLiteral("Custom range\u2026");
    }
    return QString();
}

QString windowLabel(AllTimeWindow window) { return QStringLiteral("%1 days").arg(windowDays(window)); }

int windowDays(AllTimeWindow window) {
    switch (window) {
    case AllTimeWindow::days7: return 7;
    case AllTimeWindow::days14: return 14;
    case AllTimeWindow::days30: return 30;
    case AllTimeWindow::days90: return 90;
    }
    return 30;
}

DayRangeView DailyRange::resolve(QDate earliest, QDate today) {
    if (m_anchorEndDate > today) m_anchorEndDate = today;
    // Applied after the limit to today, so earliest wins should it lie after today.
    if (m_anchorEndDate < earliest) m_anchorEndDate = earliest;

    DayRangeView view;
    view.earliest = earliest;
    // A custom span is shown as stored, with no clamping here, and the paging flags stay false.
    if (m_preset == ChartRangePreset::custom && m_custom) {
        view.first = m_custom->first;
        view.last = m_custom->last;
        view.days = int(view.first.daysTo(view.last)) + 1;
    } else if (m_preset == ChartRangePreset::allTime) {
        const int n = windowDays(m_window);
        // With earliest on 10 March and 7 days, the first full page ends on 16 March. If today
        // comes before that, the page ends today and starts before earliest, so canPageBack is
        // false.
        const QDate firstFull = earliest.addDays(n - 1);
        if (m_anchorEndDate < firstFull) m_anchorEndDate = firstFull > today ? today : firstFull;
        view.days = n;
        view.paged = true;
        view.last = m_anchorEndDate;
        view.first = m_anchorEndDate.addDays(-(n - 1));
        view.canPageBack = view.first > earliest;
        view.canPageForward = m_anchorEndDate < today;
    } else {
        const int n = m_preset == ChartRangePreset::last30 ? 30 : 7;
        m_anchorEndDate = today;
        view.days = n;
        view.last = today;
        view.first = today.addDays(-(n - 1));
    }
    return view;
}

void DailyRange::choosePreset(ChartRangePreset preset, QDate today) {
    if (preset == ChartRangePreset::custom && !m_custom) return;
    m_preset = preset;
    if (preset == ChartRangePreset::allTime) m_anchorEndDate = today;
}

void DailyRange::pageBack(QDate earliest) {
    // Steps by a whole page so that pages meet without overlap: 10 to 16 March is followed by 3 to
    // 9 March.
    m_anchorEndDate = m_anchorEndDate.addDays(-windowDays(m_window));
    if (m_anchorEndDate < earliest) m_anchorEndDate = earliest;
}

void DailyRange::pageForward(QDate today) {
    m_anchorEndDate = m_anchorEndDate.addDays(windowDays(m_window));
    if (m_anchorEndDate > today) m_anchorEndDate = today;
}

void DailyRange::chooseCustom(const CustomRange& range) {
    m_custom = range;
    m_preset = ChartRangePreset::custom;
}
