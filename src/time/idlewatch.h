#pragma once

#include "ticker.h"

#include <QDateTime>

#include <memory>

class IdleSource;
class RecordingController;

// Time at an awake desk counts only if the user says so: while a recording
// runs, the watch asks the idle source how long the session has gone without
// input, and when input resumes after an idle spell of the away threshold or
// more, hands the spell to the recorder, which asks about it as about a sleep.
//
// It polls only while recording: while the session is busy, no earlier than
// the idle time could reach the threshold and at most once a minute; once the
// threshold is reached, every few seconds, so the question comes soon after
// the user is back.
class IdleWatch {
public:
    static constexpr int SlowPollMs = 60'000;
    static constexpr int FastPollMs = 3'000;

    // The recorder and the source must outlive the watch. Without a ticker, a QTimer.
    IdleWatch(RecordingController& recorder, IdleSource& source, std::unique_ptr<Ticker> ticker = nullptr);
    ~IdleWatch();
    IdleWatch(const IdleWatch&) = delete;
    IdleWatch& operator=(const IdleWatch&) = delete;

    Ticker& ticker() const { return *m_ticker; }
    // When the current idle spell began; invalid while none of the threshold is seen.
    QDateTime idleSince() const { return m_idleSince; }

    // One look at the idle time (the ticker's work; tests call it too).
    void poll();

private:
    void followRecorder();
    void schedule(int ms);

    RecordingController& m_recorder;
    IdleSource& m_source;
    std::unique_ptr<Ticker> m_ticker;
    int m_listenerId = 0;
    bool m_watching = false;
    QDateTime m_idleSince;  // start of an idle spell of the threshold or more
    qint64 m_lastIdleMs = 0;
};
