#pragma once

#include "overviewtotalsstate.h"

#include <QWidget>

// One ranked row of the workload summary: a dot in the row's colour, the
// label and hours, a rounded bar filled to the row's share, and the percent.
class RankRowWidget : public QWidget {
    Q_OBJECT
public:
    explicit RankRowWidget(const RankRow& row, double textScale, QWidget* parent = nullptr);
    const RankRow& row() const { return m_row; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;
    QFont smallFont() const;
    RankRow m_row;
    double m_scale;
};
