#pragma once

class QMessageBox;
class QPushButton;
class QWidget;
class RecordingController;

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

// Asks whether to quit while a recording runs; true when the user chose
// "Quit". A recording left running is kept in its file and resumed at the
// next start-up.
bool askQuitWhileRecording(QWidget* parent);
// For closing the main window: true when no recording runs or the user
// chose "Quit".
bool confirmCloseWhileRecording(const RecordingController& recorder, QWidget* parent);
