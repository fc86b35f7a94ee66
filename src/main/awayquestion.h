#pragma once

#include "time/awaydecision.h"

#include <QString>

class Clock;
class QWidget;
class RecordingController;
class StoreManager;

// While recording, after the machine slept longer than the away threshold:
// the user decides whether the time away counts. Needs the task and entry
// stores open.
namespace awayquestion {

enum class Answer { KeepTime, StopAtAwayStart, StopAndStartAgain };

inline const QString KeepText = QStringLiteral("Keep the time");

// "You were away from 11:40 to 13:05 (1 h 25 min)".
QString headline(const away::Gap& gap);
QString stopText(const away::Gap& gap);
QString stopAndStartAgainText(const away::Gap& gap);

// Carries out an answer about the controller's pending gap. Stopping saves
// the entry from the recording's start to the start of the gap; starting
// again records the same task, sub-task and activity from the end of the gap,
// when the user came back. When the entry
// cannot be saved the recording runs on from its start and the AppError is
// rethrown. Nothing happens when no gap is pending.
void apply(Answer answer, RecordingController& recorder, StoreManager& stores, const Clock& clock);

// Asks about the controller's pending gap and carries out the answer; a
// failed save is shown in a warning box. Escape keeps the time.
void ask(RecordingController& recorder, StoreManager& stores, const Clock& clock, QWidget* parent = nullptr);

}  // namespace awayquestion
