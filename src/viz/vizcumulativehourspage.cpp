/*
 * Places the cumulative hours chart on a page and links it to the calendar history and the export.
 * The chart does its own drawing; the page passes on activated days and lends its parts to the
 * export.
 */
#include "vizcumulativehourspage.h"

#include "chartcumulativehours.h"
#include "chartexport.h"
#include "vizcalendarhistorypage.h"

#include "ui/appcontext.h"

#include <QChartView>
#include <QLabel>
#include <QVBoxLayout>

VizCumulativeHoursPage::VizCumulativeHoursPage(AppContext& context, QWidget* parent)
    : Page(tr("Cumulative Hours"), parent) {
    setObjectName(QStringLiteral("VizCumulativeHoursPage"));
    m_chart = new ChartCumulativeHours(context.stores, context.clock, content());
    contentLayout()->addWidget(m_chart);
    // The day is both ends of the span, so the history opens on that single day. The context is
    // captured by reference and must outlive the page.
    connect(m_chart, &ChartCumulativeHours::dayActivated, this,
            [this, &context](const QDate& day) { openCalendarHistory(*this, context, day, day); });
    m_export = new ChartExport(
        *this, context,
        ChartExportSource{[] { return QStringLiteral("cumulative_hours"); },
                          [this] { return m_chart->titleLabel()->text(); },
                          [this] {
                              return QList<QWidget*>{m_chart->chartView(), m_chart->footerLabel()};
                          },
                          [this] { return m_chart->model().csv(); }, [this](bool on) { m_chart->setExporting(on); },
                          [this] { return m_chart->drawnLines(); }});
}

#include "moc_vizcumulativehourspage.cpp"
