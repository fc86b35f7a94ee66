#pragma once

#include <QDate>
#include <QDialog>
#include <QTime>

class QCalendarWidget;
class QTimeEdit;

// A date picker limited to a range; modal, opened with open().
class MeetingDatePicker : public QDialog {
    Q_OBJECT
public:
    MeetingDatePicker(const QDate& initial, const QDate& first, const QDate& last, QWidget* parent = nullptr);
    QDate date() const;
    void setDate(const QDate& date);

private:
    QCalendarWidget* m_calendar;
};

// A time-of-day picker on the 24-hour clock; modal, opened with open().
class MeetingTimePicker : public QDialog {
    Q_OBJECT
public:
    MeetingTimePicker(const QString& title, const QTime& initial, QWidget* parent = nullptr);
    QTime time() const;
    void setTime(const QTime& time);

private:
    QTimeEdit* m_edit;
};
