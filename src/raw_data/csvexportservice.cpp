/*
 * Connects a CSV report to its file: the kind decides the suggested name and, inside a callback
 * given to exportToFile, which stores are read and which text is built. The dialog, the writing
 * and the messages are left to exportToFile.
 */
#include "csvexportservice.h"

#include "csvwriter.h"
#include "fileexport.h"
#include "model/storenames.h"
#include "platform/clock.h"
#include "store/storemanager.h"

#include <QTime>

QString CsvExportService::suggestedName(const QString& base, const QDateTime& now) {
    return timestampedFileName(base, now, QStringLiteral("csv"));
}

QString CsvExportService::baseName(CsvKind kind) {
    switch (kind) {
    case CsvKind::taskLookup: return QStringLiteral("task_lookup");
    case CsvKind::rawTimeLog: return QStringLiteral("time_log_raw");
    case CsvKind::weeklyTotals: return QStringLiteral("time_totals_weekly");
    case CsvKind::dailyTotalsDetailed: return QStringLiteral("time_totals_daily_detailed");
    case CsvKind::dailyTotalsByTask: return QStringLiteral("time_totals_daily_by_task");
    }
    // Reached only by a value outside the enum.
    return QString();
}

const QString CsvExportService::FileFilter = QStringLiteral("CSV (*.csv)");

bool CsvExportService::exportCsv(CsvKind kind, StoreManager& stores, const Clock& clock, FileDialogs& files,
                                 MessageSink& messages) {
    const ExportTarget target{QStringLiteral("Save CSV"), suggestedName(baseName(kind), clock.now()), FileFilter,
                              QStringLiteral("CSV export failed: ")};
    return exportToFile(target, files, messages, [&] {
        const TaskList tasks = stores.openTyped<TaskCategory>(storenames::TaskCategories).values();
        // Returns before the appointments store is opened, since this report needs the tasks
        // alone. The captures are references, so the callback must run before this method returns.
        if (kind == CsvKind::taskLookup) return CsvReports::taskLookupCsv(tasks);
        // The entries are read from the store's columns in place.
        return CsvReports::buildCsv(kind, tasks, EntryScan(stores.open(storenames::AppointmentsBox)));
    });
}
