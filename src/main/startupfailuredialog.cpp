/*
 * Lays a finished StartupReport out in a message box, with the raw error text behind the details
 * button when there is any.
 */
#include "startupfailuredialog.h"

#include "startupreport.h"

#include "ui/icons.h"

#include <QMessageBox>

QMessageBox* showStartupFailure(QWidget* parent, const StartupReport& report) {
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("StartupFailure"));
    box->setWindowTitle(report.title);
    // The pixel ratio keeps the icon sharp: at ratio 2, 44 logical pixels are drawn from 88.
    box->setIconPixmap(icons::warning(QColor(0xF5, 0x7C, 0x00)).pixmap(QSize(44, 44), box->devicePixelRatioF()));
    // Plain text keeps characters such as < in a path from being read as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(report.text);
    box->setInformativeText(report.advice);
    if (!report.details.isEmpty()) box->setDetailedText(report.details);
    box->setStandardButtons(QMessageBox::Close);
    box->setDefaultButton(QMessageBox::Close);
    box->setEscapeButton(QMessageBox::Close);
    box->open();
    return box;
}
