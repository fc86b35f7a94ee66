#include "recordingguard.h"

#include "recordingcontroller.h"

#include <QMessageBox>
#include <QPushButton>

namespace recordingguard {

QMessageBox* createLeaveWhileRecordingBox(QWidget* parent) {
    auto* box = new QMessageBox(parent);
    box->setWindowTitle(QStringLiteral("Recording in progress"));
    box->setText(QStringLiteral("Recording in progress"));
    box->setInformativeText(QStringLiteral("Leave this page while recording continues?"));
    box->setIcon(QMessageBox::NoIcon);
    box->setStyleSheet(QStringLiteral("QLabel { min-width: 300px; }"));
    QPushButton* stay = box->addButton(QStringLiteral("Stay"), QMessageBox::RejectRole);
    QPushButton* leave = box->addButton(QStringLiteral("Leave"), QMessageBox::AcceptRole);
    stay->setObjectName(QStringLiteral("stay"));
    leave->setObjectName(QStringLiteral("leave"));
    leave->setProperty("primary", true);
    box->setDefaultButton(stay);
    box->setEscapeButton(stay);
    return box;
}

QPushButton* leaveButton(QMessageBox* box) { return box->findChild<QPushButton*>(QStringLiteral("leave")); }
QPushButton* stayButton(QMessageBox* box) { return box->findChild<QPushButton*>(QStringLiteral("stay")); }

}  // namespace recordingguard

bool confirmCloseWhileRecording(QWidget* parent) {
    if (!RecordingController::instance().isRecording()) return true;
    QMessageBox* box = recordingguard::createLeaveWhileRecordingBox(parent);
    box->exec();
    const bool leave = box->clickedButton() == recordingguard::leaveButton(box);
    delete box;
    return leave;
}
