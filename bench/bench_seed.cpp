// Writes the benchmarks' seeded store into a folder and, for the comparison
// with Timewarrior, the same entries as Timewarrior data files (one file per
// month, tags: task, sub-task, activity). Timewarrior refuses years before
// 1969 and the seeded entries begin in 1944, so its copy is moved 56 years
// on: two 28-year cycles, so every date keeps its weekday. Prints the first
// and last local day the store's entries cover.
//
//   bench_seed STORE_DIR TIMEWARRIOR_DB
#include "seededstore.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTimeZone>
#include <cstdio>
#include <map>

namespace {
constexpr int TimewarriorYears = 56;

QDateTime timewarriorTime(Instant t) {
    return QDateTime::fromMSecsSinceEpoch(t.ms, Qt::UTC).addYears(TimewarriorYears);
}

QString utcStamp(Instant t) { return timewarriorTime(t).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")); }

QString quotedTag(const QString& tag) {
    QString t = tag;
    t.replace(QLatin1Char('"'), QLatin1Char('\''));
    return QLatin1Char('"') + t + QLatin1Char('"');
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_seed STORE_DIR TIMEWARRIOR_DB\n");
        return 2;
    }
    const QString storeDir = QString::fromLocal8Bit(argv[1]);
    const QString timewDb = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(storeDir);
    auto entries = seeded::writeAppointmentStore(storeDir);

    QHash<QString, QString> names;
    {
        StoreManager stores(storeDir);
        registerRecordTypes(stores.registry());
        for (const auto& t : stores.openTyped<TaskCategory>(storenames::TaskCategories).values()) {
            names.insert(t->id, t->name);
            for (const auto& s : t->subTasks) names.insert(s.id, s.name);
            for (const auto& a : t->activities) names.insert(a.id, a.label);
        }
    }

    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a->startTime < b->startTime; });
    std::map<QString, QByteArray> months;
    for (const auto& e : entries) {
        QString line = QStringLiteral("inc %1 - %2 # %3")
                           .arg(utcStamp(e->startTime), utcStamp(e->endTime), quotedTag(names.value(e->taskId)));
        if (e->subTaskId) line += QLatin1Char(' ') + quotedTag(names.value(*e->subTaskId));
        line += QLatin1Char(' ') + quotedTag(names.value(e->activityId)) + QLatin1Char('\n');
        const QString month = timewarriorTime(e->startTime).toString(QStringLiteral("yyyy-MM"));
        months[month] += line.toUtf8();
    }
    QDir().mkpath(timewDb + QStringLiteral("/data"));
    QFile cfg(timewDb + QStringLiteral("/timewarrior.cfg"));
    if (!cfg.open(QIODevice::WriteOnly)) return 1;
    cfg.write("verbose = off\n");
    cfg.close();
    for (const auto& [month, bytes] : months) {
        QFile f(timewDb + QStringLiteral("/data/") + month + QStringLiteral(".data"));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return 1;
    }
    const auto day = [](Instant t) { return QDateTime::fromMSecsSinceEpoch(t.ms).date().toString(Qt::ISODate); };
    std::printf("%s %s\n", qPrintable(day(entries.front()->startTime)), qPrintable(day(entries.back()->startTime)));
    return 0;
}
