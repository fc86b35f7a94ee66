/*
 * Wraps one or two calendars in an OK/Cancel dialog, where the calendars themselves hold the
 * choice and the getters read it from them. In span mode a selection change in either calendar
 * runs showSpan(), which limits the end calendar and then rewrites the summary. In one-day mode
 * the end calendar and the summary stay null, and showSpan() must not run.
 */
#include "datepickerdialog.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {
QCalendarWidget* makeCalendar(const QDate& first, const QDate& last, const QDate& selected) {
    auto* c = new QCalendarWidget;
    c->setFirstDayOfWeek(Qt::Monday);
    c->setGridVisible(false);
    c->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The limits go in before the selection, so the selected day is held to this range and not to
    // the calendar's default one.
    c->setDateRange(first, last);
    c->setSelectedDate(selected);
    return c;
}
}  // namespace

DatePickerDialog::DatePickerDialog(const QString& title, const QDate& initial, const QDate& first, const QDate& last,
                                   QWidget* parent)
    : ActionDialog(title, tr("OK"), ConfirmStyle::Primary, parent), m_start(makeCalendar(first, last, initial)) {
    body()->addWidget(m_start);
    m_start->setFocus();
    // Only the one-day dialog confirms on activation; with a span, picking the first day must not
    // close it before the last is chosen.
    connect(m_start, &QCalendarWidget::activated, this, [this] { confirm(); });
}

DatePickerDialog::DatePickerDialog(const QString& title, const DateSpan& initial, const QDate& first, const QDate& last,
                                   QWidget* parent)
    : ActionDialog(title, tr("OK"), ConfirmStyle::Primary, parent),
      m_start(makeCalendar(first, last, initial.start)),
      m_end(makeCalendar(first, last, initial.end)),
      m_summary(new QLabel) {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->addWidget(new QLabel(tr("Start date")), 0, 0);
    grid->addWidget(new QLabel(tr("End date")), 0, 1);
    grid->addWidget(m_start, 1, 0);
    grid->addWidget(m_end, 1, 1);
    body()->addLayout(grid);
    body()->addWidget(m_summary);
    connect(m_start, &QCalendarWidget::selectionChanged, this, &DatePickerDialog::showSpan);
    connect(m_end, &QCalendarWidget::selectionChanged, this, &DatePickerDialog::showSpan);
    // The calendars got their dates before the signals were connected, so the first limit and
    // summary need this direct call.
    showSpan();
    m_start->setFocus();
    // Left to itself, a new window gets at most two thirds of the screen,
    // which squeezes the two calendars on an 800 px screen; take the room
    // they ask for, as far as the screen has it.
    ensurePolished();
    resize(sizeHint().boundedTo(screen()->availableGeometry().size()));
}

// Raising the minimum can move the end day, which emits selectionChanged and enters this method
// again; the nested call finds the minimum already set and stops there. With 3 to 5 May, moving
// the start to 10 May makes the end 10 May too, while moving it to 1 May leaves the end at 5 May.
void DatePickerDialog::showSpan() {
    // The last day follows the first so the span is never reversed.
    m_end->setMinimumDate(m_start->selectedDate());
    m_summary->setText(m_start->selectedDate().toString(QStringLiteral("d MMM yyyy")) + QStringLiteral(" – ") +
                       m_end->selectedDate().toString(QStringLiteral("d MMM yyyy")));
}

QDate DatePickerDialog::chosenDate() const { return m_start->selectedDate(); }

DateSpan DatePickerDialog::chosenSpan() const {
    return {m_start->selectedDate(), (m_end ? m_end : m_start)->selectedDate()};
}

// In span mode this sets the first day, and the signal lets showSpan() pull the last day along if
// needed.
void DatePickerDialog::setDate(const QDate& date) { m_start->setSelectedDate(date); }

#include "moc_datepickerdialog.cpp"
