#pragma once

#include "meetingdiary.h"
#include "ui/page.h"

#include <memory>

struct AppContext;
class DayHeaderRow;
class FloatingActionButton;
class MeetingDialog;
class MeetingTile;
class QComboBox;
class QLabel;
class QProgressBar;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// The meetings screen: the meetings of one day or of the coming days, and
// adding, editing and deleting them. Its state and actions live in
// MeetingDiary; this draws them and runs the dialogs.
class MeetingsPage : public Page {
    Q_OBJECT
public:
    explicit MeetingsPage(AppContext& context);
    ~MeetingsPage() override;

    MeetingDiary& diary() { return *m_diary; }
    // Redraws from the store.
    void refresh();

    // The actions of the title bar, the header rows and the add button.
    void addMeetingDialog();
    void pickDate();
    void goToToday();
    void editMeeting(const MeetingRecord& meeting);
    // Asks ("Delete meeting?"), then deletes.
    void deleteMeeting(const MeetingRecord& meeting);

    // What a test reaches: the dialog shown, the rows and the texts.
    QDialog* openDialog() const;
    QList<MeetingTile*> tiles() const;
    QString emptyText() const;
    QString statusText() const;
    QLabel* fallbackNotice() const { return m_fallbackNotice; }
    DayHeaderRow* dayHeader() const { return m_dayHeader; }
    QComboBox* spanBox() const { return m_span; }
    QToolButton* daySegment() const { return m_daySegment; }
    QToolButton* upcomingSegment() const { return m_upcomingSegment; }
    QToolButton* pickDateButton() const { return m_pickDate; }
    QToolButton* todayButton() const { return m_today; }
    FloatingActionButton* addButton() const { return m_add; }

private:
    void build();
    void buildShortcuts();
    void openDetailsDialog(const QDate& date);
    void fillList(const QList<MeetingRecord>& meetings, bool upcoming);
    // Runs a store change; a failure is shown, never thrown into Qt.
    void run(const std::function<QString()>& change, const QString& failurePrefix);
    // The same for an edit or delete of one meeting, kept for undo.
    void runUndoableChange(const MeetingRecord& meeting, const std::function<QString()>& change,
                           const QString& failurePrefix);
    void snack(const QString& text);

    std::unique_ptr<MeetingDiary> m_diary;
    QLabel* m_fallbackNotice = nullptr;
    QStackedWidget* m_states = nullptr;  // shows one of the three views below
    QWidget* m_loadingView = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_error = nullptr;
    QWidget* m_dayView = nullptr;
    DayHeaderRow* m_dayHeader = nullptr;
    QWidget* m_upcomingHeader = nullptr;
    QComboBox* m_span = nullptr;
    QWidget* m_scroll = nullptr;
    QWidget* m_listArea = nullptr;
    QVBoxLayout* m_list = nullptr;
    QLabel* m_empty = nullptr;
    QToolButton* m_daySegment = nullptr;
    QToolButton* m_upcomingSegment = nullptr;
    QToolButton* m_pickDate = nullptr;
    QToolButton* m_today = nullptr;
    FloatingActionButton* m_add = nullptr;
};
