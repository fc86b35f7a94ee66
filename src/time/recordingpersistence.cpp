/*
 * Writes the running recording as one JSON object into a single file in the given directory and
 * reads it back. Times are stored as milliseconds since the epoch, and optional ids as text or
 * null. Reading checks the start and the task strictly but fills in defaults for the rest, and it
 * can tell a damaged file from one that is absent or unreadable. No state is kept besides the
 * directory, so every call goes to the disk.
 */
#include "recordingpersistence.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSaveFile>

namespace {
// An absent id becomes null and not "", so readOptionalText can tell it from an empty text.
QJsonValue optionalText(const std::optional<QString>& s) { return s ? QJsonValue(*s) : QJsonValue(QJsonValue::Null); }

std::optional<QString> readOptionalText(const QJsonObject& o, const QString& key) {
    const QJsonValue v = o.value(key);
    if (v.isString()) return v.toString();
    return std::nullopt;
}
}  // namespace

RecordingPersistence::RecordingPersistence(QString directory) : m_directory(std::move(directory)) {}

QString RecordingPersistence::filePath() const { return QDir(m_directory).filePath(FileName); }

bool RecordingPersistence::save(const ActiveRecording& r, const QDateTime& lastSeen) const {
    QJsonObject o;
    o.insert(QStringLiteral("version"), 1);
    // JSON numbers are doubles, exact for whole numbers up to 2^53 (about 9.0e15). A present-day
    // time of about 1.7e12 ms therefore comes back unchanged.
    o.insert(QStringLiteral("startMs"), double(r.startTime.toMSecsSinceEpoch()));
    o.insert(QStringLiteral("taskId"), r.taskId);
    o.insert(QStringLiteral("subTaskId"), optionalText(r.subTaskId));
    o.insert(QStringLiteral("activityId"), optionalText(r.activityId));
    o.insert(QStringLiteral("label"), r.displayLabel);
    o.insert(QStringLiteral("color"), double(r.color));
    if (lastSeen.isValid()) o.insert(QStringLiteral("lastSeenMs"), double(lastSeen.toMSecsSinceEpoch()));
    // QSaveFile writes a temporary file, syncs it to disk and renames it over
    // the old one, so a reader sees the old or the new file, never half of one.
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly)) return false;
    // The result of write() needs no check: after a failed write commit() returns false and leaves
    // the old file in place.
    file.write(QJsonDocument(o).toJson(QJsonDocument::Compact));
    return file.commit();
}

std::optional<ActiveRecording> RecordingPersistence::load() const {
    const auto stored = loadStored();
    if (!stored) return std::nullopt;
    return stored->recording;
}

std::optional<away::StoredRecording> RecordingPersistence::loadStored(bool* damaged) const {
    if (damaged) *damaged = false;
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    // A read error returns with damaged still false, since the file may be fine on a later try.
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    // Read whole from here on: what is not a recording is damaged.
    if (damaged) *damaged = true;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    const QJsonValue start = o.value(QStringLiteral("startMs"));
    const QJsonValue task = o.value(QStringLiteral("taskId"));
    // Without a start or a task there is nothing to resume, so the file counts as damaged. An
    // empty file ends earlier, at the isObject() check, with the same result.
    if (!start.isDouble() || !task.isString() || task.toString().isEmpty()) return std::nullopt;
    ActiveRecording r;
    r.startTime = QDateTime::fromMSecsSinceEpoch(qint64(start.toDouble()));
    if (!r.startTime.isValid()) return std::nullopt;
    r.taskId = task.toString();
    r.subTaskId = readOptionalText(o, QStringLiteral("subTaskId"));
    r.activityId = readOptionalText(o, QStringLiteral("activityId"));
    r.displayLabel = o.value(QStringLiteral("label")).toString();
    // Goes through qint64 because an opaque colour such as 0xFF000000 (4278190080) is beyond the
    // range of int. A missing colour reads as 0.
    r.color = quint32(qint64(o.value(QStringLiteral("color")).toDouble()));
    // Files written before the last-seen time was kept count from the start.
    QDateTime lastSeen = r.startTime;
    const QJsonValue seen = o.value(QStringLiteral("lastSeenMs"));
    if (seen.isDouble()) {
        const QDateTime t = QDateTime::fromMSecsSinceEpoch(qint64(seen.toDouble()));
        if (t.isValid()) lastSeen = t;
    }
    // Cleared only once everything needed was read, so each early return since the whole read
    // reports damage.
    if (damaged) *damaged = false;
    return away::StoredRecording{r, lastSeen};
}

void RecordingPersistence::remove() const { QFile::remove(filePath()); }
