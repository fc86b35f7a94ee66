#pragma once

#include "storesnapshot.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

class Clock;
class FileDialogs;
class MessageSink;
class StoreManager;

enum class CsvKind { taskLookup, rawTimeLog, weeklyTotals, dailyTotalsDetailed, dailyTotalsByTask };

// The five CSV reports. The text builders are pure: UTF-8 without byte-order
// mark, LF after every line, whole minutes, hours with three decimals, dates in
// local time. The export operations add reading the stores, the save dialog
// and the file.
class CsvExportService {
public:
    // Text-to-text map iterating in first-insertion order; a repeated key
    // keeps its place and takes the last value.
    class OrderedMap {
    public:
        void insert(const QString& key, const QString& value);
        QString value(const QString& key) const { return m_values.value(key); }
        const QStringList& keys() const { return m_keys; }

    private:
        QStringList m_keys;
        QHash<QString, QString> m_values;
    };

    // Names by id, from every task in store order. Sub-tasks and activities
    // are looked up by their own id alone.
    struct Lookup {
        OrderedMap tasks;
        OrderedMap subTasks;
        OrderedMap activities;
        static Lookup build(const TaskList& tasks);
    };

    static QString escapeCsv(const QString& field);
    static QString csvLine(const QStringList& fields);
    // base + "_" + "yyyyMMdd_HHmmss" of now + ".csv".
    static QString suggestedName(const QString& base, const QDateTime& now);
    static QString baseName(CsvKind kind);
    // The save dialog's one file type.
    static const QString FileFilter;  // "CSV (*.csv)"

    static QByteArray taskLookupCsv(const TaskList& tasks);
    static QByteArray rawTimeLogCsv(const TaskList& tasks, const EntryList& entries);
    static QByteArray weeklyTotalsCsv(const TaskList& tasks, const EntryList& entries);
    static QByteArray dailyTotalsDetailedCsv(const TaskList& tasks, const EntryList& entries);
    static QByteArray dailyTotalsByTaskCsv(const TaskList& tasks, const EntryList& entries);
    static QByteArray buildCsv(CsvKind kind, const TaskList& tasks, const EntryList& entries);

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
