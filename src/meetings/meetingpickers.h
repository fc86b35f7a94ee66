#pragma once

#include <QDialog>
#include <QTime>

class QTimeEdit;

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
