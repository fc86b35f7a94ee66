/*
 * Two dialogs for choosing dates on calendars, sharing makeCalendar and okCancel. In
 * DateRangeDialog a new selection in either calendar runs sync, which limits the end calendar and
 * rewrites the summary. The date getters read the calendars directly, so they return the current
 * selection whether or not the dialog was accepted.
 */
#include "daterangedialog.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
QCalendarWidget* makeCalendar(const QDate& first, const QDate& last, const QDate& selected, QWidget* parent) {
    auto* c = new QCalendarWidget(parent);
    c->setFirstDayOfWeek(Qt::Monday);
    c->setGridVisible(false);
    c->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Qt keeps the selected date inside the range, so the limits go in before the initial day is
    // selected.
    c->setDateRange(first, last);
    c->setSelectedDate(selected);
    return c;
}

QDialogButtonBox* okCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}
}  // namespace

DateRangeDialog::DateRangeDialog(const QDate& first, const QDate& last, const QDate& initialStart,
                                 const QDate& initialEnd, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("Select date range"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->addWidget(new QLabel(tr("Start date"), this), 0, 0);
    grid->addWidget(new QLabel(tr("End date"), this), 0, 1);
    m_start = makeCalendar(first, last, initialStart, this);
    m_end = makeCalendar(first, last, initialEnd, this);
    grid->addWidget(m_start, 1, 0);
    grid->addWidget(m_end, 1, 1);
    layout->addLayout(grid);
    m_summary = new QLabel(this);
    layout->addWidget(m_summary);
    layout->addWidget(okCancel(this));
    connect(m_start, &QCalendarWidget::selectionChanged, this, &DateRangeDialog::sync);
    connect(m_end, &QCalendarWidget::selectionChanged, this, &DateRangeDialog::sync);
    // The initial dates were selected before the signals were connected, so this call sets the
    // first lower limit of the end calendar and fills the summary.
    sync();
}

// When the new minimum passes the selected end, Qt moves the end up to it: start 8 March with end
// 5 March gives end 8 March. That move emits selectionChanged and enters sync again, which stops
// there because the minimum already matches.
void DateRangeDialog::sync() {
    // The last day follows the first so the span is never reversed.
    m_end->setMinimumDate(m_start->selectedDate());
    // Read after the minimum is set, so the text shows an end date that has just been moved.
    m_summary->setText(m_start->selectedDate().toString(QStringLiteral("d MMM yyyy")) + QStringLiteral(" – ") +
                       m_end->selectedDate().toString(QStringLiteral("d MMM yyyy")));
}

QDate DateRangeDialog::startDate() const { return m_start->selectedDate(); }
QDate DateRangeDialog::endDate() const { return m_end->selectedDate(); }

SingleDateDialog::SingleDateDialog(const QString& title, const QDate& first, const QDate& initial, const QDate& last,
                                   QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    m_calendar = makeCalendar(first, last, initial, this);
    layout->addWidget(m_calendar);
    layout->addWidget(okCancel(this));
    // A double-click on a day, or Enter, accepts the dialog without the OK button.
    connect(m_calendar, &QCalendarWidget::activated, this, &QDialog::accept);
}

QDate SingleDateDialog::date() const { return m_calendar->selectedDate(); }
