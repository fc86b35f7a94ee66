#pragma once

#include "awaydecision.h"
#include "recordingtypes.h"

#include <QString>

#include <optional>

// Keeps the running recording in a small file beside the stores, so a
// recording survives the process ending (closing the window, a crash, a power
// cut). Written whole through a temporary file that is synced and renamed
// over the old one; removed when the recording stops.
class RecordingPersistence {
public:
    static inline const QString FileName = QStringLiteral("recording.json");

    explicit RecordingPersistence(QString directory);

    QString filePath() const;
    // Returns false when the file could not be written. lastSeen: when the
    // app was last known to be running (now, for the caller).
    bool save(const ActiveRecording& recording, const QDateTime& lastSeen) const;
    // The recording in the file, or nothing when there is no file or it cannot
    // be read (a damaged file is not a recording).
    std::optional<ActiveRecording> load() const;
    // The same with the last-seen time; the start when the file has none.
    // damaged: set when the file was read whole and holds no recording (not
    // when it is absent or cannot be read now).
    std::optional<away::StoredRecording> loadStored(bool* damaged = nullptr) const;
    void remove() const;

private:
    QString m_directory;
};
