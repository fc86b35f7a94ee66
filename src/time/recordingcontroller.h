#pragma once

#include "displayitem.h"
#include "recordingpersistence.h"
#include "recordingtypes.h"
#include "ticker.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class Clock;

// The one live timer of the process: whether a recording runs, since when and
// for what, and the growing block the day calendar draws for it. It outlives
// every screen, so a recording keeps running while the user is elsewhere.
class RecordingController {
public:
    // The elapsed time is shown in whole seconds: one tick just after each
    // second of the recording.
    static constexpr int TickIntervalMs = 1000;
    // How often a running recording notes in its file that the app is alive.
    static constexpr qint64 LastSeenIntervalMs = 60'000;
    static inline const QString NoActiveRecordingMessage = QStringLiteral("No active recording to stop.");

    static RecordingController& instance();

    // A controller of its own (tests); the clock must outlive it. Without a
    // clock the system clock is used; without a ticker, a QTimer.
    explicit RecordingController(const Clock* clock = nullptr, std::unique_ptr<Ticker> ticker = nullptr);
    ~RecordingController();
    RecordingController(const RecordingController&) = delete;
    RecordingController& operator=(const RecordingController&) = delete;

    void setClock(const Clock* clock);  // nullptr: the system clock
    void setTicker(std::unique_ptr<Ticker> ticker);
    const Clock& clock() const;

    // Start-up calls this once the stores are open: recordings are kept in a
    // file in the store directory from now on, and one that was running when
    // the process last ended is resumed with its original start. Returns
    // whether a recording was resumed.
    bool resumeFrom(const QString& storeDirectory);
    // Like resumeFrom, but hands the stored recording back instead of
    // resuming it, so start-up can ask about a long absence first (then
    // resume(), or discardStopped() once its entry is saved or refused).
    std::optional<away::StoredRecording> attach(const QString& storeDirectory);
    // Stops keeping recordings in a file (the file stays as it is).
    void detachPersistence();

    bool isRecording() const { return m_active.has_value(); }
    const std::optional<ActiveRecording>& activeRecording() const { return m_active; }

    // Ignored while a recording runs.
    void start(const QString& taskId, const std::optional<QString>& subTaskId, const std::optional<QString>& activityId,
               const QString& displayLabel, quint32 color);
    // Runs a recording again from its original start, e.g. one whose entry
    // could not be saved after stopping. Ignored while one runs.
    void resume(const ActiveRecording& recording);
    // Throws AppError("No active recording to stop.") when idle. The file that
    // keeps the recording stays until discardStopped(), so a crash before the
    // caller has saved the entry does not lose the span.
    StoppedRecording stop();
    // Like stop(), with the span ending at `end` (kept between the start and
    // now), e.g. when the time away is not to be booked.
    StoppedRecording stopAt(const QDateTime& end);
    enum class Correction { Corrected, NotRecording, StartInFuture };
    // Changes the running recording's start, task, sub-task, activity, label
    // and colour (a wrong start or a wrong task noticed while it runs). The
    // file that keeps the recording is written at once, so a restart resumes
    // the corrected one. A start after now is refused.
    Correction correct(const ActiveRecording& corrected);
    // The rule correct() applies to a start: not after now.
    static bool startIsAllowed(const QDateTime& start, const QDateTime& now) { return start.isValid() && start <= now; }
    // Removes the kept recording once the stopped span's entry is in the store.
    // Ignored while a recording runs.
    void discardStopped();
    // Milliseconds since the running recording started; 0 when idle.
    qint64 elapsedMs() const;
    DisplayItemPtr liveAppointment() const { return m_live; }

    // Called when two ticks lie further apart than the away threshold (the
    // machine slept), so the user can decide about that time. Until
    // clearAwayGap() no further gap is reported and the last-seen time is not
    // written, so a crash meanwhile still asks at the next start. Without a
    // handler the recording just goes on.
    void setAwayHandler(std::function<void(const away::Gap&)> handler);
    const std::optional<away::Gap>& pendingAwayGap() const { return m_pendingGap; }
    void clearAwayGap();
    // The system's word that the machine goes to sleep and has woken, where
    // it gives one: the gap then counts from the moment it went to sleep.
    void noteGoingToSleep();
    void noteWokeUp();
    // The desktop's word that nobody touched keyboard or mouse from `from`
    // until `to` (input resumed) while the machine was awake. Reported like a
    // sleep when, counted from the later of `from`, the recording's start and
    // the end of the last gap reported, it lasted longer than the away
    // threshold; so time already asked about is not asked about twice.
    // Returns whether it was reported.
    bool noteIdle(const QDateTime& from, const QDateTime& to);

    // Writes the last-seen time now, for an orderly end of the process (quit,
    // a termination signal, shutdown) or before the machine sleeps, so that
    // the next start counts from the last second. Nothing while idle or while
    // a gap awaits its answer (the file keeps the time before the gap).
    void saveLastSeen();

    // Listeners read the controller's state when called.
    int addListener(std::function<void()> listener);
    void removeListener(int id);

private:
    void begin(const ActiveRecording& recording);
    void keep();
    void updateLiveEndTime();
    void tick();
    void scheduleTick();
    bool reportGap(const QDateTime& from, const QDateTime& to);
    void notify();

    const Clock* m_clock = nullptr;
    std::unique_ptr<Ticker> m_ticker;
    std::optional<ActiveRecording> m_active;
    DisplayItemPtr m_live;
    std::optional<RecordingPersistence> m_persistence;
    QDateTime m_lastSeenWritten;
    QDateTime m_lastTick;
    QDateTime m_sleptAt;
    std::optional<away::Gap> m_pendingGap;
    QDateTime m_lastGapEnd;
    std::function<void(const away::Gap&)> m_awayHandler;
    std::map<int, std::function<void()>> m_listeners;
    int m_nextListenerId = 1;
};
