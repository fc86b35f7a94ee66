#pragma once

#include <QWidget>

class DayPager;
class QLabel;
class QToolButton;

// The row above a one-day list: a "Previous day" button, the day's date with
// "Today" under it when it is today (an empty line otherwise, so the row keeps
// its height), and a "Next day" button. The buttons only ask; the screen
// moves its DayPager, runs what its day change needs and calls showDay().
class DayHeaderRow : public QWidget {
    Q_OBJECT
public:
    explicit DayHeaderRow(QWidget* parent = nullptr);

    void showDay(const DayPager& pager);
    QString dateText() const;
    QString todayText() const;
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }

signals:
    void previousDayRequested();
    void nextDayRequested();

private:
    QToolButton* m_previous;
    QLabel* m_date;
    QLabel* m_today;
    QToolButton* m_next;
};
