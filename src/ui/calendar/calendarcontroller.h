#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>

class Clock;

enum class CalendarViewKind { Day, Week };

// What the calendar shows: which date(s), which hours, how finely and how
// tall. Plain state with change signals, so screens and tests drive it
// without a widget. The display date may be unset; the clock's date stands in.
class CalendarController : public QObject {
    Q_OBJECT
public:
    explicit CalendarController(const Clock& clock, QObject* parent = nullptr);

    const Clock& clock() const { return *m_clock; }

    // The display date keeps the time of day it was given (day paging keeps
    // the wall-clock time). Setting it clamps the date into [minimum, maximum].
    bool hasDisplayDate() const { return m_displayDate.isValid(); }
    QDateTime displayDate() const { return m_displayDate; }
    void setDisplayDate(const QDateTime& dateTime);
    void setDisplayDate(QDate date);  // local midnight of date
    // The display date's calendar day, or the clock's today when unset.
    QDate effectiveDate() const;

    CalendarViewKind viewKind() const { return m_viewKind; }
    void setViewKind(CalendarViewKind kind);

    // Visible part of the day in hours, fractions allowed, 0 <= start < end <= 24.
    double visibleStartHour() const { return m_startHour; }
    double visibleEndHour() const { return m_endHour; }
    void setVisibleHours(double startHour, double endHour);

    int slotMinutes() const { return m_slotMinutes; }
    void setSlotMinutes(int minutes);  // 1..720
    double slotHeight() const { return m_slotHeight; }
    void setSlotHeight(double px);  // 4..1000

    // Bounds for the display date; a null date means unbounded.
    QDate minimumDate() const { return m_minDate; }
    QDate maximumDate() const { return m_maxDate; }
    void setDateBounds(QDate minimum, QDate maximum);

    // The dates on screen: the effective date in the day view; Monday to
    // Sunday of its week in the week view.
    QList<QDate> visibleDates() const;
    static QList<QDate> datesFor(CalendarViewKind kind, QDate date);

    // Navigation by one view span (1 or 7 days), kept within the bounds.
    void forward();
    void backward();
    bool canGoForward() const;
    bool canGoBackward() const;

signals:
    void displayDateChanged();
    void viewKindChanged();
    void visibleHoursChanged();
    void slotChanged();  // slot length or height
    void dateBoundsChanged();
    void visibleDatesChanged(const QList<QDate>& dates);
    void changed();  // any of the above

private:
    QDate clampDate(QDate d) const;
    void emitDatesIfChanged();

    const Clock* m_clock;
    QDateTime m_displayDate;
    CalendarViewKind m_viewKind = CalendarViewKind::Day;
    double m_startHour = 0.0;
    double m_endHour = 24.0;
    int m_slotMinutes = 60;
    double m_slotHeight = 60.0;
    QDate m_minDate;
    QDate m_maxDate;
    QList<QDate> m_lastDates;
};
