#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QLabel;

// Picks a span of days between two limits: a calendar for the first day and
// one for the last, which can never lie before the first.
class DateRangeDialog : public QDialog {
    Q_OBJECT
public:
    DateRangeDialog(const QDate& first, const QDate& last, const QDate& initialStart, const QDate& initialEnd,
                    QWidget* parent = nullptr);
    QDate startDate() const;
    QDate endDate() const;
    QCalendarWidget* startCalendar() const { return m_start; }
    QCalendarWidget* endCalendar() const { return m_end; }

private:
    void sync();
    QCalendarWidget* m_start;
    QCalendarWidget* m_end;
    QLabel* m_summary;
};

// Picks one day between two limits.
class SingleDateDialog : public QDialog {
    Q_OBJECT
public:
    SingleDateDialog(const QString& title, const QDate& first, const QDate& initial, const QDate& last,
                     QWidget* parent = nullptr);
    QDate date() const;
    QCalendarWidget* calendar() const { return m_calendar; }

private:
    QCalendarWidget* m_calendar;
};
