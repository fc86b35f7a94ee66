#pragma once

#include <QDialog>
#include <QTime>

class QTimeEdit;

// Picks a time of day (hours and minutes, 12-hour clock).
class TimePickerDialog : public QDialog {
    Q_OBJECT
public:
    TimePickerDialog(const QString& title, QTime initial, QWidget* parent = nullptr);
    QTime time() const;
    void setTime(QTime time);
    QTimeEdit* editor() const { return m_edit; }

signals:
    void timePicked(QTime time);

private:
    QTimeEdit* m_edit;
};
