#pragma once

class QMessageBox;
class QWidget;
struct StartupReport;

// Shows the report in a window-modal message box without waiting for it; the
// box deletes itself when closed. Callers connect to its finished signal.
QMessageBox* showStartupFailure(QWidget* parent, const StartupReport& report);
