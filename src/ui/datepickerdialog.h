#pragma once

#include "actiondialog.h"

#include <QDate>

class QCalendarWidget;
class QLabel;

// A span of days, both ends included.
struct DateSpan {
    QDate start;
    QDate end;
};

// Picks one day, or a span of days, between two limits on month calendars
// whose weeks start on Monday. For one day, Enter or a double click on a day
// picks it; for a span, the last day can never lie before the first.
class DatePickerDialog : public ActionDialog {
    Q_OBJECT
public:
    // One day.
    DatePickerDialog(const QString& title, const QDate& initial, const QDate& first, const QDate& last,
                     QWidget* parent = nullptr);
    // A span: a calendar for its first day beside one for its last.
    DatePickerDialog(const QString& title, const DateSpan& initial, const QDate& first, const QDate& last,
                     QWidget* parent = nullptr);

    // The day's calendar, or the span's first-day one.
    QCalendarWidget* calendar() const { return m_start; }
    // The span's last-day calendar; null when picking one day.
    QCalendarWidget* endCalendar() const { return m_end; }
    QDate chosenDate() const;
    DateSpan chosenSpan() const;  // for one day, that day twice
    void setDate(const QDate& date);
    void confirm() override { accept(); }

private:
    void showSpan();

    QCalendarWidget* m_start;
    QCalendarWidget* m_end = nullptr;
    QLabel* m_summary = nullptr;
};
