/*
 * Asks whether to leave or quit while a recording runs and turns the click into a yes or no. Both
 * box makers go through createBox and differ only in their texts. The buttons are found again by
 * object name, so the names set in createBox must match those looked up in leaveButton and
 * stayButton. Nothing here touches the recording itself.
 */
#include "recordingguard.h"

#include "recordingcontroller.h"

#include <QMessageBox>
#include <QPushButton>

namespace recordingguard {

namespace {
QMessageBox* createBox(QWidget* parent, const QString& question, const QString& leaveText) {
    auto* box = new QMessageBox(parent);
    box->setWindowTitle(QStringLiteral("Recording in progress"));
    box->setText(QStringLiteral("Recording in progress"));
    box->setInformativeText(question);
    box->setIcon(QMessageBox::NoIcon);
    box->setObjectName(QStringLiteral("RecordingQuestion"));
    QPushButton* stay = box->addButton(QStringLiteral("Stay"), QMessageBox::RejectRole);
    QPushButton* leave = box->addButton(leaveText, QMessageBox::AcceptRole);
    stay->setObjectName(QStringLiteral("stay"));
    leave->setObjectName(QStringLiteral("leave"));
    leave->setProperty("primary", true);
    // Enter and Escape both end in staying, so leaving takes a deliberate choice of the other
    // button.
    box->setDefaultButton(stay);
    box->setEscapeButton(stay);
    return box;
}
}  // namespace

QMessageBox* createLeaveWhileRecordingBox(QWidget* parent) {
    return createBox(parent, QStringLiteral("Leave this page while recording continues?"), QStringLiteral("Leave"));
}

QMessageBox* createQuitWhileRecordingBox(QWidget* parent) {
    return createBox(parent,
                     QStringLiteral("Quit the app? The recording keeps running and resumes when you start it again."),
                     QStringLiteral("Quit"));
}

QPushButton* leaveButton(QMessageBox* box) { return box->findChild<QPushButton*>(QStringLiteral("leave")); }
QPushButton* stayButton(QMessageBox* box) { return box->findChild<QPushButton*>(QStringLiteral("stay")); }

}  // namespace recordingguard

// The short circuit keeps the question from appearing when nothing is being recorded.
bool confirmCloseWhileRecording(const RecordingController& recorder, QWidget* parent) {
    return !recorder.isRecording() || askQuitWhileRecording(parent);
}

bool askQuitWhileRecording(QWidget* parent) {
    QMessageBox* box = recordingguard::createQuitWhileRecordingBox(parent);
    box->exec();
    // Compared before the delete, because leaveButton searches the box's children. Any result
    // other than that button counts as staying.
    const bool leave = box->clickedButton() == recordingguard::leaveButton(box);
    delete box;
    return leave;
}
