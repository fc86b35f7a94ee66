#pragma once

#include "ticker.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class Clock;

// What the day calendar shows and how: the display date, the visible hours,
// the time window (fixed, or around now and optionally following the clock),
// and the zoom. Plain state driven by the screen and by tests alike; every
// change ends with changed().
class DayWindowState : public QObject {
    Q_OBJECT
public:
    // The window around now moves with the clock's minute: one tick just
    // after each minute.
    static constexpr int FollowIntervalMs = 60'000;
    static inline const QString FullDay = QStringLiteral("Full day");
    static inline const QString Workday = QStringLiteral("Workday (7\u201318)");
    static inline const QString Custom = QStringLiteral("Custom");

    explicit DayWindowState(const Clock& clock, std::unique_ptr<Ticker> followTicker = nullptr,
                            QObject* parent = nullptr);
    ~DayWindowState() override;

    const Clock& clock() const { return *m_clock; }

    double visibleStartHour() const { return m_startHour; }
    double visibleEndHour() const { return m_endHour; }
    int intervalMinutes() const { return m_intervalMinutes; }
    double intervalHeight() const { return m_intervalHeight; }
    QString windowLabel() const { return m_windowLabel; }
    bool followNow() const { return m_followNow; }
    std::optional<int> windowMinutes() const { return m_windowMinutes; }
    bool isFollowTimerActive() const { return m_follow->isActive(); }
    Ticker& followTicker() const { return *m_follow; }

    // The date the calendar shows: unset until the screen has opened.
    std::optional<QDateTime> displayDate() const { return m_displayDate; }
    // The display date, or now when unset.
    QDateTime effectiveDisplayDate() const;

    // What the screen does once it is first drawn: follow now in a 2-hour
    // window on today.
    void open();
    // Cancels the follow timer (the screen closes, or a dialog about the
    // window opens).
    void close();
    // While the screen is hidden the window does not follow; shown again, it
    // catches up with now and follows on (when it followed before).
    void pauseFollowing();
    void resumeFollowing();

    // One day back or on; in the week view one week.
    void prevDay();
    void nextDay();
    void goToday();
    void setDisplayDate(const QDateTime& date);
    void scrollToToday();

    // A named window: minutes set = around now, unset = the full day.
    void applyWindow(const QString& label, std::optional<int> minutes);
    void applyWorkday();
    void applyCustomRange(int startHour, int endHour);
    void updateWindowAroundNow(int minutes);
    void toggleFollowNow();

    void zoomIn();
    void zoomOut();

    // The week view shows Monday to Sunday of the display date's week, with
    // the same window and zoom as the day view.
    bool weekView() const { return m_weekView; }
    void setWeekView(bool week);
    // The first and last date on screen: the display date, or its week.
    std::pair<QDate, QDate> shownSpan() const;

    QString windowToolTip() const;
    QString followToolTip() const;
    bool canToggleFollow() const { return m_windowMinutes.has_value(); }

    // The span the manual entry button proposes: now, or 09:00 on another
    // day, rounded up to the half hour, for 30 minutes.
    std::pair<QDateTime, QDateTime> manualEntryRange() const;

    // The hour to scroll the calendar's top edge to when it shows shownDate
    // with visiblePixels of timeline: the window's start, or when now lies
    // in the window on that date, the hour that puts now 60 % down the view.
    double scrollFocusHour(const QDate& shownDate, int visiblePixels) const;

signals:
    void changed();

private:
    void startFollowTimer();
    void cancelFollowTimer();
    void followTick();

    const Clock* m_clock;
    std::unique_ptr<Ticker> m_follow;
    std::optional<QDateTime> m_displayDate;
    double m_startHour = 0.0;
    double m_endHour = 24.0;
    int m_intervalMinutes = 5;
    double m_intervalHeight = 60.0;
    QString m_windowLabel = QStringLiteral("2 hours");
    bool m_followNow = true;
    std::optional<int> m_windowMinutes;
    bool m_weekView = false;
};
