#include "recordingcontroller.h"

#include "platform/clock.h"
#include "store/apperror.h"

#include <QtGlobal>

#include <algorithm>

namespace {
const SystemClock& systemClock() {
    static const SystemClock clock;
    return clock;
}
}  // namespace

RecordingController& RecordingController::instance() {
    static RecordingController controller;
    return controller;
}

RecordingController::RecordingController(const Clock* clock, std::unique_ptr<Ticker> ticker)
    : m_clock(clock), m_ticker(ticker ? std::move(ticker) : std::make_unique<QTimerTicker>()) {}

RecordingController::~RecordingController() {
    if (m_ticker) m_ticker->stop();
}

void RecordingController::setClock(const Clock* clock) { m_clock = clock; }

void RecordingController::setTicker(std::unique_ptr<Ticker> ticker) {
    const bool running = m_ticker && m_ticker->isActive();
    if (m_ticker) m_ticker->stop();
    m_ticker = ticker ? std::move(ticker) : std::make_unique<QTimerTicker>();
    if (running) scheduleTick();
}

const Clock& RecordingController::clock() const { return m_clock ? *m_clock : systemClock(); }

bool RecordingController::resumeFrom(const QString& storeDirectory) {
    const std::optional<away::StoredRecording> stored = attach(storeDirectory);
    if (!stored) return false;
    resume(stored->recording);
    return true;
}

std::optional<away::StoredRecording> RecordingController::attach(const QString& storeDirectory) {
    m_persistence.emplace(storeDirectory);
    if (m_active) {
        // Already running (started before start-up finished): keep it safe too.
        keep();
        return std::nullopt;
    }
    bool damaged = false;
    const std::optional<away::StoredRecording> stored = m_persistence->loadStored(&damaged);
    // A damaged file is no recording; one that cannot be read now (a failing
    // disk, another user's file) may still hold one, so it stays.
    if (damaged) m_persistence->remove();
    return stored;
}

void RecordingController::keep() {
    if (!m_persistence || !m_active) return;
    const QDateTime now = clock().now();
    // A failed write is tried again at the next interval, not on every tick.
    m_lastSeenWritten = now;
    if (!m_persistence->save(*m_active, now))
        qWarning("Could not keep the running recording in %s", qPrintable(m_persistence->filePath()));
}

void RecordingController::saveLastSeen() {
    if (!m_pendingGap) keep();
}

void RecordingController::detachPersistence() { m_persistence.reset(); }

void RecordingController::start(const QString& taskId, const std::optional<QString>& subTaskId,
                                const std::optional<QString>& activityId, const QString& displayLabel, quint32 color) {
    if (m_active) return;
    ActiveRecording r;
    r.startTime = clock().now();
    r.taskId = taskId;
    r.subTaskId = subTaskId;
    r.activityId = activityId;
    r.displayLabel = displayLabel;
    r.color = color;
    begin(r);
    keep();
    notify();
}

void RecordingController::resume(const ActiveRecording& recording) {
    if (m_active) return;
    begin(recording);
    updateLiveEndTime();
    keep();
    notify();
}

void RecordingController::begin(const ActiveRecording& r) {
    m_active = r;
    m_live = std::make_shared<DisplayItem>();
    m_live->start = Instant(r.startTime);
    m_live->end = m_live->start.addSecs(60);
    m_live->subject = r.displayLabel;
    m_live->color = r.color;
    m_lastTick = clock().now();
    m_pendingGap.reset();
    m_ticker->stop();
    scheduleTick();
}

void RecordingController::scheduleTick() {
    if (!m_active) return;
    m_ticker->start(msToNextBoundary(m_active->startTime.msecsTo(clock().now()), TickIntervalMs), [this] { tick(); });
}

StoppedRecording RecordingController::stop() { return stopAt(clock().now()); }

StoppedRecording RecordingController::stopAt(const QDateTime& requestedEnd) {
    if (!m_active || !m_live) throw AppError(NoActiveRecordingMessage);
    const QDateTime now = clock().now();
    const QDateTime end = std::clamp(requestedEnd, m_active->startTime, qMax(now, m_active->startTime));
    m_live->end = Instant(end);
    m_ticker->stop();
    m_pendingGap.reset();
    const ActiveRecording r = *m_active;
    m_active.reset();
    m_live.reset();
    notify();
    return StoppedRecording{r.startTime, end, r.taskId, r.subTaskId, r.activityId};
}

RecordingController::Correction RecordingController::correct(const ActiveRecording& corrected) {
    if (!m_active || !m_live) return Correction::NotRecording;
    if (!startIsAllowed(corrected.startTime, clock().now())) return Correction::StartInFuture;
    m_active = corrected;
    m_live->start = Instant(corrected.startTime);
    m_live->subject = corrected.displayLabel;
    m_live->color = corrected.color;
    updateLiveEndTime();
    // A gap waiting for its answer cannot begin before the recording.
    if (m_pendingGap && m_pendingGap->from < corrected.startTime) m_pendingGap->from = corrected.startTime;
    if (!m_pendingGap) {
        keep();
    } else if (m_persistence && !m_persistence->save(*m_active, m_pendingGap->from)) {
        // The file keeps the time before the gap, as while the gap is open.
        qWarning("Could not keep the running recording in %s", qPrintable(m_persistence->filePath()));
    }
    // The elapsed time ticks on whole seconds of the new start.
    m_ticker->stop();
    scheduleTick();
    notify();
    return Correction::Corrected;
}

void RecordingController::discardStopped() {
    if (m_active || !m_persistence) return;
    m_persistence->remove();
}

qint64 RecordingController::elapsedMs() const {
    if (!m_active) return 0;
    return m_active->startTime.msecsTo(clock().now());
}

void RecordingController::updateLiveEndTime() {
    if (!m_live) return;
    const Instant ahead = Instant(clock().now()).addSecs(5);
    const Instant minimum = m_live->start.addSecs(60);
    m_live->end = ahead > minimum ? ahead : minimum;
}

void RecordingController::tick() {
    const QDateTime now = clock().now();
    const QDateTime previousTick = m_lastTick;
    m_lastTick = now;
    if (away::isAwayGap(previousTick, now) && reportGap(previousTick, now)) {
        scheduleTick();  // unless the question was answered by stopping
        return;
    }
    // A clock set back also writes, so the kept time never lies ahead. While a
    // gap awaits its answer the file keeps the time before it.
    const qint64 sinceWritten = m_lastSeenWritten.isValid() ? m_lastSeenWritten.msecsTo(now) : -1;
    if (!m_pendingGap && (sinceWritten < 0 || sinceWritten >= LastSeenIntervalMs)) keep();
    updateLiveEndTime();
    scheduleTick();
    notify();
}

bool RecordingController::reportGap(const QDateTime& from, const QDateTime& to) {
    if (!m_awayHandler || m_pendingGap || !m_active) return false;
    m_sleptAt = QDateTime();  // one report for one sleep, whichever sign came first
    m_pendingGap = away::Gap{qMax(from, m_active->startTime), to};
    m_lastGapEnd = to;
    updateLiveEndTime();
    notify();
    // The handler may answer at once, even stop the recording.
    const away::Gap gap = *m_pendingGap;
    m_awayHandler(gap);
    return true;
}

void RecordingController::noteGoingToSleep() {
    if (!m_active) return;
    m_sleptAt = clock().now();
    saveLastSeen();
}

void RecordingController::noteWokeUp() {
    if (!m_sleptAt.isValid()) return;
    const QDateTime sleptAt = m_sleptAt;
    m_sleptAt = QDateTime();
    const QDateTime now = clock().now();
    m_lastTick = now;
    if (away::isAwayGap(sleptAt, now)) reportGap(sleptAt, now);
}

bool RecordingController::noteIdle(const QDateTime& from, const QDateTime& to) {
    if (!m_active) return false;
    QDateTime start = qMax(from, m_active->startTime);
    if (m_lastGapEnd.isValid()) start = qMax(start, m_lastGapEnd);
    // Ten idle minutes count, where a sleep counts only past them: the idle
    // time is measured to the millisecond, a sleep between two ticks is not.
    if (start.msecsTo(to) < away::AwayThresholdMs) return false;
    return reportGap(start, to);
}

void RecordingController::setAwayHandler(std::function<void(const away::Gap&)> handler) {
    m_awayHandler = std::move(handler);
}

void RecordingController::clearAwayGap() {
    if (!m_pendingGap) return;
    m_pendingGap.reset();
    keep();
}

int RecordingController::addListener(std::function<void()> listener) {
    const int id = m_nextListenerId++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void RecordingController::removeListener(int id) { m_listeners.erase(id); }

void RecordingController::notify() {
    // A listener may add or remove listeners while being called.
    std::vector<int> ids;
    for (const auto& [id, fn] : m_listeners) ids.push_back(id);
    for (int id : ids) {
        auto it = m_listeners.find(id);
        if (it == m_listeners.end()) continue;
        auto fn = it->second;
        fn();
    }
}
