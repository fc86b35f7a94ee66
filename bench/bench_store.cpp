// The store engine on a store of 100,000 time entries (--entries=N for
// another count) made by the demo generator: open and replay, against the floor of reading the file and
// checking its CRC-32, and against SQLite (WAL) loading the same records into
// memory; appending one entry; one compaction; the peak memory of a process
// that opens the store, and of one that writes the backup of it.
//
//   bench_store [--entries=N]             all benchmarks
//   bench_store --open-rss DIR            (internal) opens the store in DIR, prints peak RSS in kB
//   bench_store --backup-rss DIR FILE     (internal) writes the backup of DIR to FILE, prints peak RSS in kB
#include "cli/demodata.h"
#include "model/recordtypes.h"
#include "model/storenames.h"
#include "raw_data/rawbackupservice.h"
#include "raw_data/wholefile.h"
#include "seededstore.h"
#include "store/frame.h"
#include "store/storemanager.h"

#include "benchdefaults.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>
#include "platform/localzone.h"

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>

namespace {
int entryCount() { return bench::entryCount(); }
// The replaced frames the compaction finds: 14 % of the entries (below the
// ratio that triggers a compaction by itself).
int deadForCompaction() { return int(qint64(entryCount()) * 14 / 100); }

QString g_self;

// Built once: a directory with the seeded store, a copy of it with 14 % extra
// replaced frames for the compaction, and an SQLite file with the same
// records.
struct Fixture {
    QTemporaryDir dir;
    QString storeDir;
    QString compactDir;
    QString sqlitePath;
    qint64 fileSize = 0;

    Fixture() {
        storeDir = dir.filePath("store");
        compactDir = dir.filePath("compact");
        sqlitePath = dir.filePath("entries.sqlite");
        const auto entries = seeded::writeAppointmentStore(storeDir);
        fileSize = QFileInfo(storeDir + "/appointmentsbox.plum").size();

        QDir().mkpath(compactDir);
        {
            // Replacements written after the live frames, every fifth key.
            QFile::copy(storeDir + "/appointmentsbox.plum", compactDir + "/appointmentsbox.plum");
            StoreManager m(compactDir);
            registerRecordTypes(m.registry());
            Store& s = m.open(storenames::AppointmentsBox);
            std::vector<Store::Pair> updates;
            const int dead = deadForCompaction();
            for (int i = 0; i < dead; ++i) {
                updates.emplace_back(StoreKey(i * 5), s.get(i * 5));
                if (updates.size() == 50000 || i == dead - 1) {
                    s.putAll(updates);
                    updates.clear();
                }
            }
        }
        QFile::copy(compactDir + "/appointmentsbox.plum", compactDir + "/base.bin");

        writeSqlite(entries);
    }

    void writeSqlite(const std::vector<std::shared_ptr<AppointmentModel>>& entries) {
        sqlite3* db = nullptr;
        sqlite3_open(sqlitePath.toUtf8().constData(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL;", nullptr, nullptr, nullptr);
        sqlite3_exec(db,
                     "CREATE TABLE entries(key INTEGER PRIMARY KEY, startMs INTEGER NOT NULL, endMs INTEGER NOT NULL,"
                     " taskId TEXT NOT NULL, subTaskId TEXT, activityId TEXT NOT NULL, note TEXT);",
                     nullptr, nullptr, nullptr);
        sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO entries VALUES(?,?,?,?,?,?,?);", -1, &st, nullptr);
        auto bindText = [&](int col, const std::optional<QString>& s) {
            if (s) {
                const QByteArray b = s->toUtf8();
                sqlite3_bind_text(st, col, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_null(st, col);
            }
        };
        for (size_t i = 0; i < entries.size(); ++i) {
            const AppointmentModel& e = *entries[i];
            sqlite3_bind_int64(st, 1, qint64(i));
            sqlite3_bind_int64(st, 2, e.startTime.ms);
            sqlite3_bind_int64(st, 3, e.endTime.ms);
            bindText(4, e.taskId);
            bindText(5, e.subTaskId);
            bindText(6, e.activityId);
            bindText(7, e.note);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_OpenAndReplay(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        StoreManager manager(f.storeDir);
        registerRecordTypes(manager.registry());
        auto entries = manager.openTyped<AppointmentModel>(storenames::AppointmentsBox);
        benchmark::DoNotOptimize(entries.length());
        if (entries.length() != entryCount()) state.SkipWithError("wrong entry count");
    }
    state.SetBytesProcessed(state.iterations() * f.fileSize);
    state.counters["entries"] = entryCount();
}

// Every entry as a record, as the chart screens and exports read them.
void BM_AllValues(benchmark::State& state) {
    Fixture& f = fixture();
    StoreManager manager(f.storeDir);
    registerRecordTypes(manager.registry());
    auto entries = manager.openTyped<AppointmentModel>(storenames::AppointmentsBox);
    for (auto _ : state) {
        const auto all = entries.values();
        benchmark::DoNotOptimize(all.size());
    }
}

// Reads the whole appointments file into `data` (sized to it) with plain
// reads, as the store does; returns the bytes read.
qint64 readAppointmentsFile(const Fixture& f, QByteArray& data) {
    const QByteArray path = QFile::encodeName(f.storeDir + "/appointmentsbox.plum");
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    qint64 done = 0;
    while (done < f.fileSize) {
        const ssize_t n = ::pread(fd, data.data() + done, size_t(f.fileSize - done), off_t(done));
        if (n <= 0) break;
        done += n;
    }
    ::close(fd);
    return done;
}

void BM_FloorReadAndCrc(benchmark::State& state) {
    Fixture& f = fixture();
    // One buffer for every read: a fresh one of a large file is a fresh
    // mapping from the kernel, and faulting in its pages costs more than the
    // read and the checksum.
    QByteArray data(qsizetype(f.fileSize), '\0');
    for (auto _ : state) {
        const qint64 done = readAppointmentsFile(f, data);
        benchmark::DoNotOptimize(crc32Of(data.constData(), done));
    }
    state.SetBytesProcessed(state.iterations() * f.fileSize);
}

// What this file format costs before anything is decoded: the same read, then
// each frame's own checksum, frame after frame. It shows how much of the
// replay is the decoding and how much the per-frame checks the format needs.
void BM_FloorReadAndFrameChecks(benchmark::State& state) {
    Fixture& f = fixture();
    QByteArray data(qsizetype(f.fileSize), '\0');
    for (auto _ : state) {
        const qint64 done = readAppointmentsFile(f, data);
        qint64 p = 0;
        while (p < done) {
            const quint32 length = checkFrame(data.constData(), done, p);
            if (length == 0) break;
            p += length;
        }
        benchmark::DoNotOptimize(p);
    }
    state.SetBytesProcessed(state.iterations() * f.fileSize);
}

void BM_SqliteWalLoad(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(f.sqlitePath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT key, startMs, endMs, taskId, subTaskId, activityId, note FROM entries ORDER BY key;",
                           -1, &st, nullptr);
        std::map<qint64, std::shared_ptr<AppointmentModel>> loaded;
        auto text = [&](int col) -> std::optional<QString> {
            if (sqlite3_column_type(st, col) == SQLITE_NULL) return std::nullopt;
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                                     sqlite3_column_bytes(st, col));
        };
        while (sqlite3_step(st) == SQLITE_ROW) {
            loaded.emplace_hint(loaded.end(), sqlite3_column_int64(st, 0),
                                std::make_shared<AppointmentModel>(Instant(sqlite3_column_int64(st, 1)),
                                                                   Instant(sqlite3_column_int64(st, 2)), *text(3),
                                                                   text(4), *text(5), text(6)));
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        if (loaded.size() != size_t(entryCount())) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(loaded.size());
    }
}

void BM_AppendOne(benchmark::State& state) {
    Fixture& f = fixture();
    QTemporaryDir dir;
    QFile::copy(f.storeDir + "/appointmentsbox.plum", dir.filePath("appointmentsbox.plum"));
    StoreManager manager(dir.path());
    registerRecordTypes(manager.registry());
    auto entries = manager.openTyped<AppointmentModel>(storenames::AppointmentsBox);
    const QDateTime start(QDate(2026, 3, 7), QTime(9, 0));
    const auto sample = entries.get(1);
    for (auto _ : state) {
        entries.add(std::make_shared<AppointmentModel>(start, start.addSecs(3600), sample->taskId, sample->subTaskId,
                                                       sample->activityId));
    }
}

void BM_Compaction(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(f.compactDir + "/appointmentsbox.plum");
        QFile::copy(f.compactDir + "/base.bin", f.compactDir + "/appointmentsbox.plum");
        {
            StoreManager manager(f.compactDir);
            registerRecordTypes(manager.registry());
            Store& s = manager.open(storenames::AppointmentsBox);
            if (s.deadEntries() != deadForCompaction()) state.SkipWithError("wrong dead count");
            state.ResumeTiming();
            s.compact();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

// Peak memory of a fresh process that opens the store (and of one that only
// starts, for the baseline), in MiB.
void BM_PeakMemoryOfOpenStore(benchmark::State& state) {
    Fixture& f = fixture();
    auto peakKb = [&](const QString& dir) -> double {
        QProcess p;
        p.start(g_self, {"--open-rss", dir});
        p.waitForFinished(120000);
        return p.readAllStandardOutput().trimmed().toDouble();
    };
    double withStore = 0, baseline = 0;
    for (auto _ : state) {
        withStore = peakKb(f.storeDir);
        baseline = peakKb(QString());
    }
    state.counters["peak_rss_MiB"] = withStore / 1024;
    state.counters["baseline_rss_MiB"] = baseline / 1024;
    state.counters["store_file_MiB"] = double(f.fileSize) / (1024 * 1024);
}

// Peak memory of a fresh process that writes the backup of the store to a
// file, as the app's export does (the entries streamed from the columns), and
// how far it lies above the baseline of one that only starts, in MiB.
void BM_PeakMemoryOfBackup(benchmark::State& state) {
    Fixture& f = fixture();
    QTemporaryDir out;
    auto peakKb = [&](const QStringList& args) -> double {
        QProcess p;
        p.start(g_self, args);
        p.waitForFinished(120000);
        return p.readAllStandardOutput().trimmed().toDouble();
    };
    double withBackup = 0, baseline = 0;
    for (auto _ : state) {
        withBackup = peakKb({"--backup-rss", f.storeDir, out.filePath(QStringLiteral("backup.json"))});
        baseline = peakKb({"--open-rss", QString()});
    }
    state.counters["peak_rss_MiB"] = withBackup / 1024;
    state.counters["above_baseline_MiB"] = (withBackup - baseline) / 1024;
    state.counters["store_file_MiB"] = double(f.fileSize) / (1024 * 1024);
    state.counters["backup_file_MiB"] =
        double(QFileInfo(out.filePath(QStringLiteral("backup.json"))).size()) / (1024 * 1024);
}

long peakRssKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}
}  // namespace

BENCHMARK(BM_OpenAndReplay)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_AllValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorReadAndCrc)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_FloorReadAndFrameChecks)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SqliteWalLoad)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_AppendOne)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Compaction)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PeakMemoryOfOpenStore)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeakMemoryOfBackup)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    bench::takeEntryCount(&argc, argv);
    pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--open-rss") {
        if (argv[2][0]) {
            StoreManager manager(QString::fromLocal8Bit(argv[2]));
            registerRecordTypes(manager.registry());
            auto entries = manager.openTyped<AppointmentModel>(storenames::AppointmentsBox);
            benchmark::DoNotOptimize(entries.length());
            std::printf("%ld\n", peakRssKb());
        } else {
            std::printf("%ld\n", peakRssKb());
        }
        return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "--backup-rss") {
        StoreManager manager(QString::fromLocal8Bit(argv[2]));
        registerRecordTypes(manager.registry());
        writeWholeFile(QString::fromLocal8Bit(argv[3]),
                       RawBackupService::prepareBackup(manager, QDateTime(QDate(2026, 12, 16), QTime(12, 0))));
        std::printf("%ld\n", peakRssKb());
        return 0;
    }
    g_self = QCoreApplication::applicationFilePath();
    bench::initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
