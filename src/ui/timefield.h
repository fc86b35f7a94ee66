#pragma once

#include <QLineEdit>
#include <QTime>

#include <optional>

// Reading a typed time of day. Nothing typed is ever turned into another
// time: "25:99" is refused with the reason, not read as 2:09 AM.
namespace timeinput {
enum class Clock { TwelveHour, TwentyFourHour };

struct Reading {
    std::optional<QTime> time;  // hours and minutes, none when refused
    QString problem;            // why it was refused; empty when read
};

// Accepts "2:30 PM", "2:30pm", "2 PM", "14:30", "1430" and, on the 24-hour
// clock, "09:05". On the 12-hour clock an hour from 1 to 12 needs AM or PM;
// 0 and 13 to 23 read as the 24-hour clock.
Reading read(const QString& text, Clock clock);
// "2:30 PM" or "14:30".
QString write(QTime time, Clock clock);
}  // namespace timeinput

// A field for a time of day that shows when what is typed is not a time (a
// red frame, the reason as its accessible description) and never corrects it
// silently. Up and Down step by a minute, Page Up and Page Down by an hour.
class TimeField : public QLineEdit {
    Q_OBJECT
public:
    explicit TimeField(timeinput::Clock clock, QWidget* parent = nullptr);

    // The time typed, none while the text is not a time.
    std::optional<QTime> time() const { return m_reading.time; }
    QString problem() const { return m_reading.problem; }
    bool isValid() const { return m_reading.time.has_value(); }
    void setTime(QTime time);
    timeinput::Clock clock() const { return m_clock; }

signals:
    void validityChanged(bool valid);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void reread();
    timeinput::Clock m_clock;
    timeinput::Reading m_reading;
};
