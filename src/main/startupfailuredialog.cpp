#include "startupfailuredialog.h"

#include "startupreport.h"

#include <QMessageBox>

QMessageBox* showStartupFailure(QWidget* parent, const StartupReport& report) {
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("StartupFailure"));
    box->setWindowTitle(report.title);
    box->setIcon(QMessageBox::Warning);
    box->setTextFormat(Qt::PlainText);
    box->setText(report.text);
    box->setInformativeText(report.advice);
    if (!report.details.isEmpty()) box->setDetailedText(report.details);
    box->setStandardButtons(QMessageBox::Close);
    box->open();
    return box;
}
