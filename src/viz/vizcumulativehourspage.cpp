#include "vizcumulativehourspage.h"

#include "chartcumulativehours.h"

#include "ui/appcontext.h"

#include <QVBoxLayout>

VizCumulativeHoursPage::VizCumulativeHoursPage(AppContext& context, QWidget* parent)
    : Page(tr("Cumulative Hours"), parent) {
    setObjectName(QStringLiteral("VizCumulativeHoursPage"));
    m_chart = new ChartCumulativeHours(context.stores, context.clock, content());
    contentLayout()->addWidget(m_chart);
}

#include "moc_vizcumulativehourspage.cpp"
