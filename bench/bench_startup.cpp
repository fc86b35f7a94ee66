// Start-up to the home screen: the process CPU time and peak memory of the
// application's start-up sequence (the application shell that main() builds,
// taking the same steps) over empty stores
// and over a store of 100,000 time entries (--entries=N for another count)
// made by the demo generator (the entries bench_store uses). Each run is a fresh process on the offscreen
// platform that stops once the home screen has painted. The shell runs
// without the services that need a session bus (notifications, OS timers,
// sleep watcher, tray); of the tray, its menu's look at the last used task,
// which walks the time entries, is made as the tray makes it on creation.
//
//   bench_startup [--entries=N] [--runs N]   N runs of each (default 7); prints medians and ratios
//   bench_startup --run DIR                  (internal) one start-up over DIR; prints "cpu_ms hwm_kb"
//   bench_startup [--entries=N] --seed DIR   writes the seeded stores into DIR (for profiling one --run)
#include "appidentity.h"
#include "benchdefaults.h"
#include "cli/demodata.h"
#include "main/appshell.h"
#include "main/homepage.h"
#include "main/mainwindow.h"
#include "model/recordtypes.h"
#include "model/storenames.h"
#include "platform/applocale.h"
#include "platform/clock.h"
#include "platform/localzone.h"
#include "seededstore.h"
#include "store/storemanager.h"
#include "ui/theme.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
double cpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

qint64 peakKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Ends the wait once the home screen has painted.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return QObject::eventFilter(watched, event);
    }
};

// The start-up of the application's main, up to the first paint of the home screen.
int runOnce(int argc, char** argv, const QString& storeDirectory) {
    pinLocalTimeZone();
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    QLocale::setDefault(appLocale());
    app.setApplicationName(QString::fromLatin1(appidentity::Title));
    app.setWindowIcon(MainWindow::appIcon());
    theme::apply(app);

    SystemClock clock;
    AppShell shell(storeDirectory, clock, AppShell::Desktop::Offscreen);
    if (const auto failure = shell.openStores()) {
        std::fprintf(stderr, "start-up failed: %s\n", qPrintable(failure->message));
        return 1;
    }
    shell.listenForSecondStarts();
    shell.resolveStoredRecording();
    shell.showWindow();
    // The tray's menu looks at the last used task when the tray is made.
    if (!shell.trayModel().lastUsed() && shell.stores().open(storenames::AppointmentsBox).isNotEmpty())
        std::fprintf(stderr, "no last used task over the stored entries\n");
    HomePage* home = shell.home();
    PaintWatch watch;
    home->installEventFilter(&watch);

    const QDeadlineTimer deadline(30000);
    while (!watch.painted && !deadline.hasExpired()) app.processEvents(QEventLoop::WaitForMoreEvents, 100);
    const double cpu = cpuMs();
    const qint64 hwm = peakKb();
    home->removeEventFilter(&watch);
    if (!watch.painted) {
        std::fprintf(stderr, "the home screen was not painted\n");
        return 1;
    }
    std::printf("%.3f %lld\n", cpu, static_cast<long long>(hwm));
    return 0;
}

struct Sample {
    double cpuMs = 0;
    qint64 hwmKb = 0;
};

Sample runChild(const QString& directory, const QString& runtimeDirectory) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDirectory);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--run"), directory, QStringLiteral("-platform"), QStringLiteral("offscreen")});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "a start-up run failed over %s\n", qPrintable(directory));
        std::exit(1);
    }
    const QList<QByteArray> parts = p.readAllStandardOutput().trimmed().split(' ');
    return Sample{parts.value(0).toDouble(), parts.value(1).toLongLong()};
}

template <typename T>
T median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int compare(int runs) {
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty"));
    const QString full = dir.filePath(QStringLiteral("full"));
    QDir().mkpath(empty);
    QDir().mkpath(full);
    const QString runtime = dir.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    seeded::writeAppointmentStore(full);
    const qint64 fileSize = QFileInfo(full + QStringLiteral("/appointmentsbox.plum")).size();

    // One run each first: it seeds the empty folder's catalogue and warms the
    // page cache, so every measured run starts from the same files.
    runChild(empty, runtime);
    runChild(full, runtime);
    std::vector<double> cpuEmpty, cpuFull;
    std::vector<qint64> hwmEmpty, hwmFull;
    for (int i = 0; i < runs; ++i) {
        const Sample e = runChild(empty, runtime);
        const Sample f = runChild(full, runtime);
        cpuEmpty.push_back(e.cpuMs);
        hwmEmpty.push_back(e.hwmKb);
        cpuFull.push_back(f.cpuMs);
        hwmFull.push_back(f.hwmKb);
    }
    const double ce = median(cpuEmpty), cf = median(cpuFull);
    const double he = double(median(hwmEmpty)) * 1024.0, hf = double(median(hwmFull)) * 1024.0;
    const double mib = 1024.0 * 1024.0;
    auto range = [](const std::vector<double>& v) {
        return QStringLiteral("%1\u2013%2")
            .arg(*std::min_element(v.begin(), v.end()), 0, 'f', 1)
            .arg(*std::max_element(v.begin(), v.end()), 0, 'f', 1);
    };
    const std::string n = bench::countText(bench::entryCount());
    const char* count = n.c_str();
    std::printf("Start-up to the home screen: process CPU time and peak memory (VmHWM), medians of %d runs\n", runs);
    std::printf("  empty stores             %7.1f ms (%s)   %6.1f MiB\n", ce, qPrintable(range(cpuEmpty)), he / mib);
    std::printf("  %-11s entries     %7.1f ms (%s)   %6.1f MiB\n", count, cf, qPrintable(range(cpuFull)), hf / mib);
    std::printf("  CPU time, %s entries / empty:        %.2f x\n", count, cf / ce);
    std::printf("  appointments file:                        %.2f MiB (%lld bytes)\n", double(fileSize) / mib,
                static_cast<long long>(fileSize));
    std::printf("  (peak %s - peak empty) / file size:  %.2f x\n", count, (hf - he) / double(fileSize));
    std::printf("  peak %s / file size:                 %.2f x\n", count, hf / double(fileSize));
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    bench::takeEntryCount(&argc, argv);
    if (argc >= 3 && qstrcmp(argv[1], "--run") == 0) return runOnce(argc, argv, QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    if (argc >= 3 && qstrcmp(argv[1], "--seed") == 0) {
        pinLocalTimeZone();
        QDir().mkpath(app.arguments().at(2));
        seeded::writeAppointmentStore(app.arguments().at(2));
        return 0;
    }
    int runs = 7;
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--runs"));
    if (at >= 0 && at + 1 < args.size()) runs = std::max(1, args.at(at + 1).toInt());
    pinLocalTimeZone();
    return compare(runs);
}
