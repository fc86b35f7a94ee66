/*
 * Removes hidden series from day or period stacks through one shared template. The stored labels
 * are first narrowed to those in the given legend, then the matching segments are dropped and the
 * totals summed again.
 */
#include "seriesvisibility.h"

namespace {
template <class Stack>
QList<Stack> withoutLabels(const QList<Stack>& stacks, const QSet<QString>& hidden) {
    if (hidden.isEmpty()) return stacks;
    // Works on a copy, so the caller's stacks stay complete.
    QList<Stack> out = stacks;
    for (Stack& s : out) {
        // Matching is by label, so segments that share a label disappear together.
        s.segments.removeIf([&](const Segment& seg) { return hidden.contains(seg.label); });
        s.totalMinutes = 0;
        for (const Segment& seg : s.segments) s.totalMinutes += seg.minutes;
    }
    return out;
}
}  // namespace

void SeriesVisibility::setShown(const QString& label, bool shown) {
    if (shown)
        m_hidden.remove(label);
    else
        m_hidden.insert(label);
}

QSet<QString> SeriesVisibility::hiddenAmong(const QList<LegendItem>& legend) const {
    QSet<QString> out;
    for (const LegendItem& item : legend)
        if (m_hidden.contains(item.label)) out.insert(item.label);
    return out;
}

QList<DayStack> SeriesVisibility::apply(const QList<DayStack>& stacks, const QList<LegendItem>& legend) const {
    return withoutLabels(stacks, hiddenAmong(legend));
}

QList<PeriodStack> SeriesVisibility::apply(const QList<PeriodStack>& stacks, const QList<LegendItem>& legend) const {
    return withoutLabels(stacks, hiddenAmong(legend));
}
