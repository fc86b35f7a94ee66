/*
 * Asks for a path through Qt's file dialogs and returns it, or nullopt when the user cancels.
 * Neither method opens or writes the file.
 */
#include "widgetfiledialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {
QString documentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

// "CSV (*.csv)" -> "csv": the suffix the save dialog adds when the user typed none.
QString defaultSuffix(const QString& filter) {
    // Only the first pattern counts: "Images (*.png *.jpg)" gives "png", and "All files (*)" gives
    // an empty suffix, so nothing is added.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral(R"(\*\.([A-Za-z0-9]+))")).match(filter);
    return m.hasMatch() ? m.captured(1) : QString();
}
}  // namespace

std::optional<QString> WidgetFileDialogs::saveFile(const QString& title, const QString& suggestedName,
                                                   const QString& filter) {
    // filePath() returns an absolute suggestedName unchanged, which then takes the place of the
    // documents folder.
    QFileDialog dialog(m_parent, title, QDir(documentsFolder()).filePath(suggestedName), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix(filter));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> WidgetFileDialogs::openFile(const QString& title, const QString& filter) {
    const QString path = QFileDialog::getOpenFileName(m_parent, title, documentsFolder(), filter);
    if (path.isEmpty()) return std::nullopt;
    return path;
}
