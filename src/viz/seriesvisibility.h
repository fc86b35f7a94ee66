#pragma once

#include "viztypes.h"

#include <QList>
#include <QSet>
#include <QString>

// Which series of a stacked bar chart the user has hidden with its legend
// chip. Series are known by their label, as the legend lists them.
class SeriesVisibility {
public:
    bool isShown(const QString& label) const { return !m_hidden.contains(label); }
    void setShown(const QString& label, bool shown);
    const QSet<QString>& hidden() const { return m_hidden; }

    // The stacks without the hidden series, their totals summed again. Only a
    // series whose chip the legend shows can be hidden: a label remembered
    // from another page or detail level, and not offered now, stays drawn.
    QList<DayStack> apply(const QList<DayStack>& stacks, const QList<LegendItem>& legend) const;
    QList<PeriodStack> apply(const QList<PeriodStack>& stacks, const QList<LegendItem>& legend) const;

private:
    QSet<QString> hiddenAmong(const QList<LegendItem>& legend) const;
    QSet<QString> m_hidden;
};
