#pragma once

#include "daywindowstate.h"
#include "timeentryservice.h"

#include "ui/calendar/calendarhit.h"
#include "ui/page.h"

#include <QPointer>

#include <map>

struct AppContext;
class CalendarController;
class CalendarDataSource;
class CalendarView;
class FloatingActionButton;
class QDialog;
class QMenu;
class QMessageBox;
class QPushButton;
class QToolButton;
class RecordingBanner;
class RecordingController;
class EntrySelection;
class TaskEntryDialog;

// The day calendar: one day's time entries on a timeline, the running
// recording growing on it, and the controls to record, add, edit and delete
// entries, page through days, pick the visible hours and zoom.
class TimeManagementCalendarPage : public Page {
    Q_OBJECT
public:
    enum class TitleAction {
        PrevDay,
        Today,
        NextDay,
        ManualEntry,
        TimeWindow,
        FollowNow,
        ZoomOut,
        ZoomIn,
        CustomRange,
        WeekView,  // the day/week switch, placed after "Next day"
        Search
    };

    explicit TimeManagementCalendarPage(AppContext& ctx, QWidget* parent = nullptr);
    ~TimeManagementCalendarPage() override;

    // While recording, asks first ("Recording in progress").
    void requestBack() override;

    DayWindowState& windowState() { return m_window; }
    const TimeEntryWorkingSet& workingSet() const { return m_ws; }
    CalendarView* calendarView() const { return m_view; }
    CalendarController* calendarController() const { return m_controller; }
    CalendarDataSource* dataSource() const { return m_source; }
    QToolButton* titleAction(TitleAction action) const;
    FloatingActionButton* recordButton() const { return m_recordButton; }
    RecordingBanner* recordingBanner() const { return m_banner; }
    QMenu* windowMenu() const { return m_windowMenu; }
    // The dialog this screen has open (entry, time range or leave), if any.
    QDialog* activeDialog() const { return m_dialog; }

    // What the controls and keys do.
    void prevDay();
    void nextDay();
    void goToday();
    void zoomIn();
    void zoomOut();
    void toggleFollowNow();
    // Between the day view and the week view (Monday to Sunday).
    void toggleWeekView();
    // Ctrl+F: searches all entries; the one chosen is shown on its day.
    void openSearch();
    // Pages to the entry's day (widening the window when it lies outside)
    // and puts the keyboard ring on it.
    void showEntry(qint64 key, const QDateTime& start);
    void manualAddFromButton();
    void showCustomTimeRange();
    void selectTaskAndStart();
    void startTimer();
    void stopTimer();
    void toggleRecording();
    void handleCalendarTap(const CalendarHit& hit);
    void handleCalendarLongPress(const CalendarHit& hit);
    // Enter in the calendar: edits the entry, or adds one at a free time.
    void handleCalendarActivated(const CalendarHit& hit);
    // Delete in the calendar: asks, then deletes the entry.
    void confirmDeleteEntry(const CalendarHit& hit);
    // Opens the correction of the running recording (its start, task,
    // sub-task and activity); says so when none runs.
    void correctRecording();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildTitleBar();
    void buildWindowMenu();
    void buildShortcuts();
    void reload();
    void loadShownSpan();
    // Loads the entries of the days on screen when they are not loaded yet.
    void loadShownDays();
    void redraw();
    void showBanner();
    void placeBanner();
    void scrollToFocus();
    void syncSource();
    void handleRecorderChanged();
    void ensureLiveAppointmentPresent();
    bool holdsLiveItem() const;
    void showManualAddDialog(const QDateTime& start, const QDateTime& end);
    void showEditEntryDialog(const CalendarItem& item);
    void openDialog(QDialog* dialog);
    void applyCorrection(const EntrySelection& s);
    void refreshAfterUndo();
    QString selectedDisplayLabel() const;
    quint32 selectedTaskColor() const;

    AppContext& m_ctx;
    RecordingController& m_recorder;
    DayWindowState m_window;
    TimeEntryWorkingSet m_ws;
    CalendarController* m_controller;
    CalendarDataSource* m_source;
    CalendarView* m_view;
    RecordingBanner* m_banner;
    FloatingActionButton* m_recordButton;
    QMenu* m_windowMenu = nullptr;
    std::map<TitleAction, QToolButton*> m_actions;
    QPointer<QDialog> m_dialog;
    int m_listenerId = 0;
    bool m_recordingShown = false;
};
