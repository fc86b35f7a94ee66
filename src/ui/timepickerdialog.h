#pragma once

#include "timefield.h"

#include <QDialog>
#include <QTime>

class QLabel;
class QPushButton;

// Picks a time of day, typed into a TimeField on the 12- or 24-hour clock.
// A text that is not a time keeps OK disabled and says why under the field.
class TimePickerDialog : public QDialog {
    Q_OBJECT
public:
    TimePickerDialog(const QString& title, QTime initial, QWidget* parent = nullptr,
                     timeinput::Clock clock = timeinput::Clock::TwelveHour);
    // The time picked (hours and minutes); the initial one while the text is
    // not a time.
    QTime time() const;
    void setTime(QTime time);
    TimeField* editor() const { return m_edit; }
    QLabel* hint() const { return m_hint; }
    QPushButton* okButton() const { return m_ok; }

signals:
    void timePicked(QTime time);

private:
    void showReading();
    QTime m_initial;
    TimeField* m_edit;
    QLabel* m_hint;
    QPushButton* m_ok;
};
