#pragma once

#include <QString>

// "Open at login": an XDG autostart entry for the app in the user's autostart
// folder. The file itself is the setting: while it is there (and not marked
// hidden or disabled), the desktop starts the app at login; nothing else is
// stored. The folder comes in as a parameter, so tests use a temporary one.
class AutostartEntry {
public:
    static inline const QString FileName = QStringLiteral("com.plumwick.timemanagement.desktop");

    // program: the app's path, written as the entry's command.
    AutostartEntry(QString autostartDirectory, QString program);

    // ~/.config/autostart, or where the user's configuration folder is.
    static QString userAutostartDirectory();

    QString filePath() const;
    bool isEnabled() const;
    // Writes or removes the entry; fails with an AppError naming the file.
    void setEnabled(bool enabled);

    // The entry's text.
    QString contents() const;
    // A program path as a desktop entry's Exec value (quoted where needed).
    static QString execValue(const QString& program);

private:
    QString m_directory;
    QString m_program;
};
