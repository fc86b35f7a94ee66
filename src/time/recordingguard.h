#pragma once

class QMessageBox;
class QPushButton;
class QWidget;

// "Recording in progress": asked before the day calendar or the main window
// closes while a recording runs. Dismissing it counts as "Stay".
namespace recordingguard {

// The question, not yet shown; its "Leave" button is leaveButton(box).
QMessageBox* createLeaveWhileRecordingBox(QWidget* parent);
// The same for closing the main window, which quits the app; its "Quit"
// button is leaveButton(box).
QMessageBox* createQuitWhileRecordingBox(QWidget* parent);
QPushButton* leaveButton(QMessageBox* box);
QPushButton* stayButton(QMessageBox* box);

}  // namespace recordingguard

// For the main window's closeEvent: true when the window may close (no
// recording runs, or the user chose "Quit"). A recording left running is
// kept in its file and resumed at the next start-up.
bool confirmCloseWhileRecording(QWidget* parent);
