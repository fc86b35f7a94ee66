#pragma once

#include "time/recordingtypes.h"

#include <QString>

class Clock;
class QWidget;
class RecordingController;
class StoreManager;

// At start-up: the recording that was running when the app last ended. Within
// the away threshold of its last-seen time it goes on silently; after a longer
// absence the user chooses to keep it, stop it at the last-seen time (saved to
// the entries) or discard it. Needs the task and entry stores open.
namespace comingback {

inline const QString Title = QStringLiteral("A recording was still running");
inline const QString KeepText = QStringLiteral("Keep recording");
inline const QString DiscardText = QStringLiteral("Discard");

void resolveStoredRecording(RecordingController& recorder, StoreManager& stores, const Clock& clock,
                            const QString& storeDirectory, QWidget* parent = nullptr);

}  // namespace comingback
