/*
 * Works only on the times and recordings passed in, without reading a clock or keeping state. The
 * first two functions compare a gap with the threshold, the next three build the entry to save and
 * the recording that goes on, and the last two put a duration into words.
 */
#include "awaydecision.h"

#include <algorithm>

namespace away {

ComingBack decide(const QDateTime& lastSeen, const QDateTime& now) {
    // The gap is negative when lastSeen lies after now, and 0 when either time is invalid; both
    // resume. Exactly ten minutes resumes too.
    const qint64 gap = lastSeen.msecsTo(now);
    return gap > AwayThresholdMs ? ComingBack::Ask : ComingBack::Resume;
}

bool isAwayGap(const QDateTime& previousTick, const QDateTime& now) {
    return previousTick.isValid() && previousTick.msecsTo(now) > AwayThresholdMs;
}

StoppedRecording stopAt(const ActiveRecording& r, const QDateTime& lastSeen) {
    const QDateTime end = lastSeen < r.startTime ? r.startTime : lastSeen;
    return StoppedRecording{r.startTime, end, r.taskId, r.subTaskId, r.activityId};
}

ActiveRecording restartAt(const ActiveRecording& recording, const QDateTime& now) {
    ActiveRecording r = recording;
    r.startTime = now;
    return r;
}

ActiveRecording restartAfter(const ActiveRecording& recording, const Gap& gap, const QDateTime& now) {
    // std::clamp needs its lower bound not to exceed the upper one, which a clock set back could
    // break. With a gap from 10:00 to 10:45, a now of 10:50 gives 10:45 and a now of 09:30 gives
    // 10:00.
    const QDateTime latest = qMax(now, gap.from);
    return restartAt(recording, std::clamp(gap.to, gap.from, latest));
}

namespace {
QString unit(qint64 n, const char* singular) {
    return QStringLiteral("%1 %2%3").arg(n).arg(QLatin1String(singular)).arg(n == 1 ? QString() : QStringLiteral("s"));
}
}  // namespace

QString formatAwayLong(qint64 ms) {
    const qint64 minutes = qMax<qint64>(0, ms) / 60000;
    const qint64 days = minutes / (24 * 60);
    const qint64 hours = (minutes / 60) % 24;
    // Minutes are dropped once there are days: 4150 minutes give 2 days and 69 % 24 = 21 hours,
    // the last 10 minutes going unsaid.
    if (days > 0) return hours > 0 ? unit(days, "day") + QLatin1Char(' ') + unit(hours, "hour") : unit(days, "day");
    if (hours > 0) return unit(hours, "hour") + QLatin1Char(' ') + unit(minutes % 60, "minute");
    return unit(minutes, "minute");
}

QString formatAwayShort(qint64 ms) {
    const qint64 minutes = qMax<qint64>(0, ms) / 60000;
    const qint64 hours = minutes / 60;
    if (hours == 0) return QStringLiteral("%1 min").arg(minutes);
    return QStringLiteral("%1 h %2 min").arg(hours).arg(minutes % 60);
}

}  // namespace away
