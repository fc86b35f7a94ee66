/*
 * Turns starting at login on and off by writing or removing one desktop entry file. Nothing is
 * cached: isEnabled() reads the file each time, so changes made outside the app are seen.
 * setEnabled() writes the text from contents(), which passes the program path through execValue()
 * so that the desktop reads it back as a single command.
 */
#include "autostartentry.h"

#include "store/apperror.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

AutostartEntry::AutostartEntry(QString autostartDirectory, QString program)
    : m_directory(std::move(autostartDirectory)), m_program(std::move(program)) {}

QString AutostartEntry::userAutostartDirectory() {
    // The generic location is used because the autostart folder is shared by all applications; the
    // app's own configuration folder would not be searched.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

QString AutostartEntry::filePath() const { return QDir(m_directory).filePath(FileName); }

bool AutostartEntry::isEnabled() const {
    QFile f(filePath());
    // A missing or unreadable file counts as off.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    // An entry the desktop was told to skip counts as off.
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false") return false;
    }
    return true;
}

// Escapes in layers, and the order matters. "/opt/50%app" becomes /opt/50%%app without quotes,
// since "%" starts a field code but is not a reserved character. In "/opt/a$b" the "$" first gets
// one backslash, which is then doubled, giving "/opt/a\\$b" inside quotes; a backslash in the path
// ends up as four.
QString AutostartEntry::execValue(const QString& program) {
    QString value = program;
    value.replace(QLatin1Char('%'), QStringLiteral("%%"));
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = false;
    for (const QChar c : program)
        if (reserved.contains(c)) quote = true;
    if (!quote) return value;
    QString quoted;
    for (const QChar c : std::as_const(value)) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // The entry's own escapes come on top: a backslash is written twice.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString AutostartEntry::contents() const {
    return QStringLiteral(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Plum Wick's Time Management App\n"
               "Comment=Record where your working time goes\n"
               "Exec=%1\n"
               "Icon=com.plumwick.timemanagement\n"
               "Terminal=false\n"
               "X-GNOME-Autostart-enabled=true\n")
        .arg(execValue(m_program));
}

void AutostartEntry::setEnabled(bool enabled) {
    const QString path = filePath();
    if (!enabled) {
        // Turning off an entry that is not there succeeds without doing anything.
        if (QFile::exists(path) && !QFile::remove(path))
            throw AppError(QStringLiteral("Could not remove %1").arg(path));
        return;
    }
    if (!QDir().mkpath(m_directory)) throw AppError(QStringLiteral("Could not create %1").arg(m_directory));
    // The text goes to a temporary file that replaces the entry only on commit, so a failed write
    // leaves an earlier entry untouched.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(contents().toUtf8()) < 0 || !f.commit())
        throw AppError(QStringLiteral("Could not write %1").arg(path));
}
