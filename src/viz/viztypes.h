#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// Grouping of recorded minutes, coarsest first.
enum class VizDetailLevel { task, taskSubtask, taskSubtaskActivity };

enum class VizPeriod { week, month };

// Identity of one group of minutes; absent ids compare equal to each other.
struct SegmentKey {
    QString taskId;
    std::optional<QString> subTaskId;
    std::optional<QString> activityId;

    friend bool operator==(const SegmentKey& a, const SegmentKey& b) {
        return a.taskId == b.taskId && a.subTaskId == b.subTaskId && a.activityId == b.activityId;
    }
};

inline size_t qHash(const SegmentKey& k, size_t seed = 0) {
    // An absent id contributes a fixed marker of its own.
    size_t h = qHash(k.taskId, seed);
    h = h * 31 + (k.subTaskId ? qHash(*k.subTaskId, seed) : 0x9e3779b9u);
    h = h * 31 + (k.activityId ? qHash(*k.activityId, seed) : 0x7f4a7c15u);
    return h;
}

// One coloured piece of a stack.
struct Segment {
    QString label;
    quint32 color = 0;
    double minutes = 0;
};

// The segments of one calendar day, largest first.
struct DayStack {
    QDateTime day;
    QList<Segment> segments;
    double totalMinutes = 0;
};

// The segments of one week or month, largest first.
struct PeriodStack {
    QDateTime periodStart;
    VizPeriod period = VizPeriod::week;
    QList<Segment> segments;
    double totalMinutes = 0;

    // "2025-03-03" for a week, "2025-03" for a month.
    QString label() const;
};

struct LegendItem {
    QString label;
    quint32 color = 0;
};

// One line of a chart tooltip; percent is the share of its stack's total.
struct SegLine {
    QString label;
    double minutes = 0;
    double percent = 0;
};
