#pragma once

#include "meetingrecord.h"

#include <QFrame>

class QLabel;
class QToolButton;

// One row of a meetings list: the title line with the times, the date (in
// the upcoming list), location, notes, the reminder badge and "Past", and
// the edit and delete buttons. User text is always shown as plain text.
class MeetingTile : public QFrame {
    Q_OBJECT
public:
    MeetingTile(const MeetingRecord& meeting, bool showDate, bool pastStyling, QWidget* parent = nullptr);

    const MeetingRecord& meeting() const { return m_meeting; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* badge() const { return m_badge; }
    bool hasPastStyling() const { return m_past; }
    QToolButton* editButton() const { return m_edit; }
    QToolButton* deleteButton() const { return m_delete; }

signals:
    void editRequested(const MeetingRecord& meeting);
    void deleteRequested(const MeetingRecord& meeting);

private:
    MeetingRecord m_meeting;
    bool m_past;
    QLabel* m_title;
    QLabel* m_badge;
    QToolButton* m_edit;
    QToolButton* m_delete;
};
