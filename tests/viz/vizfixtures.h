#pragma once

#include "viz/lookups.h"

#include <QDateTime>
#include <memory>

// Local date-times written as "yyyy-MM-dd HH:mm[:ss[.zzz]]".
inline QDateTime at(const QString& text) {
    QDateTime t = QDateTime::fromString(text, text.size() > 19   ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                              : text.size() > 16 ? QStringLiteral("yyyy-MM-dd HH:mm:ss")
                                                                 : QStringLiteral("yyyy-MM-dd HH:mm"));
    Q_ASSERT(t.isValid());
    return t;
}

inline std::shared_ptr<AppointmentModel> entry(const QString& from, const QString& to, const QString& task,
                                               std::optional<QString> sub, const QString& activity) {
    return std::make_shared<AppointmentModel>(at(from), at(to), task, std::move(sub), activity);
}

// Task "Alpha" (tA) with sub-tasks S1 and S2 and activities Writing (w) and
// Reading (r); task "Beta" (tB) with no sub-tasks. Their "Not Classified"
// activities get the ids tA-nc and tB-nc.
inline TaskList sampleTasks() {
    auto alpha = std::make_shared<TaskCategory>(
        QStringLiteral("Alpha"), QStringLiteral("tA"), 0xFF1E88E5u,
        QList<SubTaskItem>{SubTaskItem(QStringLiteral("S1"), QStringLiteral("s1")),
                           SubTaskItem(QStringLiteral("S2"), QStringLiteral("s2"))},
        QList<ActivityTag>{ActivityTag(QStringLiteral("Not Classified"), QStringLiteral("tA-nc")),
                           ActivityTag(QStringLiteral("Writing"), QStringLiteral("w")),
                           ActivityTag(QStringLiteral("Reading"), QStringLiteral("r"))});
    auto beta = std::make_shared<TaskCategory>(
        QStringLiteral("Beta"), QStringLiteral("tB"), 0xFF43A047u, std::nullopt,
        QList<ActivityTag>{ActivityTag(QStringLiteral("Not Classified"), QStringLiteral("tB-nc"))});
    return {alpha, beta};
}
