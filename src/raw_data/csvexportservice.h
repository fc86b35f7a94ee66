#pragma once

#include "csvreports.h"

#include <QDateTime>
#include <QString>

class Clock;
class FileDialogs;
class MessageSink;
class StoreManager;

// Saving the five CSV reports: reading the stores, the save dialog and the
// file. The text itself comes from CsvReports.
class CsvExportService {
public:
    // base + "_" + "yyyyMMdd_HHmmss" of now + ".csv".
    static QString suggestedName(const QString& base, const QDateTime& now);
    static QString baseName(CsvKind kind);
    // The save dialog's one file type.
    static const QString FileFilter;  // "CSV (*.csv)"

    // Reads the stores, builds the text, asks where to save and writes it.
    // True when a file was written; a cancelled dialog returns false quietly,
    // a failure shows "CSV export failed: " + its text and returns false.
    static bool exportCsv(CsvKind kind, StoreManager& stores, const Clock& clock, FileDialogs& files,
                          MessageSink& messages);
    static bool exportTaskLookupCsv(StoreManager& s, const Clock& c, FileDialogs& f, MessageSink& m) {
        return exportCsv(CsvKind::taskLookup, s, c, f, m);
    }
    static bool exportRawTimeLogCsv(StoreManager& s, const Clock& c, FileDialogs& f, MessageSink& m) {
        return exportCsv(CsvKind::rawTimeLog, s, c, f, m);
    }
    static bool exportWeeklyTotalsCsv(StoreManager& s, const Clock& c, FileDialogs& f, MessageSink& m) {
        return exportCsv(CsvKind::weeklyTotals, s, c, f, m);
    }
    static bool exportDailyTotalsDetailedCsv(StoreManager& s, const Clock& c, FileDialogs& f, MessageSink& m) {
        return exportCsv(CsvKind::dailyTotalsDetailed, s, c, f, m);
    }
    static bool exportDailyTotalsByTaskCsv(StoreManager& s, const Clock& c, FileDialogs& f, MessageSink& m) {
        return exportCsv(CsvKind::dailyTotalsByTask, s, c, f, m);
    }
};
