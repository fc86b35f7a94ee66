/*
 * Works through a queue of external program calls on the event loop. enqueue() starts a call when
 * none is running, startNext() launches it under a time limit, and the process's own signals lead
 * to finish(), which reports a failure and moves on to the next call. m_running marks the call in
 * hand, m_current describes it for the messages, and m_reported holds until the queue runs empty.
 * The destructor leaves this path and works off the remaining calls by blocking.
 */
#include "systemdtimerscheduler.h"

#include <QFileInfo>
#include <QProcess>

const QString SystemdTimerScheduler::RunProgram = QStringLiteral("systemd-run");
const QString SystemdTimerScheduler::CtlProgram = QStringLiteral("systemctl");

namespace {
constexpr int AvailabilityWaitMs = 5000;
// systemctl's status when the unit is not loaded: nothing to stop.
constexpr int UnitNotLoaded = 5;

// systemd expands $NAME and ${NAME} in a service's command line; "$$" stands
// for one "$", so user text reaches the command exactly as typed.
QString literal(const QString& text) {
    // "Costs $5" becomes "Costs $$5", which systemd turns back into "Costs $5".
    QString out = text;
    out.replace(QLatin1Char('$'), QStringLiteral("$$"));
    return out;
}
}  // namespace

SystemdTimerScheduler::SystemdTimerScheduler(QString cliProgram, QObject* parent)
    : QObject(parent), m_cli(std::move(cliProgram)) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (!m_running) return;
        m_timedOut = true;
        m_running->kill();  // finished follows
    });
}

SystemdTimerScheduler::~SystemdTimerScheduler() { finishAllNow(); }

// The name depends on the id alone, so a later run of the app can cancel a timer that an earlier
// one set.
QString SystemdTimerScheduler::unitName(int id) { return QStringLiteral("plumwick-reminder-%1").arg(id); }

QStringList SystemdTimerScheduler::scheduleArguments(int id, const QString& title, const QString& body,
                                                     const QDateTime& at, const std::optional<QString>& payload) const {
    // Written in UTC with the zone named, so the timer does not depend on the zone systemd runs
    // in. Milliseconds are cut off: 09:30:15.900 is scheduled for 09:30:15.
    const QString when = at.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" UTC");
    // --collect unloads the units even after a failure, and RemainAfterElapse=no unloads the
    // elapsed timer; both free the unit name for the same id. The "--" ends systemd-run's own
    // options, so what follows is taken as the command.
    QStringList args = {
        QStringLiteral("--user"),
        QStringLiteral("--quiet"),
        QStringLiteral("--collect"),
        QStringLiteral("--unit=") + unitName(id),
        QStringLiteral("--description=Plum Wick meeting reminder"),
        QStringLiteral("--on-calendar=") + when,
        QStringLiteral("--timer-property=AccuracySec=1s"),
        QStringLiteral("--timer-property=RemainAfterElapse=no"),
        QStringLiteral("--"),
        m_cli,
        QStringLiteral("notify"),
        QStringLiteral("--id"),
        QString::number(id),
        QStringLiteral("--title"),
        literal(title),
        QStringLiteral("--body"),
        literal(body),
    };
    // No payload leaves the option out, while an empty one is still passed as an empty argument.
    if (payload) args << QStringLiteral("--payload") << literal(*payload);
    return args;
}

void SystemdTimerScheduler::schedule(int id, const QString& title, const QString& body, const QDateTime& at,
                                     const std::optional<QString>& payload) {
    enqueue({RunProgram,
             scheduleArguments(id, title, body, at, payload),
             QStringLiteral("schedule a meeting reminder (notification %1)").arg(id),
             {0}});
}

void SystemdTimerScheduler::cancel(int id) {
    // Only the timer unit is stopped, so a notify command it has already started is left to run.
    // Status 5 counts as done because an elapsed or never scheduled reminder has no timer loaded.
    enqueue({CtlProgram,
             {QStringLiteral("--user"), QStringLiteral("--quiet"), QStringLiteral("stop"),
              unitName(id) + QStringLiteral(".timer")},
             QStringLiteral("cancel a meeting reminder (notification %1)").arg(id),
             {0, UnitNotLoaded}});
}

void SystemdTimerScheduler::enqueue(Call call) {
    m_queue.enqueue(std::move(call));
    if (!m_running) startNext();
}

void SystemdTimerScheduler::startNext() {
    if (m_queue.isEmpty()) {
        // Reset before idle() goes out, so calls queued by a slot of idle() count as a new run
        // with a failure report of its own.
        m_reported = false;
        emit idle();
        return;
    }
    m_current = m_queue.dequeue();
    m_timedOut = false;
    auto* p = new QProcess(this);
    m_running = p;
    p->setProcessChannelMode(QProcess::SeparateChannels);
    p->setStandardInputFile(QProcess::nullDevice());
    connect(p, &QProcess::finished, this, [this, p](int code, QProcess::ExitStatus status) {
        if (p != m_running) return;
        // Checked before the exit status, because a process killed for the time-out also ends
        // abnormally and would otherwise be reported with its error output, which is often empty.
        if (m_timedOut)
            finish(false, QStringLiteral("%1 did not finish in time").arg(m_current.program));
        else if (status != QProcess::NormalExit || !m_current.success.contains(code))
            finish(false, QString::fromLocal8Bit(p->readAllStandardError()).trimmed());
        else
            finish(true, QString());
    });
    // A kill or crash raises errorOccurred too, but finished follows it, so only a failed start
    // may end the call here; otherwise one call would be finished twice.
    connect(p, &QProcess::errorOccurred, this, [this, p](QProcess::ProcessError error) {
        // A program that never started sends no finished.
        if (p == m_running && error == QProcess::FailedToStart) finish(false, p->errorString());
    });
    m_timer.start(m_timeoutMs);
    p->start(m_current.program, m_current.arguments);
}

void SystemdTimerScheduler::finish(bool ok, const QString& problem) {
    m_timer.stop();
    if (m_running) {
        m_running->disconnect(this);
        // finish() runs inside a signal of this very process object, so the object may be deleted
        // only once control is back in the event loop.
        m_running->deleteLater();
        m_running = nullptr;
    }
    // The first failure of a run speaks for the rest (often the same cause).
    if (!ok && !m_reported) {
        m_reported = true;
        emit failed(QStringLiteral("Could not %1: %2")
                        .arg(m_current.what, problem.isEmpty() ? QStringLiteral("no reason given") : problem));
    }
    startNext();
}

// At the end of the process: what was asked still reaches systemd.
void SystemdTimerScheduler::finishAllNow() {
    // A process that overruns the limit is killed and then waited for again, so that it has ended
    // before its QProcess is destroyed.
    auto runNow = [this](QProcess& p) {
        if (!p.waitForFinished(m_timeoutMs)) {
            p.kill();
            p.waitForFinished(m_timeoutMs);
        }
    };
    if (m_running) {
        // Waiting below makes the process emit finished; still connected, that would call finish()
        // and start the next call asynchronously in the middle of this loop.
        m_running->disconnect(this);
        runNow(*m_running);
        delete m_running;
        m_running = nullptr;
    }
    while (!m_queue.isEmpty()) {
        const Call call = m_queue.dequeue();
        QProcess p;
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(call.program, call.arguments);
        if (p.waitForStarted(m_timeoutMs)) runNow(p);
    }
}

bool SystemdTimerScheduler::isAvailable() const {
    if (m_cli.isEmpty() || !QFileInfo(m_cli).isExecutable()) return false;
    QProcess p;
    p.setStandardInputFile(QProcess::nullDevice());
    // systemctl has to ask the user manager for this property, so exit code 0 shows that one is
    // answering.
    p.start(CtlProgram, {QStringLiteral("--user"), QStringLiteral("show"), QStringLiteral("--property=Version")});
    // Each wait blocks the caller for up to 5 seconds: start, finish and the end after a kill can
    // add up to 15.
    if (!p.waitForStarted(AvailabilityWaitMs)) return false;
    if (!p.waitForFinished(AvailabilityWaitMs)) {
        p.kill();
        p.waitForFinished(AvailabilityWaitMs);
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

#include "moc_systemdtimerscheduler.cpp"
