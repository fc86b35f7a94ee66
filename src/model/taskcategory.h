#pragma once

#include "activitytag.h"
#include "store/storerecord.h"
#include "subtaskitem.h"

#include <QList>
#include <QString>
#include <optional>

// One task of the catalogue. Construction repairs it: unique non-blank ids,
// "Not Classified" first and pinned, sort orders equal to list positions and a
// task sort order that is never absent.
class TaskCategory : public StoreRecord {
public:
    static constexpr int TypeId = 12;
    static constexpr quint32 DefaultColor = 0xFF448AFF;  // blue accent
    static inline const QString NotClassified = QStringLiteral("Not Classified");

    explicit TaskCategory(QString name, const std::optional<QString>& id = std::nullopt,
                          std::optional<quint32> color = std::nullopt,
                          std::optional<QList<SubTaskItem>> subTasks = std::nullopt,
                          std::optional<QList<ActivityTag>> activities = std::nullopt,
                          std::optional<int> sortOrder = std::nullopt);
    QString typeName() const override { return QStringLiteral("TaskCategory"); }

    // "Not Classified" (if any) and at most five more: pinned first, then the
    // others, each by sort order.
    QList<ActivityTag> quickActivities() const;
    // Index of the first activity whose trimmed, lower-cased label is
    // "not classified"; -1 when there is none.
    int notClassifiedIndex() const;
    // The "Not Classified" id, else the first activity's id, else "".
    QString defaultActivityId() const;
    const ActivityTag* findActivity(const QString& id) const;
    const SubTaskItem* findSubTask(const QString& id) const;
    // Applies the construction's repair again, to a task changed since.
    void repair();

    QString id;
    QString name;
    quint32 color = DefaultColor;
    QList<SubTaskItem> subTasks;
    QList<ActivityTag> activities;
    std::optional<int> sortOrder;
};
