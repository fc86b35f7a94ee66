#include "idlewatch.h"

#include "awaydecision.h"
#include "recordingcontroller.h"

#include "platform/clock.h"
#include "platform/idlesource.h"

#include <algorithm>

IdleWatch::IdleWatch(RecordingController& recorder, IdleSource& source, std::unique_ptr<Ticker> ticker)
    : m_recorder(recorder), m_source(source), m_ticker(ticker ? std::move(ticker) : std::make_unique<QTimerTicker>()) {
    // The recorder notifies on every tick of a recording: only a change
    // between recording and idle matters here.
    m_listenerId = m_recorder.addListener([this] { followRecorder(); });
    followRecorder();
}

IdleWatch::~IdleWatch() {
    m_recorder.removeListener(m_listenerId);
    m_ticker->stop();
}

void IdleWatch::followRecorder() {
    const bool recording = m_recorder.isRecording();
    if (recording == m_watching) return;
    m_watching = recording;
    m_idleSince = QDateTime();
    m_lastIdleMs = 0;
    if (recording)
        poll();
    else
        m_ticker->stop();
}

void IdleWatch::schedule(int ms) {
    m_ticker->start(ms, [this] { poll(); });
}

void IdleWatch::poll() {
    if (!m_recorder.isRecording()) {
        m_ticker->stop();
        return;
    }
    const std::optional<qint64> idle = m_source.idleMs();
    if (!idle) {
        // The desktop cannot tell (now): look again later.
        m_idleSince = QDateTime();
        schedule(SlowPollMs);
        return;
    }
    const QDateTime now = m_recorder.clock().now();
    if (m_idleSince.isValid() && *idle < m_lastIdleMs) {
        // Input came back `idle` ms ago, after a spell that began at m_idleSince.
        const QDateTime from = m_idleSince;
        m_idleSince = QDateTime();
        m_lastIdleMs = *idle;
        m_recorder.noteIdle(from, now.addMSecs(-*idle));
        // The answer may have stopped the recording, which stopped the ticker.
        if (m_recorder.isRecording()) schedule(SlowPollMs);
        return;
    }
    m_lastIdleMs = *idle;
    if (*idle >= away::AwayThresholdMs) {
        if (!m_idleSince.isValid()) m_idleSince = now.addMSecs(-*idle);
        schedule(FastPollMs);
        return;
    }
    // The session cannot reach the threshold sooner than this.
    schedule(int(std::clamp<qint64>(away::AwayThresholdMs - *idle, FastPollMs, SlowPollMs)));
}
