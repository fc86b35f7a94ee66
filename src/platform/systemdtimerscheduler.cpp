#include "systemdtimerscheduler.h"

#include "store/apperror.h"

#include <QFileInfo>
#include <QProcess>

const QString SystemdTimerScheduler::RunProgram = QStringLiteral("systemd-run");
const QString SystemdTimerScheduler::CtlProgram = QStringLiteral("systemctl");

namespace {
constexpr int WaitMs = 10000;
// systemctl's status when the unit is not loaded: nothing to stop.
constexpr int UnitNotLoaded = 5;

struct Outcome {
    bool started = false;
    bool finished = false;
    int exitCode = -1;
    QString errorText;
};

Outcome run(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, args);
    Outcome o;
    o.started = p.waitForStarted(WaitMs);
    if (!o.started) {
        o.errorText = p.errorString();
        return o;
    }
    o.finished = p.waitForFinished(WaitMs);
    if (!o.finished) {
        p.kill();
        p.waitForFinished(WaitMs);
        o.errorText = QStringLiteral("%1 did not finish in time").arg(program);
        return o;
    }
    o.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    o.errorText = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return o;
}

// systemd expands $NAME and ${NAME} in a service's command line; "$$" stands
// for one "$", so user text reaches the command exactly as typed.
QString literal(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('$'), QStringLiteral("$$"));
    return out;
}
}  // namespace

SystemdTimerScheduler::SystemdTimerScheduler(QString cliProgram) : m_cli(std::move(cliProgram)) {}

QString SystemdTimerScheduler::unitName(int id) { return QStringLiteral("plumwick-reminder-%1").arg(id); }

QStringList SystemdTimerScheduler::scheduleArguments(int id, const QString& title, const QString& body,
                                                     const QDateTime& at, const std::optional<QString>& payload) const {
    const QString when = at.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" UTC");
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
    if (payload) args << QStringLiteral("--payload") << literal(*payload);
    return args;
}

void SystemdTimerScheduler::schedule(int id, const QString& title, const QString& body, const QDateTime& at,
                                     const std::optional<QString>& payload) {
    const Outcome o = run(RunProgram, scheduleArguments(id, title, body, at, payload));
    if (!o.finished || o.exitCode != 0)
        throw AppError(QStringLiteral("Could not schedule notification %1: %2").arg(id).arg(o.errorText));
}

void SystemdTimerScheduler::cancel(int id) {
    const Outcome o = run(CtlProgram, {QStringLiteral("--user"), QStringLiteral("--quiet"), QStringLiteral("stop"),
                                       unitName(id) + QStringLiteral(".timer")});
    if (o.finished && (o.exitCode == 0 || o.exitCode == UnitNotLoaded)) return;
    throw AppError(QStringLiteral("Could not cancel notification %1: %2").arg(id).arg(o.errorText));
}

bool SystemdTimerScheduler::isAvailable() const {
    if (m_cli.isEmpty() || !QFileInfo(m_cli).isExecutable()) return false;
    const Outcome o =
        run(CtlProgram, {QStringLiteral("--user"), QStringLiteral("show"), QStringLiteral("--property=Version")});
    return o.finished && o.exitCode == 0;
}
