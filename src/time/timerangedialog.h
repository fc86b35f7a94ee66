#pragma once

#include "timeformat.h"

#include <QDialog>

class QComboBox;

// "Set Time Range": whole start and end hours for the visible part of the
// day. The result is always a range: the chosen one on "OK", the starting
// one otherwise.
class TimeRangeDialog : public QDialog {
    Q_OBJECT
public:
    TimeRangeDialog(double visibleStartHour, double visibleEndHour, QWidget* parent = nullptr);

    timefmt::HourRange initialRange() const { return m_initial; }
    timefmt::HourRange currentRange() const { return m_range; }
    // What the caller gets once the dialog has closed.
    timefmt::HourRange result() const { return m_accepted ? m_range : m_initial; }

    QComboBox* startCombo() const { return m_start; }
    QComboBox* endCombo() const { return m_end; }
    void chooseStart(int hour);
    void chooseEnd(int hour);

private:
    void sync();

    timefmt::HourRange m_initial;
    timefmt::HourRange m_range;
    bool m_accepted = false;
    QComboBox* m_start;
    QComboBox* m_end;
};
