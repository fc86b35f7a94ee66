#pragma once

#include "calendarhistory.h"

#include "ui/page.h"

#include <QDate>
#include <QPointer>

class CalendarController;
class CalendarDataSource;
class CalendarView;
class QComboBox;
class QMessageBox;
struct CalendarHit;
class QToolButton;
struct AppContext;
struct VizScan;

// A read-only week calendar of every recorded entry, paged seven days at a
// time between the earliest entry's day and today, with a choice of visible
// hours. Holds the items of the shown week only, built again when the week
// changes. Redraws when the time entries change. Nothing on it edits: Enter on
// an entry (the keyboard's way through the week) shows its details.
class VizCalendarHistoryPage : public Page {
    Q_OBJECT
public:
    explicit VizCalendarHistoryPage(AppContext& context, QWidget* parent = nullptr);

    CalendarController* controller() const { return m_controller; }
    CalendarDataSource* dataSource() const { return m_source; }
    CalendarView* calendarView() const { return m_view; }
    QToolButton* backButton7() const { return m_back; }
    QToolButton* forwardButton7() const { return m_forward; }
    QComboBox* windowBox() const { return m_windowBox; }
    QDate displayDate() const { return m_displayDate; }
    DayTimeWindow dayTimeWindow() const { return m_window; }

    // Shows the entries of a span of days (a chart bar's): its first week,
    // with a day window that holds them all, scrolled to the earliest.
    void showSpan(QDate first, QDate last);
    void pageBack();
    void pageForward();
    void chooseWindow(DayTimeWindow window);
    void redraw();
    // The read-only details of an entry; the box stays open until closed.
    void showDetails(const CalendarHit& hit);
    QMessageBox* detailsBox() const;

private:
    QWidget* buildPagingRow();
    QWidget* buildWindowRow();
    QDate today() const;
    void showDisplayDate();
    // Builds the items of the shown week (from a fresh read of the stores).
    void showItems();
    void showItems(const VizScan& records);

    AppContext& m_ctx;
    QDate m_displayDate;
    QDate m_earliest;
    // The days the data source holds items for; another week needs its own.
    QDate m_itemsFirst;
    QDate m_itemsLast;
    bool m_redrawing = false;
    DayTimeWindow m_window = DayTimeWindow::sixToNine;
    CalendarController* m_controller;
    CalendarDataSource* m_source;
    CalendarView* m_view;
    QToolButton* m_back = nullptr;
    QToolButton* m_forward = nullptr;
    QComboBox* m_windowBox = nullptr;
    QPointer<QMessageBox> m_details;
};

// Pushes a calendar history on top of from's screen stack, opened on the
// entries of a span of days.
void openCalendarHistory(Page& from, AppContext& context, QDate first, QDate last);
