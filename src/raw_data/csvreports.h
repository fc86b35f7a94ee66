#pragma once

#include "model/entryscan.h"
#include "storesnapshot.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

enum class CsvKind { taskLookup, rawTimeLog, weeklyTotals, dailyTotalsDetailed, dailyTotalsByTask };

// The text of the five CSV reports, built from a scan of the entries (a
// store's columns, or records): UTF-8 without
// byte-order mark, LF after every line, whole minutes, hours with three
// decimals, dates in local time.
class CsvReports {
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

    static QByteArray taskLookupCsv(const TaskList& tasks);
    static QByteArray rawTimeLogCsv(const TaskList& tasks, const EntryScan& entries);
    static QByteArray weeklyTotalsCsv(const TaskList& tasks, const EntryScan& entries);
    static QByteArray dailyTotalsDetailedCsv(const TaskList& tasks, const EntryScan& entries);
    static QByteArray dailyTotalsByTaskCsv(const TaskList& tasks, const EntryScan& entries);
    static QByteArray buildCsv(CsvKind kind, const TaskList& tasks, const EntryScan& entries);
};
