#pragma once

#include "recordingtypes.h"

#include <QDateTime>

// What to do with a recording when the app finds it was not running (closed,
// killed, or the machine asleep) for a while: time away is the user's call,
// never silently booked.
namespace away {

// A gap up to this long is a restart or a short pause, and the recording goes
// on silently; a longer one is asked about.
inline constexpr qint64 AwayThresholdMs = 10 * 60 * 1000;

// A recording found in the file, with when the app was last running. A file
// without that time counts from the recording's start.
struct StoredRecording {
    ActiveRecording recording;
    QDateTime lastSeen;
};

// Time the running app did not run (the machine slept): from the last timer
// tick before it to the first after it.
struct Gap {
    QDateTime from;
    QDateTime to;
};

enum class ComingBack { Resume, Ask };

// Resume when the gap from lastSeen to now is at most the threshold, and when
// lastSeen lies after now (the clock was set back: nothing to go by).
ComingBack decide(const QDateTime& lastSeen, const QDateTime& now);
// Whether two timer ticks lie further apart than the threshold (a suspend).
bool isAwayGap(const QDateTime& previousTick, const QDateTime& now);

// The span from the recording's start to lastSeen, as an entry to save. A
// lastSeen before the start (damaged file) gives an empty span at the start.
StoppedRecording stopAt(const ActiveRecording& recording, const QDateTime& lastSeen);
// The same task, sub-task, activity, label and colour, starting at `now`.
ActiveRecording restartAt(const ActiveRecording& recording, const QDateTime& now);
// The same, starting when the user came back: the end of the gap (input
// resumed or the machine woke), not when the question was answered, so the
// time the question stood open is booked to the new recording. Kept between
// the gap's start and `now`.
ActiveRecording restartAfter(const ActiveRecording& recording, const Gap& gap, const QDateTime& now);

// "2 days 21 hours", "1 h 25 min": how long the user was away.
QString formatAwayLong(qint64 ms);
QString formatAwayShort(qint64 ms);

}  // namespace away
